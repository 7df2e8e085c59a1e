/*
 * Gives a fuzz process a working directory of its own and the primitives its checks rest on:
 * whole-file reads and writes, snapshots of the open descriptors, a test for known error texts,
 * and Fail, which prints and aborts. libFuzzer calls LLVMFuzzerInitialize once before any input;
 * it makes the command-line paths absolute, creates the directory and opens a descriptor on it and
 * on the starting one. InPrivateDirectory then switches between those two descriptors, so none may
 * be constructed before that call.
 */
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include "model/errors.h"
#include "model/saved_game.h"

namespace nonogram::fuzz {
namespace {

std::filesystem::path& PrivateDirectory() {
    static std::filesystem::path path;
    return path;
}

// The directory the target was started in and the private one, open for fchdir.
int startDirectory = -1;
// Both are -1 until MakePrivateDirectory has run, so an InPrivateDirectory made too early fails in
// fchdir and aborts. They stay open for the rest of the process.
int privateDirectory = -1;

void RemovePrivateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(PrivateDirectory(), ignored);
}

bool IsDecimal(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Options of libFuzzer whose value is a path.
constexpr std::string_view kPathOptions[] = {
    "-artifact_prefix=",    "-exact_artifact_path=", "-dict=",
    "-merge_control_file=", "-features_dir=",        "-seed_inputs="};

// The path is joined as text, not normalised, so a trailing slash survives: started in /work,
// "out/" becomes "/work/out/". An empty value stays empty.
std::string Absolute(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::string(path);
    std::string absolute = std::filesystem::current_path().string() + "/" + std::string(path);
    return absolute;
}

// Rewrites the command line with absolute paths; the strings live for the whole process.
void MakePathsAbsolute(int* argc, char*** argv) {
    static std::vector<std::string> storage;
    static std::vector<char*> pointers;
    bool hasArtifactPrefix = false;
    storage.emplace_back((*argv)[0]);
    for (int i = 1; i < *argc; ++i) {
        std::string_view arg = (*argv)[i];
        std::string rewritten(arg);
        if (arg.empty() || arg.front() != '-') rewritten = Absolute(arg);
        for (std::string_view option : kPathOptions) {
            if (arg.starts_with(option))
                rewritten = std::string(option) + Absolute(arg.substr(option.size()));
        }
        hasArtifactPrefix = hasArtifactPrefix || arg.starts_with("-artifact_prefix=");
        storage.push_back(std::move(rewritten));
    }
    // libFuzzer puts the prefix straight in front of the file name, hence the closing slash.
    // Without a default, a crash file would land in the private directory, which is current while
    // an input runs and is removed at exit.
    if (!hasArtifactPrefix)
        storage.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    // Pointers are taken only once storage has stopped growing: a push_back may move the strings,
    // and a short string can keep its characters inside the object, so earlier pointers would
    // dangle.
    for (std::string& arg : storage) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(storage.size());
    *argv = pointers.data();
}

void MakePrivateDirectory(int* argc, char*** argv) {
    MakePathsAbsolute(argc, argv);
    // In memory where the machine has a tmpfs there: the file targets make and erase several
    // files per input, which a disk file system turns into its slowest paths.
    std::error_code ignored;
    const std::filesystem::path base =
        ::access("/dev/shm", W_OK) == 0 && std::filesystem::is_directory("/dev/shm", ignored)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "nonogram-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create a private directory");
    PrivateDirectory() = pattern;
    startDirectory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    privateDirectory = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startDirectory < 0 || privateDirectory < 0) Fail("cannot open the private directory");
    // Exit handlers and static destructors run in reverse order, and the path static was built
    // above, so it is still alive when the directory is removed. Fail ends in abort, which skips
    // this handler.
    std::atexit(RemovePrivateDirectory);
}

}  // namespace

InPrivateDirectory::InPrivateDirectory() {
    if (::fchdir(privateDirectory) != 0) Fail("cannot enter the private directory");
}

