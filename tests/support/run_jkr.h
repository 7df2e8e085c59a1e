// Runs the jkr tool in the current directory and captures what it prints.
#pragma once

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "tests/support/files.h"

namespace nonogram::testing {

struct JkrRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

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

}  // namespace nonogram::testing
