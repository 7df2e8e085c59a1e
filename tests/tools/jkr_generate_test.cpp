/*
 * Drives the jkr tool through RunJkr for generate, import and export, and judges it by exit code,
 * printed text and the files it leaves. Exit code 2 marks a bad command line, 1 an input that was
 * refused or not found. File names are relative, so a ScratchDir is created before the first
 * command of each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/work_file.h"
#include "rules/board_clues.h"
#include "rules/non_format.h"
#include "tests/support/files.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::ReadBytes;
using testing::RunJkr;
using testing::ScratchDir;

const std::string kData = std::string(SOURCE_DIR) + "/tests/data/webpbn/";

TEST(JkrGenerate, WritesTheSamePuzzleForTheSameSeed) {
    ScratchDir dir;
    const testing::JkrRun first =
        RunJkr("--work-dir . generate --size 12x9 --density 0.5 --seed 77 a.jkr");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The options come in another order and without --work-dir, so neither may influence the bytes
    // written.
    ASSERT_EQ(RunJkr("generate --seed 77 --density 0.5 --size 12x9 b.jkr").exitCode, 0);
    ASSERT_EQ(RunJkr("generate --size 12x9 --density 0.5 --seed 78 c.jkr").exitCode, 0);
    EXPECT_EQ(ReadBytes("a.jkr"), ReadBytes("b.jkr"));
    EXPECT_NE(ReadBytes("a.jkr"), ReadBytes("c.jkr"));
    // The file loads in the game's loader and line logic solves it to the printed picture.
    const testing::JkrRun solved = RunJkr("--work-dir . solve a.jkr");
    EXPECT_EQ(solved.exitCode, 0);
    // solve prints a verdict line and then the picture, so this equality also shows that generate
    // printed the bare picture.
    EXPECT_EQ(solved.out, "solved by line logic\n" + first.out);
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

TEST(JkrGenerate, Usage) {
    ScratchDir dir;
    // Each entry breaks one rule: nothing given, no seed, 51 columns, 50 rows, a size without its
    // second number, a density above 1, a negative seed, no output file.
    for (const char* args : {"generate", "generate --size 10x10 --density 0.5 out.jkr",
                             "generate --size 51x10 --density 0.5 --seed 1 out.jkr",
                             "generate --size 10x50 --density 0.5 --seed 1 out.jkr",
                             "generate --size 10 --density 0.5 --seed 1 out.jkr",
                             "generate --size 10x10 --density 1.5 --seed 1 out.jkr",
                             "generate --size 10x10 --density 0.5 --seed -1 out.jkr",
                             "generate --size 10x10 --density 0.5 --seed 1"}) {
        EXPECT_EQ(RunJkr(args).exitCode, 2) << args;
    }
    EXPECT_FALSE(std::filesystem::exists("out.jkr"));
}

TEST(JkrNon, ImportThenExportKeepsTheClues) {
    ScratchDir dir;
    for (const char* name : {"1", "21", "26167"}) {
        const std::string source = kData + name + ".non";
        ASSERT_EQ(RunJkr("--work-dir . import '" + source + "' p.jkr").exitCode, 0) << name;
        const testing::JkrRun exported = RunJkr("--work-dir . export p.jkr p.non");
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        // Both sides are compared after parsing, so differences in text layout do not count.
        const NonPuzzle original = ParseNon(ReadBytes(source));
        const NonPuzzle back = ParseNon(ReadBytes("p.non"));
        EXPECT_EQ(back.Clues.Rows, original.Clues.Rows) << name;
        EXPECT_EQ(back.Clues.Columns, original.Clues.Columns) << name;
        EXPECT_EQ(back.Goal, original.Goal) << name;  // each has one solution, the goal
    }
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

TEST(JkrNon, RefusesPuzzlesTheBoardCannotHold) {
    ScratchDir dir;
    std::string wide = "width 51\nheight 1\nrows\n51\ncolumns\n";
    for (int c = 0; c < 51; ++c) wide += "1\n";
    testing::WriteBytes("wide.non", wide);
    // Thirteen runs of 1 with twelve gaps take 13 + 12 = 25 cells, exactly the width, and the 1s
    // in every other column agree with them. The puzzle is consistent, so only its count of
    // numbers can be the reason for refusal.
    std::string many = "width 25\nheight 1\nrows\n1,1,1,1,1,1,1,1,1,1,1,1,1\ncolumns\n";
    for (int c = 0; c < 25; ++c) many += c % 2 ? "0\n" : "1\n";
    testing::WriteBytes("many.non", many);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wide.non", "error: width 51 is more than the game's 50 columns.\n"},
        {"many.non", "error: row 1 has 13 numbers, more than the game's 12.\n"},
        {"missing.non", "error: File not found.\n"},
    };
    for (const auto& [file, message] : cases) {
        const testing::JkrRun run = RunJkr("import " + file + " out.jkr");
        EXPECT_EQ(run.exitCode, 1) << file;
        EXPECT_EQ(run.err, message);
    }
    EXPECT_FALSE(std::filesystem::exists("out.jkr"));
    // a.non does not exist either. Code 2 instead of 1 shows that the arguments are checked before
    // the input is opened.
    EXPECT_EQ(RunJkr("import a.non").exitCode, 2);
    EXPECT_EQ(RunJkr("export a.jkr").exitCode, 2);
    EXPECT_EQ(RunJkr("export missing.jkr out.non").exitCode, 1);
}

}  // namespace
}  // namespace nonogram
