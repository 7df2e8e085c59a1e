// jkr: a command-line tool for puzzle authors and players, built on the game's own code.
//
//   jkr [--work-dir DIR] COMMAND [OPTIONS] OPERANDS
//
// The command line is checked here, before the command runs (see command.h); then the command
// runs in its work folder (see work_folder.h), and an error that ends it is printed here.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/jkr/command.h"
#include "tools/jkr/game_file.h"
#include "tools/jkr/work_folder.h"

#ifndef NONOGRAM_VERSION
#error "the build passes the project's version as NONOGRAM_VERSION"
#endif

namespace jkr {
namespace {

namespace fs = std::filesystem;

// A function-local static is built on the first call, so RegisterCommand can fill this table
// during the start-up of another source file, whatever order the files are initialised in.
// FindCommand returns pointers into the map; they stay valid when further commands are added,
// because a std::map does not move its elements.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

// Built on first use for the same reason as Commands(). One table serves the whole program; which
// options a command accepts is decided by its usage text, through SyntaxOf.
std::map<std::string, Option>& Options() {
    static std::map<std::string, Option> options;
    return options;
}

// Null for an unknown name; Main turns that into a usage error.
const Command* FindCommand(const std::string& name) {
    const auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}

// Null for a name that was not registered. SyntaxOf then takes the option to have no value, and
// PrintCommandHelp lists it without a help text.
const Option* FindOption(const std::string& name) {
    const auto it = Options().find(name);
    return it == Options().end() ? nullptr : &it->second;
}

// A command line that does not fit; the message says how.
struct UsageFault {
    std::string Message;
};

// For faults found before a command is known, so the hint points to the general help; UsageError
// points to the command's own.
int GlobalUsageError(const std::string& message) {
    std::cerr << "jkr: " << message << "\nTry 'jkr --help' for more information.\n";
    return kUsage;
}

// What a command's usage text says about its command line.
struct Syntax {
    std::vector<std::string> Options;   // the names of the options it takes
    std::vector<std::string> Operands;  // the names of its operands, in order
    std::size_t Required = 0;           // how many operands must be given
};

// "[--limit SECONDS] FILE", "[--maps-name | --text] PICTURE [OUT]", "--size WxH ... OUT": an
// option's value name follows it, an operand in brackets is optional.
Syntax SyntaxOf(const Command& command) {
    Syntax syntax;
    std::istringstream words(command.Usage);
    bool valueNext = false;
    for (std::string word; words >> word;) {
        // Must be read before the brackets are erased. Only a word that itself opens with '['
        // counts as optional.
        const bool optional = word.front() == '[';
        std::erase(word, '[');
        std::erase(word, ']');
        if (word.empty() || word == "|") continue;
        // The word after an option with a value is that value's name: in "[--limit SECONDS] FILE",
        // SECONDS is dropped here and does not become an operand.
        if (valueNext) {
            valueNext = false;
        } else if (word.starts_with("-")) {
            syntax.Options.push_back(word);
            const Option* option = FindOption(word);
            valueNext = option != nullptr && option->Value != nullptr;
        } else {
            syntax.Operands.push_back(word);
            if (!optional) ++syntax.Required;
        }
    }
    return syntax;
}

// The arguments the command gets (see command.h) for the arguments given after its name.
// Throws UsageFault. Sets help instead when they ask for it.
Args CommandArguments(const Command& command, const std::vector<std::string>& given, bool& help) {
    const Syntax syntax = SyntaxOf(command);
    Args options;
    Args operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string& arg = given[i];
        // A lone "-" is an operand, and after "--" so is every argument, even one that starts with
        // '-'.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Ends the scan at once: arguments after it are not checked, but a fault before it has
        // already been thrown.
        if (arg == "-h" || arg == "--help") {
            help = true;
            return {};
        }
        const std::size_t equals = arg.find('=');
        // Without '=' the position is npos and substr returns the whole argument.
        const std::string name = arg.substr(0, equals);
        // An option registered for some other command is refused here, because this command's
        // usage text does not name it.
        const bool taken = std::ranges::find(syntax.Options, name) != syntax.Options.end();
        const Option* option = taken ? FindOption(name) : nullptr;
        if (option == nullptr) throw UsageFault{"unknown option '" + name + "'"};
        options.push_back(name);
        if (option->Value == nullptr) {
            if (equals != std::string::npos)
                throw UsageFault{"option '" + name + "' takes no value"};
        } else if (equals != std::string::npos) {
            options.push_back(arg.substr(equals + 1));
        } else if (i + 1 < given.size()) {
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with '-'; advancing i keeps the loop from reading it again.
            options.push_back(given[++i]);
        } else {
            throw UsageFault{"option '" + name + "' needs a value (" + option->Value + ")"};
        }
    }
    // Names the first operand not given: "export a.jkr" has one of two, so the message is "missing
    // OUT". This needs usage texts that put optional operands last.
    if (operands.size() < syntax.Required)
        throw UsageFault{"missing " + syntax.Operands[operands.size()]};
    // Both count checks come before the names are made absolute, so this message shows the
    // argument as it was typed.
    if (operands.size() > syntax.Operands.size())
        throw UsageFault{"unexpected argument '" + operands[syntax.Operands.size()] + "'"};
    // The command runs in its work folder; an empty name stays empty and so fails as it would.
    for (std::string& operand : operands)
        if (!operand.empty()) operand = fs::absolute(operand).string();
    options.insert(options.end(), operands.begin(), operands.end());
    return options;
}

// Lines "  NAME  HELP" with the help texts in one column; a help text may have several lines.
void PrintOptionTable(std::ostream& out,
                      const std::vector<std::pair<std::string, std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& [name, help] : rows) width = std::max(width, name.size());
    for (const auto& [name, help] : rows) {
        std::istringstream lines(help);
        std::string line;
        std::getline(lines, line);
        out << "  " << name << std::string(width - name.size() + 2, ' ') << line << '\n';
        while (std::getline(lines, line)) out << std::string(width + 4, ' ') << line << '\n';
    }
}