// Goes back to the starting directory, not to the one before construction, so these objects must
// not be nested: the end of the inner one would take the outer one out of the private directory.
InPrivateDirectory::~InPrivateDirectory() {
    if (::fchdir(startDirectory) != 0) Fail("cannot go back to the starting directory");
}

// Bytes outside printable ASCII are shown as hex, since messages can quote fuzzed input: a newline
// prints as \x0A.
void Fail(const std::string& message) {
    std::string shown;
    for (char c : message) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    std::fprintf(stderr, "fuzz check failed: %s\n", shown.c_str());
    std::fflush(stderr);
    std::abort();
}

// Plain system calls: a stream would cost more than the small files it carries.
void WriteFile(const std::string& name, std::string_view bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail("cannot write " + name);
    std::size_t done = 0;
    // write may take only part of the bytes, so each round goes on from done; empty input skips
    // the loop and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0 && errno != EINTR) Fail("cannot write " + name);
        if (put > 0) done += static_cast<std::size_t>(put);
    }
    if (::close(fd) != 0) Fail("cannot write " + name);
}

std::string ReadFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("cannot read " + name);
    std::string bytes;
    char piece[65536];
    for (;;) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("cannot read " + name);
        if (got == 0) break;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool FileExists(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::exists(name, ignored);
}

OpenDescriptors::OpenDescriptors() {
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr) Fail("cannot list /proc/self/fd");
    // The listing needs a descriptor of its own, which would otherwise show up in the snapshot.
    const int own = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != own) open_.push_back(fd);
    }
    ::closedir(listing);
    std::sort(open_.begin(), open_.end());
}

std::string OpenDescriptors::OpenedSince(const OpenDescriptors& before) const {
    std::vector<int> opened;
    // set_difference needs both lists sorted, which the constructor sees to. Numbers 0 1 2 before
    // and 0 1 2 5 now give 5.
    std::set_difference(open_.begin(), open_.end(), before.open_.begin(), before.open_.end(),
                        std::back_inserter(opened));
    std::string names;
    for (int fd : opened) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        names += (names.empty() ? "" : ", ") + std::to_string(fd) + " (" +
                 std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0) + ")";
    }
    return names;
}

bool IsKnownErrorText(std::string_view text) {
    for (int code : {feFileNotFound, feInvalidFilename, feTooManyOpenFiles, feAccessDenied,
                     feReadBeyondEnd, feDiskFull, feInvalidNumericInput}) {
        if (text == FileErrorText(code)) return true;
    }
    if (text == kDamagedSourceText) return true;
    constexpr std::string_view ioPrefix = "I/O error ";
    if (text.starts_with(ioPrefix) && IsDecimal(text.substr(ioPrefix.size()))) return true;
    constexpr std::string_view convertSuffix = "' is not a valid integer value";
    // The suffix begins with the closing quote, so the extra 1 in the size makes room for a
    // separate opening one; without it the suffix alone would pass.
    if (text.size() >= 1 + convertSuffix.size() && text.front() == '\'' &&
        text.ends_with(convertSuffix)) {
        return true;
    }
    // The loaders' limits: "Grid width 51 is out of range 1..50" and so on.
    for (std::string_view limit :
         {"Grid width ", "Grid height ", "Top clue depth ", "Left clue depth "}) {
        if (!text.starts_with(limit)) continue;
        std::string_view rest = text.substr(limit.size());
        std::size_t space = rest.find(' ');
        if (space == std::string_view::npos) return false;
        // For "-3 is out of range 1..50" space is 2 and the number is "3"; a lone "-" leaves an
        // empty number, which IsDecimal rejects. rest has a first character because a space was
        // found in it.
        std::string_view number =
            rest.substr(rest[0] == '-' ? 1 : 0, space - (rest[0] == '-' ? 1 : 0));
        std::string_view range = rest.substr(space);
        return IsDecimal(number) &&
               (range == " is out of range 1..50" || range == " is out of range 1..49" ||
                range == " is out of range 1..12");
    }
    return false;
}

}  // namespace nonogram::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    nonogram::fuzz::MakePrivateDirectory(argc, argv);
    return 0;
}
