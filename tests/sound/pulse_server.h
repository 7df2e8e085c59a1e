// A private PulseAudio daemon for one test program: a null sink (no audio hardware), a socket in a
// fresh folder of its own, and a recorder (parec) on the sink's monitor. Nothing is shared with a
// sound server the machine may already run, also when the tests run as root.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace nonogram::testing {

// Starts `argv` with `env` (or this process's environment), stdout to `out` (or /dev/null) and
// stderr to `log` (or /dev/null); -1 when it cannot be started.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>* env,
                   int out, const std::string& log) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    if (env != nullptr) {
        for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, log.empty() ? "/dev/null" : log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(),
                                   env != nullptr ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= rest.size();) {
        const std::size_t to = std::min(rest.find(':', from), rest.size());
        if (::access((rest.substr(from, to - from) + "/" + program).c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

// Ends a child of ours and collects it.
inline void Stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    pid = -1;
}

class PulseServer {
  public:
    static constexpr const char* kSink = "recorded";

    PulseServer() {
        std::string pattern = "/tmp/nonogram-pulse-XXXXXX";  // short: socket paths are limited
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        for (const char* sub : {"home", "run", "config", "state"}) {
            std::filesystem::create_directory(folder_ / sub);
        }
        ::chmod((folder_ / "run").c_str(), 0700);
        address_ = "unix:" + (folder_ / "native").string();
        log_ = (folder_ / "daemon.log").string();
        Start();
    }

    // Starts the daemon (again) on the same socket; false when it does not answer.
    bool Start() {
        Stop(daemon_);
        ready_ = false;
        const std::string socket = (folder_ / "native").string();
        const char* path = std::getenv("PATH");
        std::vector<std::string> env = {
            "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
            "HOME=" + (folder_ / "home").string(),
            "XDG_RUNTIME_DIR=" + (folder_ / "run").string(),
            "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
            "XDG_STATE_HOME=" + (folder_ / "state").string(),
            "PULSE_RUNTIME_PATH=" + (folder_ / "run" / "pulse").string(),
            "PULSE_STATE_PATH=" + (folder_ / "state" / "pulse").string(),
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string(),
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string()};
        // Should the test die, the daemon ends by itself 10 s after its last client.
        daemon_ = Spawn(
            {"pulseaudio", "--daemonize=no", "-n", "--system=no", "--use-pid-file=no",
             "--exit-idle-time=10", "--realtime=no", "--high-priority=no", "--log-target=stderr",
             "--log-level=error", "-L", std::string("module-null-sink sink_name=") + kSink, "-L",
             "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
            &env, -1, log_);
        if (daemon_ <= 0) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
                daemon_ = -1;
                return false;
            }
            if (std::filesystem::exists(socket) && Run({"pactl", "--server=" + address_, "info"})) {
                ready_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Ends the daemon: the sound server goes away under its clients.
    void Kill() {
        Stop(daemon_);
        ready_ = false;
    }

    ~PulseServer() {
        Stop(daemon_);
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Ready() const { return ready_; }
    // The server string for clients: PULSE_SERVER or --server.
    const std::string& Address() const { return address_; }
    // What the daemon said on stderr.
    std::string Log() const {
        std::string text;
        if (FILE* f = std::fopen(log_.c_str(), "r")) {
            char buffer[512];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }

  private:
    bool Run(const std::vector<std::string>& argv) const {
        const pid_t pid = Spawn(argv, nullptr, -1, log_);
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    std::filesystem::path folder_;
    std::string address_, log_;
    pid_t daemon_ = -1;
    bool ready_ = false;
};

// Records the monitor of the server's sink as mono 16-bit samples, noting when each piece of the
// recording arrived.
class MonitorRecording {
  public:
    struct Piece {
        std::chrono::steady_clock::time_point arrived;
        std::size_t end;  // samples recorded up to and including this piece
    };

    MonitorRecording(const PulseServer& server, int rate) : rate_(rate) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = Spawn(
            {"parec", "--server=" + server.Address(),
             std::string("--device=") + PulseServer::kSink + ".monitor", "--raw", "--format=s16le",
             "--channels=1", "--rate=" + std::to_string(rate), "--latency-msec=2"},
            nullptr, fds[1], "");
        ::close(fds[1]);
        if (pid_ <= 0) {
            ::close(fds[0]);
            return;
        }
        reader_ = std::thread([this, fd = fds[0]] { Read(fd); });
    }

    ~MonitorRecording() { Finish(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Ends the recording; afterwards Samples() and Pieces() hold all of it.
    void Finish() {
        Stop(pid_);
        if (reader_.joinable()) reader_.join();
    }

    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return samples_.size();
    }
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    const std::vector<Piece>& Pieces() const { return pieces_; }
    int Rate() const { return rate_; }

    // When the piece of the recording that holds sample `index` arrived: the sample was played
    // and recorded no later.
    std::chrono::steady_clock::time_point Arrival(std::size_t index) const {
        for (const Piece& piece : pieces_) {
            if (piece.end > index) return piece.arrived;
        }
        return std::chrono::steady_clock::time_point::max();
    }

  private:
    void Read(int fd) {
        char buffer[4096];
        std::string odd;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            const auto now = std::chrono::steady_clock::now();
            odd.append(buffer, static_cast<std::size_t>(n));
            std::lock_guard<std::mutex> lock(mutex_);
            std::size_t i = 0;
            for (; i + 1 < odd.size(); i += 2) {
                samples_.push_back(
                    static_cast<std::int16_t>(static_cast<unsigned char>(odd[i]) |
                                              static_cast<unsigned char>(odd[i + 1]) << 8));
            }
            odd.erase(0, i);
            pieces_.push_back({now, samples_.size()});
        }
        ::close(fd);
    }

    int rate_;
    pid_t pid_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<Piece> pieces_;
};

}  // namespace nonogram::testing