std::string OptionWithValue(const Option& option) {
    return option.Value == nullptr ? option.Name : std::string(option.Name) + ' ' + option.Value;
}

// The options come in the order of the usage text. The row for -h is added by hand, because
// CommandArguments handles that option itself, without a table entry.
void PrintCommandHelp(std::ostream& out, const Command& command) {
    out << "usage: jkr [--work-dir DIR] " << command.Name << ' ' << command.Usage << '\n';
    if (command.Help != nullptr) out << '\n' << command.Help << '\n';
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& name : SyntaxOf(command).Options) {
        const Option* option = FindOption(name);
        rows.emplace_back(option != nullptr ? OptionWithValue(*option) : name,
                          option != nullptr ? option->Help : "");
    }
    rows.emplace_back("-h, --help", "print this help");
    out << "\noptions:\n";
    PrintOptionTable(out, rows);
}

void PrintHelp(std::ostream& out) {
    out << "usage: jkr [--work-dir DIR] COMMAND [OPTIONS] ARGS...\n"
           "       jkr COMMAND --help\n"
           "       jkr --help | --version\n"
           "\n"
           "Works on the game's puzzle files (.jkr) and saved games (.sav) with the game's own "
           "code,\n"
           "and solves, rates and converts puzzles of the plain .non and the XML format of up "
           "to\n"
           "200 x 200 cells.\n"
           "\n"
           "commands:\n";
    // The map is ordered by name, so the list is alphabetical whatever the order of registration.
    // Only the first line of each help text is shown.
    for (const auto& [name, command] : Commands()) {
        out << "  jkr " << name << ' ' << command.Usage << '\n';
        if (command.Help != nullptr) {
            const std::string_view help = command.Help;
            out << "      " << help.substr(0, help.find('\n')) << '\n';
        }
    }
    out << "\noptions:\n";
    PrintOptionTable(out,
                     {{"--work-dir DIR",
                       "use the work file \"1.lll\" in DIR as the game uses its current folder:\n"
                       "made by a load or save, erased after one that succeeds, left after one\n"
                       "that fails; without it every run has a private work folder in $TMPDIR\n"
                       "(else /tmp), removed at its end"},
                      {"-h, --help", "print this help"},
                      {"--version", "print the version"}});
    out << "\nexit status: 0 done, 1 failed (standard error says why), 2 wrong arguments\n";
}

