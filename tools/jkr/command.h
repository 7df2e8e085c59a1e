// Sub-commands of jkr. Each lives in a file of its own and registers itself with
// JKR_COMMAND, so that adding a command touches no other file.
#pragma once

#include <string>
#include <vector>

namespace jkr {

// Exit codes shared by all commands.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Arguments after the command name.
using Args = std::vector<std::string>;
using CommandFn = int (*)(const Args& args);

struct Command {
    const char* name;
    const char* usage;  // the arguments, for the help text
    CommandFn run;
};

bool RegisterCommand(const Command& command);

// Prints "usage: jkr NAME USAGE" on standard error and returns kUsage.
int UsageError(const char* name);

}  // namespace jkr

#define JKR_COMMAND_CONCAT2(a, b) a##b
#define JKR_COMMAND_CONCAT(a, b) JKR_COMMAND_CONCAT2(a, b)
#define JKR_COMMAND(name, usage, fn) \
    static const bool JKR_COMMAND_CONCAT(jkr_registered_, __LINE__) = ::jkr::RegisterCommand({name, usage, fn})
