// Runs a stretch of a test in a child process with a time limit, so that an operation that
// blocks shows up as a failure instead of hanging the test program. The child hands back one
// text (for example the error an operation raised) through a pipe.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace nonogram::testing {

struct ChildOutcome {
    bool finished = false;  // false when the child was still running at the time limit
    std::string text;       // what the child handed back
};

inline ChildOutcome RunInChild(unsigned seconds, const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds);
        std::string text = work();
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t put = ::write(channel[1], p, left);
            if (put <= 0) break;
            p += put;
            left -= static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char piece[4096];
    for (ssize_t got; (got = ::read(channel[0], piece, sizeof piece)) > 0;) {
        outcome.text.append(piece, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

}  // namespace nonogram::testing
