// jkr at its limits, in tests that take seconds: runs of `jkr encode` killed at random moments
// while they write their output, and `jkr show` of a file whose line is a gigabyte long, with the
// peak memory of the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/scramble.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Scrambled;
using testing::ScratchDir;
using testing::WriteBytes;

// A scratch folder as the current directory, with "tmp" in it as $TMPDIR for jkr's private work
// folders.
class JkrLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* previous = std::getenv("TMPDIR")) previousTmpdir_ = previous;
        fs::create_directory(tmp());
        ::setenv("TMPDIR", tmp().c_str(), 1);
    }
    void TearDown() override {
        if (previousTmpdir_) {
            ::setenv("TMPDIR", previousTmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    fs::path tmp() const { return dir_.path() / "tmp"; }

    // The temporary files of a replacement of "out.jkr" lying beside it.
    std::vector<fs::path> Temporaries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".out.jkr.") && name.ends_with(".tmp")) found.push_back(entry);
        }
        return found;
    }

    ScratchDir dir_;

  private:
    std::optional<std::string> previousTmpdir_;
};

using Clock = std::chrono::steady_clock;

// Runs `jkr encode plain.txt out.jkr`, killing it with SIGKILL after `delay` unless it is done by
// then; true when the kill ended it.
bool EncodeKilledAfter(Clock::duration delay, const fs::path& logs) {
    const auto deadline = Clock::now() + delay;
    const pid_t pid =
        testing::StartJkr({"encode", "plain.txt", "out.jkr"}, logs / "out", logs / "err");
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Kills inside the write: a run killed while its temporary file lies beside the output. However
// many there are, the output is always either as it was before the run (an earlier game, or
// none) or the whole new text.
TEST_F(JkrLimitsTest, AnEncodeKilledWhileItWritesNeverLeavesATornOutput) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers jkr's start takes most of a run, so few kills would land in the write;
    // the kills are timed on the normal build.
    GTEST_SKIP() << "the kills are timed on the normal build";
#endif
    constexpr int kKillsInsideTheWrite = 500;
    std::string plain;
    for (int line = 0; plain.size() < (1u << 20); ++line) plain += std::to_string(line) + "\r\n";
    WriteBytes("plain.txt", plain);
    const std::string complete = Scrambled(plain);
    const std::string earlier = Scrambled(std::string(3u << 19, '5'));
    fs::create_directory("logs");
    const fs::path logs = dir_.path() / "logs";

    // A whole run's time, over which the kills are spread.
    auto whole = Clock::duration::zero();
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        ASSERT_FALSE(EncodeKilledAfter(std::chrono::seconds(5), logs)) << "a run took 5 s";
        whole = std::max(whole, Clock::now() - start);
        ASSERT_EQ(ReadBytes("out.jkr"), complete);
    }

    std::mt19937 random(22);
    std::uniform_int_distribution<long long> at(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    int insideTheWrite = 0, torn = 0, runs = 0;
    while (insideTheWrite < kKillsInsideTheWrite && runs < 40 * kKillsInsideTheWrite) {
        const bool hadEarlier = runs++ % 2 == 0;
        if (hadEarlier) {
            WriteBytes("out.jkr", earlier);
        } else {
            fs::remove("out.jkr");
        }
        const bool killed = EncodeKilledAfter(std::chrono::microseconds(at(random)), logs);
        const std::vector<fs::path> temporaries = Temporaries();
        if (killed && !temporaries.empty()) ++insideTheWrite;
        const bool present = fs::exists("out.jkr");
        const std::string now = present ? ReadBytes("out.jkr") : "";
        const bool whole = present && now == complete;
        const bool asBefore = hadEarlier ? present && now == earlier : !present;
        if (!whole && !asBefore) {
            ++torn;
            ADD_FAILURE() << "run " << runs << ": an output of " << now.size() << " bytes";
        }
        // Each run starts with none, so that a leftover is not counted again; what a killed run
        // leaves in $TMPDIR goes too.
        for (const fs::path& temporary : temporaries) fs::remove(temporary);
        for (const auto& entry : fs::directory_iterator(tmp())) fs::remove_all(entry);
    }
    EXPECT_EQ(torn, 0);
    EXPECT_GE(insideTheWrite, kKillsInsideTheWrite) << "in " << runs << " runs";
    std::printf("%d runs, %d of them killed inside the write, %d torn outputs\n", runs,
                insideTheWrite, torn);

    // The temporary file of a killed run goes with the next run that writes the same output.
    std::vector<fs::path> left;
    for (int attempt = 0; attempt < 200 && left.empty(); ++attempt) {
        EncodeKilledAfter(std::chrono::microseconds(at(random)), logs);
        left = Temporaries();
    }
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(EncodeKilledAfter(std::chrono::seconds(5), logs));
    EXPECT_EQ(ReadBytes("out.jkr"), complete);
    EXPECT_EQ(Temporaries(), std::vector<fs::path>{});
}

// The peak memory of one run of jkr with these arguments, in kilobytes, and what it printed.
struct MeasuredRun {
    int exitCode = -1;
    std::string out, err;
    long peakKilobytes = 0;
};

MeasuredRun RunMeasured(const std::vector<std::string>& arguments, const fs::path& logs) {
    const pid_t pid = testing::StartJkr(arguments, logs / "out", logs / "err");
    int status = 0;
    rusage usage{};
    MeasuredRun run;
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(logs / "out");
    run.err = ReadBytes(logs / "err");
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// A sparse file: `head` and then a gigabyte of zero bytes, which descramble to a gigabyte of the
// byte 0xA7 without a line end.
void WriteGigabyteLine(const fs::path& file, const std::string& head) {
    WriteBytes(file, head);
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(head.size() + (1ull << 30))), 0);
}

TEST_F(JkrLimitsTest, AGigabyteLineIsShownWithAPeakUnder64Megabytes) {
    constexpr long kLimitKilobytes = 64 * 1024;
    const std::string quoted(197, static_cast<char>(0xA7));  // no UTF-8 character is cut
    const struct {
        const char* what;
        std::string head;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {"as the first line: not a number, quoted briefly", "", 1,
         "GridWidth 0\nGridHeight 0\nTopDepth 0\nLeftDepth 0\nCells\n",
         "error: '" + quoted + "...' is not a valid integer value.\n"},
        {"as the fifth line: no keyword, the load goes on", Scrambled("2\r\n4\r\n2\r\n1\r\n"), 0,
         "GridWidth 2\nGridHeight 4\nTopDepth 2\nLeftDepth 1\nCells\n..\n..\n..\n..\n", ""},
    };
    fs::create_directory("logs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGigabyteLine("long.jkr", c.head);
        const MeasuredRun run = RunMeasured({"show", "long.jkr"}, dir_.path() / "logs");
        fs::remove("long.jkr");
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_GT(run.peakKilobytes, 0);
        EXPECT_LT(run.peakKilobytes, kLimitKilobytes);
        std::printf("jkr show, a gigabyte line %s: peak %.1f MB\n", c.what,
                    static_cast<double>(run.peakKilobytes) / 1024.0);
    }
}

}  // namespace
}  // namespace nonogram
