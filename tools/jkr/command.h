// Sub-commands of jkr. Each lives in a file of its own and registers itself with
// JKR_COMMAND, so that adding a command touches no other file.
//
// The command line is checked before a command runs, against the command's usage text: only the
// options it names are accepted ("--name VALUE" or "--name=VALUE" for an option that takes a
// value, see JKR_OPTION), "--" ends the options, "-h" or "--help" prints the command's help, and
// the number of operands must fit the usage (an operand in brackets is optional). The command
// then gets its options first, each as "--name" followed by its value if it takes one, in the
// order given, and then its operands, which are file names made absolute: the command runs in
// its work folder, not in the folder it was started from.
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
    const char* Name;
    const char* Usage;  // the arguments, for the help text and the check of the command line
    CommandFn Run;
    const char* Help = nullptr;  // what the command does: a first line for the list of commands,
                                 // more lines for "jkr NAME --help"
};

// An option of one or more commands, described once.
struct Option {
    const char* Name;   // "--limit"
    const char* Value;  // the value's name in the usage ("SECONDS"), nullptr for a flag
    const char* Help;   // one line
};

bool RegisterCommand(const Command& command);
bool RegisterOption(const Option& option);

// Prints "jkr: NAME: MESSAGE" and a hint to "jkr NAME --help" on standard error; returns kUsage.
int UsageError(const char* name, const std::string& message);
// The same with the message "wrong arguments".
int UsageError(const char* name);

}  // namespace jkr

#define JKR_COMMAND_CONCAT2(a, b) a##b
#define JKR_COMMAND_CONCAT(a, b) JKR_COMMAND_CONCAT2(a, b)
// JKR_COMMAND(name, usage, fn) or JKR_COMMAND(name, usage, fn, help).
#define JKR_COMMAND(name, usage, fn, ...)                             \
    static const bool JKR_COMMAND_CONCAT(jkr_registered_, __LINE__) = \
        ::jkr::RegisterCommand({name, usage, fn __VA_OPT__(, ) __VA_ARGS__})
#define JKR_OPTION(name, value, help)                                        \
    static const bool JKR_COMMAND_CONCAT(jkr_option_registered_, __LINE__) = \
        ::jkr::RegisterOption({name, value, help})
