// What jkr writes to a terminal: the text of a file (a line quoted by an error) is shown with its
// control bytes as \xNN, never obeyed; written to a pipe or a file it keeps its exact bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/support/files.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::RunJkr;
using testing::ScratchDir;
using testing::WriteBytes;

// Runs `jkr show FILE` with its standard error on a fresh terminal (a pseudo-terminal in raw
// mode, so that the bytes arrive as written) and returns what appeared there.
std::string ErrorOnATerminal(const std::string& file) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
    const std::string slaveName = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int slave = ::open(slaveName.c_str(), O_RDWR);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        termios mode{};
        if (slave < 0 || nowhere < 0 || ::tcgetattr(slave, &mode) != 0) ::_exit(127);
        ::cfmakeraw(&mode);
        if (::tcsetattr(slave, TCSANOW, &mode) != 0 || ::dup2(slave, 2) < 0 ||
            ::dup2(nowhere, 1) < 0)
            ::_exit(127);
        ::close(slave);
        ::execl(JKR_PATH, JKR_PATH, "show", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string shown;
    char piece[4096];
    for (;;) {
        const ssize_t got = ::read(master, piece, sizeof piece);
        if (got > 0) {
            shown.append(piece, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO: the terminal's last writer is gone
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    return shown;
}

TEST(JkrTerminal, ControlBytesOfAQuotedLineAreShownOnATerminalAndKeptInAPipe) {
    ScratchDir dir;
    const struct {
        const char* what;
        std::string line;
        std::string shown;
    } cases[] = {
        {"colour sequences", "\x1b[31mred\x1b[0m", "\\x1B[31mred\\x1B[0m"},
        {"a title sequence", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"tab stays", "a\tb", "a\tb"},
        {"backspace and delete", "ab\x08\x7f", "ab\\x08\\x7F"},
        {"Cyrillic and a euro sign stay", "жук €", "жук €"},
        {"a C1 control in UTF-8",
         "\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},
        {"a lone C1 byte",
         "\x9b"
         "2J",
         "\\x9B2J"},
        {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"a character cut short", "x\xe2\x82", "x\\xE2\\x82"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("bad.jkr", testing::Scrambled(c.line + "\r\n"));
        EXPECT_EQ(ErrorOnATerminal("bad.jkr"),
                  "error: '" + c.shown + "' is not a valid integer value.\n");
        const testing::JkrRun piped = RunJkr("show bad.jkr");
        EXPECT_EQ(piped.exitCode, 1);
        EXPECT_EQ(piped.err, "error: '" + c.line + "' is not a valid integer value.\n");
    }
}

}  // namespace
}  // namespace nonogram
