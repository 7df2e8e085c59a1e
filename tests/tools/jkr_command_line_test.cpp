// jkr's command line: help, version, option forms, the end of the options, usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::JkrRun;
using testing::kExampleBoard;
using testing::RunJkr;
using testing::ScratchDir;
using testing::WriteBytes;

// The lines "  jkr NAME USAGE" of the overall help, by name.
std::map<std::string, std::string> CommandsOfHelp(const std::string& help) {
    // The whole line has to match, so headings and option lines of the help are skipped. The name
    // ends at the first space and the rest of the line, options and operands alike, is kept as the
    // usage.
    std::map<std::string, std::string> commands;
    std::istringstream lines(help);
    const std::regex command("  jkr ([a-z]+) (.*)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, command)) commands[match[1]] = match[2];
    return commands;
}

// The overall help serves as the source for the rest of the test: the usage it gives for a command
// must reappear word for word in that command's own help.
TEST(JkrCommandLine, HelpListsEveryCommandAndEachCommandDescribesItsOptions) {
    ScratchDir dir;
    const JkrRun help = RunJkr("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("usage: jkr [--work-dir DIR] COMMAND")) << help.out;
    EXPECT_NE(help.out.find("\n  --work-dir DIR  "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n  --version  "), std::string::npos) << help.out;
    // The short option and the help command must print the very same text as --help.
    for (const char* same : {"-h", "help"}) EXPECT_EQ(RunJkr(same).out, help.out) << same;

    const std::map<std::string, std::string> commands = CommandsOfHelp(help.out);
    std::set<std::string> names;
    for (const auto& [name, usage] : commands) names.insert(name);
    // The sets must be equal, so a command added to or dropped from the help fails here until this
    // list is changed too.
    EXPECT_EQ(names,
              (std::set<std::string>{"check", "decode", "encode", "export", "generate", "import",
                                     "picture", "rate", "repair", "show", "solve"}));
    for (const auto& [name, usage] : commands) {
        SCOPED_TRACE(name);
        const JkrRun own = RunJkr(name + " --help");
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_EQ(own.err, "");
        EXPECT_TRUE(own.out.starts_with("usage: jkr [--work-dir DIR] " + name + ' ' + usage + '\n'))
            << own.out;
        // Every option the usage names has a line of its own in the options.
        std::smatch option;
        // Walks through the usage one option at a time, continuing after each match. The suffix
        // points into rest, but it is converted to a new string before rest is overwritten. The
        // pattern stops at the first character that is neither a lower-case letter nor a hyphen,
        // so a value name after a space is not taken along.
        for (std::string rest = usage; std::regex_search(rest, option, std::regex("--[a-z-]+"));
             rest = option.suffix()) {
            EXPECT_NE(own.out.find("\n  " + option.str()), std::string::npos)
                << option.str() << '\n'
                << own.out;
        }
        EXPECT_NE(own.out.find("\n  -h, --help "), std::string::npos) << own.out;
        // No p.jkr is written in this test, so the help must win over the file argument, before or
        // after it, without trying to load the file.
        for (const std::string& same :
             {name + " -h", "help " + name, name + " p.jkr --help", name + " --help p.jkr"})
            EXPECT_EQ(RunJkr(same).out, own.out) << same;
    }
    EXPECT_FALSE(fs::exists(WorkFile));
}

TEST(JkrCommandLine, VersionIsTheProjectsVersion) {
    ScratchDir dir;
    const JkrRun run = RunJkr("--version");
    EXPECT_EQ(run.exitCode, 0);
    // The version is joined to its neighbours at compile time, so the macro has to expand to a
    // string literal.
    EXPECT_EQ(run.out, "jkr " NONOGRAM_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

TEST(JkrCommandLine, OptionValuesMayFollowAnEqualsSign) {
    ScratchDir dir;
    WriteBytes("example.jkr", testing::Scrambled(testing::ExamplePuzzle()));
    // Each pair runs the same command with the value joined by = and as a separate argument. The
    // generate pair fixes the seed, so that two runs can give equal output at all.
    const struct {
        const char* joined;
        const char* apart;
    } cases[] = {
        {"solve --limit=5 example.jkr", "solve --limit 5 example.jkr"},
        {"rate --limit=2.5 example.jkr", "rate --limit 2.5 example.jkr"},
        {"generate --size=6x4 --density=0.4 --seed=9 g.jkr",
         "generate --size 6x4 --density 0.4 --seed 9 g.jkr"},
        {"--work-dir=. show example.jkr", "--work-dir . show example.jkr"},
    };
    for (const auto& c : cases) {
        const JkrRun joined = RunJkr(c.joined);
        const JkrRun apart = RunJkr(c.apart);
        EXPECT_EQ(joined.exitCode, 0) << c.joined << '\n' << joined.err;
        // Without this check, two runs that both printed nothing would pass as equal.
        EXPECT_NE(joined.out, "") << c.joined;
        EXPECT_EQ(joined.out, apart.out) << c.joined;
        EXPECT_EQ(joined.err, apart.err) << c.joined;
    }
    // The pairs only prove that both forms agree; this pins the actual answer for one of them.
    EXPECT_EQ(RunJkr("solve --limit=5 example.jkr").out, "solved by line logic\n#.\n##\n.#\n#.\n");
}

TEST(JkrCommandLine, DoubleDashEndsTheOptions) {
    ScratchDir dir;
    // Files whose names look like options.
    for (const char* name : {"--trace", "-h", "--help"})
        WriteBytes(name, testing::Scrambled(testing::ExamplePuzzle()));
    // In "-- show -- --help" the first double dash ends the options before the command and the
    // second ends those of show, so the last word is a file name. Exit code 0 with the board
    // printed tells this apart from the help text.
    const struct {
        const char* args;
        std::string out;
    } cases[] = {
        {"show -- --trace", kExampleBoard},
        {"show -- -h", kExampleBoard},
        {"show -- --help", kExampleBoard},
        {"-- show -- --help", kExampleBoard},
        {"check -- -h", "mismatches 7\n"},
        {"solve --limit 5 -- --trace", "solved by line logic\n#.\n##\n.#\n#.\n"},
    };
    for (const auto& c : cases) {
        const JkrRun run = RunJkr(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args << '\n' << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
    // The same word is an option before the double dash and a file name after it: the trace comes
    // first, then the board of the file called --trace.
    const JkrRun traced = RunJkr("show --trace -- --trace");
    EXPECT_EQ(traced.exitCode, 0);
    EXPECT_TRUE(traced.out.starts_with("ClearGrid\n")) << traced.out;
    EXPECT_TRUE(traced.out.ends_with(kExampleBoard)) << traced.out;
    // Exit code 1 with the load error, not 2 with a usage error, shows that --absent was taken as
    // a file name.
    const JkrRun missing = RunJkr("show -- --absent");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "error: File not found.\n");
}

TEST(JkrCommandLine, UsageErrorsNameTheFaultAndPointToTheHelp) {
    ScratchDir dir;
    WriteBytes("p.jkr", testing::Scrambled(testing::ExamplePuzzle()));
    WriteBytes("p.txt", "#.\n##\n");
    // Faults found before a command is recognised point to the general help, and so do those of
    // the help command; later ones point to the help of the command through the function below.
    const std::string global = "\nTry 'jkr --help' for more information.\n";
    const auto of = [](const std::string& command) {
        return "\nTry 'jkr " + command + " --help' for more information.\n";
    };
    // An option with no value at all and one with an empty value are different faults:
    // "--work-dir" lacks a value, while "--work-dir=" has one that is no folder name. The option
    // --work-dir is known only before the command, so show rejects it. An unknown option is quoted
    // without its value, as with --bogus=1.
    const struct {
        const char* args;
        std::string err;
    } cases[] = {
        {"", "jkr: no command given" + global},
        {"--work-dir . ", "jkr: no command given" + global},
        {"--bogus show p.jkr", "jkr: unknown option '--bogus'" + global},
        {"--bogus=1 show p.jkr", "jkr: unknown option '--bogus'" + global},
        {"-x show p.jkr", "jkr: unknown option '-x'" + global},
        {"--work-dir", "jkr: option '--work-dir' needs a value (DIR)" + global},
        {"--work-dir= show p.jkr", "jkr: option '--work-dir' needs a folder name" + global},
        {"frobnicate p.jkr", "jkr: unknown command 'frobnicate'" + global},
        {"help frobnicate", "jkr: unknown command 'frobnicate'" + global},
        {"help show solve", "jkr: help takes one command name" + global},
        {"show -x p.jkr", "jkr: show: unknown option '-x'" + of("show")},
        {"show --work-dir . p.jkr", "jkr: show: unknown option '--work-dir'" + of("show")},
        {"solve", "jkr: solve: missing FILE" + of("solve")},
        {"solve --limit", "jkr: solve: option '--limit' needs a value (SECONDS)" + of("solve")},
        {"solve --limit x p.jkr",
         "jkr: solve: --limit takes a number of seconds, 0 or more" + of("solve")},
        {"solve --limit= p.jkr",
         "jkr: solve: --limit takes a number of seconds, 0 or more" + of("solve")},
        {"rate --limit=-1 p.jkr",
         "jkr: rate: --limit takes a number of seconds, 0 or more" + of("rate")},
        {"solve --limit 1 --limit 2 p.jkr", "jkr: solve: give --limit once" + of("solve")},
        {"solve p.jkr q.jkr", "jkr: solve: unexpected argument 'q.jkr'" + of("solve")},
        {"encode p.jkr", "jkr: encode: missing OUT" + of("encode")},
        {"decode", "jkr: decode: missing IN" + of("decode")},
        {"import a.non", "jkr: import: missing OUT.jkr" + of("import")},
        {"export a.jkr b.non c", "jkr: export: unexpected argument 'c'" + of("export")},
        {"generate --size 10 --density 0.5 --seed 1 out.jkr",
         "jkr: generate: --size takes WxH, 1x1 to 50x49, not '10'" + of("generate")},
        {"generate --size 10x10 --density 2 --seed 1 out.jkr",
         "jkr: generate: --density takes a number from 0 to 1, not '2'" + of("generate")},
        {"generate --size 10x10 --density 0.5 --seed x out.jkr",
         "jkr: generate: --seed takes a whole number, 0 or more, not 'x'" + of("generate")},
        {"generate --size 10x10 --density 0.5 out.jkr",
         "jkr: generate: missing --seed" + of("generate")},
        {"generate --size 10x10 --density 0.5 --seed 1",
         "jkr: generate: missing OUT" + of("generate")},
        {"picture p.txt", "jkr: picture: missing OUT" + of("picture")},
        {"picture --text p.txt out.jkr",
         "jkr: picture: no OUT with --maps-name or --text" + of("picture")},
        {"picture --text --maps-name p.txt",
         "jkr: picture: give --maps-name or --text, not both" + of("picture")},
    };
    for (const auto& c : cases) {
        const JkrRun run = RunJkr(c.args);
        // Code 2 marks a wrong command line, as opposed to 1 for a file that fails to load.
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    // Several rows name out.jkr as their output, so its absence shows that the command line was
    // refused before anything was written.
    for (const char* made : {"out.jkr", WorkFile}) EXPECT_FALSE(fs::exists(made)) << made;
}

}  // namespace
}  // namespace nonogram
