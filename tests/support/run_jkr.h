// Runs the jkr tool in the current directory and captures what it prints.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace nonogram::testing {

struct JkrRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// What "jkr show" prints for the example puzzle (ExamplePuzzle in loading.h) before any move.
inline constexpr const char* kExampleBoard =
    "GridWidth 2\nGridHeight 4\nTopDepth 2\nLeftDepth 1\n"
    "ColumnClues 1: 1 2\nColumnClues 2: 2\n"
    "RowClues 1: 1\nRowClues 2: 2\nRowClues 3: 1\nRowClues 4: 1\n"
    "Cells\n..\n..\n..\n..\n";

// `arguments` is passed to the shell as it stands (quote names with blanks).
inline JkrRun RunJkr(const std::string& arguments) {
    std::string command = std::string("'") + JKR_PATH + "' " + arguments + " >jkr.out 2>jkr.err";
    int status = std::system(command.c_str());
    JkrRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes("jkr.out");
    run.err = ReadBytes("jkr.err");
    std::remove("jkr.out");
    std::remove("jkr.err");
    return run;
}

// Starts jkr with these arguments, without a shell (a shell would take back the rights that a
// test gave up), its standard output and error going to the two files, SIGINT, SIGTERM and SIGHUP
// at their default action except `ignoredSignal`, which it starts ignoring. Returns its process
// id. `program` is the jkr to run: a copy where a test's user may not reach the build's.
inline pid_t StartJkr(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                      const std::filesystem::path& err, int ignoredSignal = 0,
                      const char* program = JKR_PATH) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) ::_exit(127);
    // A test that gave up the super-user's rights (see unprivileged.h) runs jkr as that user
    // alone, real and saved ids too, as a player would run it.
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (user != ::getuid() &&
        (::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0))
        ::_exit(127);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, signal == ignoredSignal ? SIG_IGN : SIG_DFL);
    ::execv(program, argv.data());
    ::_exit(127);
}

// Runs jkr as StartJkr does and waits for it; the output files go into logFolder.
inline JkrRun RunJkrDirectly(const std::vector<std::string>& arguments,
                             const std::filesystem::path& logFolder,
                             const char* program = JKR_PATH) {
    const auto out = logFolder / "jkr.out";
    const auto err = logFolder / "jkr.err";
    int status = 0;
    ::waitpid(StartJkr(arguments, out, err, 0, program), &status, 0);
    JkrRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

}  // namespace nonogram::testing
