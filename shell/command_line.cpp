/*
 * Scans the arguments after the program name and answers the first option it knows, so "--help
 * --version" prints the help; with neither, the caller gets nothing.
 */
#include "shell/command_line.h"

#include <string_view>

namespace nonogram {

std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") return std::string("nonogram ") + NONOGRAM_VERSION;
        if (argument == "--help")
            return "Usage: nonogram [--version | --help]  (a nonogram game; F1 in the game shows "
                   "its help)";
    }
    return std::nullopt;
}

}  // namespace nonogram
