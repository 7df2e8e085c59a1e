// jkr: a command-line tool for puzzle authors and players, built on the game's own code.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>

#include "tools/jkr/command.h"

namespace jkr {
namespace {

std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

int PrintHelp(std::ostream& out) {
    out << "usage: jkr COMMAND ARGS...\n";
    for (const auto& [name, command] : Commands()) out << "  jkr " << name << ' ' << command.usage << '\n';
    return kUsage;
}

}  // namespace

bool RegisterCommand(const Command& command) {
    Commands().emplace(command.name, command);
    return true;
}

int UsageError(const char* name) {
    auto it = Commands().find(name);
    std::cerr << "usage: jkr " << name << ' ' << (it == Commands().end() ? "" : it->second.usage) << '\n';
    return kUsage;
}

}  // namespace jkr

int main(int argc, char** argv) {
    if (argc < 2) return jkr::PrintHelp(std::cerr);
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        jkr::PrintHelp(std::cout);
        return jkr::kOk;
    }
    auto it = jkr::Commands().find(argv[1]);
    if (it == jkr::Commands().end()) {
        std::cerr << "jkr: unknown command '" << argv[1] << "'\n";
        return jkr::PrintHelp(std::cerr);
    }
    jkr::Args args(argv + 2, argv + argc);
    return it->second.run(args);
}