// Reads the global options, then the command's name, and leaves the rest to CommandArguments. In
// "--work-dir d rate p.non" the loop stops with next at 2, the name is "rate" and rest holds
// "p.non". Help, version and wrong arguments all return before a WorkFolder is made.
int Main(const std::vector<std::string>& args) {
    std::optional<fs::path> workFolder;
    std::size_t next = 0;
    // Stops at the first argument without a leading '-', so --work-dir must stand before the
    // command; after it, it would be looked up among the command's own options.
    for (; next < args.size() && args[next].starts_with("-"); ++next) {
        const std::string& arg = args[next];
        if (arg == "--") {
            // The break skips the loop's own increment, so the "--" has to be stepped over here.
            ++next;
            break;
        }
        if (arg == "-h" || arg == "--help") {
            PrintHelp(std::cout);
            return kOk;
        }
        if (arg == "--version") {
            std::cout << "jkr " NONOGRAM_VERSION "\n";
            return kOk;
        }
        if (arg == "--work-dir" || arg.starts_with("--work-dir=")) {
            std::string folder;
            if (arg != "--work-dir") {
                folder = arg.substr(arg.find('=') + 1);
            } else if (next + 1 < args.size()) {
                folder = args[++next];
            } else {
                return GlobalUsageError("option '--work-dir' needs a value (DIR)");
            }
            if (folder.empty()) return GlobalUsageError("option '--work-dir' needs a folder name");
            workFolder = folder;
            continue;
        }
        return GlobalUsageError("unknown option '" + arg.substr(0, arg.find('=')) + "'");
    }
    if (next == args.size()) return GlobalUsageError("no command given");
    std::string name = args[next++];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    // Rewritten as "COMMAND --help", so both spellings take the same path and an unknown name gets
    // the same error.
    if (name == "help") {  // "jkr help" and "jkr help COMMAND"
        if (rest.empty()) {
            PrintHelp(std::cout);
            return kOk;
        }
        if (rest.size() > 1) return GlobalUsageError("help takes one command name");
        name = rest[0];
        rest = {"--help"};
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) return GlobalUsageError("unknown command '" + name + "'");

    try {
        bool help = false;
        // Must come before the WorkFolder: relative operands are resolved against the folder the
        // user called jkr from, not against the work folder.
        const Args commandArgs = CommandArguments(*command, rest, help);
        if (help) {
            PrintCommandHelp(std::cout, *command);
            return kOk;
        }
        // Lives until the command has returned or thrown. Being inside the try block, an error
        // from its constructor is reported like one from the command, and after a throw it is
        // destroyed before the handler prints.
        const WorkFolder folder(workFolder);
        return command->Run(commandArgs);
    } catch (const UsageFault& fault) {
        return UsageError(command->Name, fault.Message);
    } catch (const std::exception& error) {
        return ReportError(error.what());
    }
}

}  // namespace

// Stores a copy under its name; a second command of the same name is ignored. The constant result
// lets a call serve as the initialiser of a variable, and so run before main.
bool RegisterCommand(const Command& command) {
    Commands().emplace(command.Name, command);
    return true;
}

bool RegisterOption(const Option& option) {
    Options().emplace(option.Name, option);
    return true;
}

// Also called by commands for rules their usage text cannot express, such as picture's refusal of
// --maps-name together with --text.
int UsageError(const char* name, const std::string& message) {
    std::cerr << "jkr: " << name << ": " << message << "\nTry 'jkr " << name
              << " --help' for more information.\n";
    return kUsage;
}

int UsageError(const char* name) { return UsageError(name, "wrong arguments"); }

}  // namespace jkr

// The program's own name is left out, so args[0] is the first word the user typed.
int main(int argc, char** argv) {
    return jkr::Main(std::vector<std::string>(argv + 1, argv + argc));
}
