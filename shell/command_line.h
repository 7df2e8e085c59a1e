// The program's two options: --version and --help print one line and end the program before any
// window opens. Every other argument is ignored.
#pragma once

#include <optional>
#include <string>

namespace nonogram {

// The line to print for the first of --version or --help among the arguments, if any.
std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv);

}  // namespace nonogram
