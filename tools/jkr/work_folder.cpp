#include "tools/jkr/work_folder.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include "model/errors.h"
#include "model/text_file.h"
#include "model/work_file.h"

namespace jkr {
namespace {

namespace fs = std::filesystem;

// The private folder and its work file, for the signal handler, which may only call
// async-signal-safe functions.
char privateFolderName[PATH_MAX];
char privateWorkFileName[PATH_MAX];

constexpr int kCleanUpSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What each of them did before; a signal that was ignored (as SIGINT is for a background job of
// a shell) stays ignored.
struct sigaction previousActions[std::size(kCleanUpSignals)];

// Removes the private folder and ends the run by the signal, as it would have ended without
// the handler (the signal stays blocked until the handler returns).
void RemovePrivateFolderAndDie(int signal) {
    ::unlink(privateWorkFileName);
    ::rmdir(privateFolderName);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);
}

void InstallCleanUpHandler() {
    struct sigaction action {};
    action.sa_handler = RemovePrivateFolderAndDie;
    ::sigemptyset(&action.sa_mask);
    for (int signal : kCleanUpSignals) ::sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kCleanUpSignals); ++i) {
        ::sigaction(kCleanUpSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN)
            ::sigaction(kCleanUpSignals[i], &action, nullptr);
    }
}

void RestorePreviousHandlers() {
    for (std::size_t i = 0; i < std::size(kCleanUpSignals); ++i)
        ::sigaction(kCleanUpSignals[i], &previousActions[i], nullptr);
}

[[noreturn]] void Fail(const std::string& what, int systemError) {
    throw nonogram::GameError(what + ": " +
                              nonogram::FileErrorText(nonogram::FileErrorCodeFor(systemError)));
}

fs::path TemporaryFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    const fs::path folder =
        tmpdir != nullptr && *tmpdir != '\0' ? fs::path(tmpdir) : fs::path("/tmp");
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);  // the run leaves the current folder
    return error ? folder : absolute;
}

}  // namespace

WorkFolder::WorkFolder(const std::optional<fs::path>& given) {
    if (given) {
        if (::chdir(given->c_str()) != 0) Fail("work folder " + given->string(), errno);
        return;
    }
    const fs::path parent = TemporaryFolder();
    std::string pattern = (parent / "jkr-XXXXXX").string();
    if ((pattern + "/" + nonogram::WorkFile).size() >= sizeof privateWorkFileName)
        Fail("cannot make a work folder in " + parent.string(), ENAMETOOLONG);
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("cannot make a work folder in " + parent.string(), errno);
    private_ = pattern;
    std::strcpy(privateFolderName, pattern.c_str());
    std::strcpy(privateWorkFileName, (private_ / nonogram::WorkFile).c_str());
    InstallCleanUpHandler();
    if (::chdir(pattern.c_str()) != 0) {
        const int error = errno;
        Remove();
        Fail("work folder " + pattern, error);
    }
}

WorkFolder::~WorkFolder() { Remove(); }

void WorkFolder::Remove() noexcept {
    if (private_.empty()) return;
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(private_, ignored);
    RestorePreviousHandlers();
    private_.clear();
}

}  // namespace jkr
