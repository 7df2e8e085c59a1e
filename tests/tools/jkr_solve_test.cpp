/*
 * Covers jkr solve and, in part, jkr rate. Puzzles are written from the example text, from bare
 * clues or from a picture, and the verdict line, the printed grids and the exit code are checked.
 * Solved and ambiguous puzzles exit with 0, unsolvable ones, timeouts and unreadable files with 1,
 * and bad command lines with 2. One test goes through the game's own loader and SaveGame to obtain
 * a saved game as input.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/board_view.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/work_file.h"
#include "rules/board_clues.h"
#include "tests/support/loading.h"
#include "tests/support/pictures.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::RunJkr;
using testing::ScratchDir;

TEST(JkrSolve, PrintsTheVerdictAndTheSolutions) {
    ScratchDir dir;
    testing::WriteBytes("example.jkr", testing::Scrambled(testing::ExamplePuzzle()));
    WritePuzzleFile({3, 3, {{1}, {1}, {1}}, {{1}, {1}, {1}}}, "ambiguous.jkr");
    // Both directions ask for two cells, so the totals agree. The full first row still needs a
    // cell in the second column, which must stay empty, and that is the contradiction.
    WritePuzzleFile({2, 2, {{2}, {}}, {{2}, {}}}, "impossible.jkr");
    // Parentheses give ten elements of value 1; braces would give the two numbers 10 and 1. Ten
    // single cells with nine gaps need 19 of the 40 cells, which leaves so much room that no cell
    // is certain from one line.
    const LineClue tenOnes(10, 1);
    WritePuzzleFile(
        {40, 40, std::vector<LineClue>(40, tenOnes), std::vector<LineClue>(40, tenOnes)},
        "hard.jkr");
    struct Case {
        const char* args;
        int exitCode;
        std::string out;
    };
    // A limit of 0 ends the search on the hard puzzle at once, so this case does not depend on the
    // speed of the machine.
    const std::vector<Case> cases = {
        {"solve example.jkr", 0, "solved by line logic\n#.\n##\n.#\n#.\n"},
        {"solve --limit 5 example.jkr", 0, "solved by line logic\n#.\n##\n.#\n#.\n"},
        {"solve impossible.jkr", 1, "no solution\n"},
        {"solve --limit 0 hard.jkr", 1, "timed out\n"},
    };
    for (const Case& c : cases) {
        const testing::JkrRun run = RunJkr(std::string("--work-dir . ") + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
    // Only the frame of the output is checked, because the order in which the solutions are found
    // is not part of the test.
    const testing::JkrRun several = RunJkr("--work-dir . solve ambiguous.jkr");
    EXPECT_EQ(several.exitCode, 0);
    EXPECT_TRUE(several.out.starts_with("several solutions\nsolution 1:\n")) << several.out;
    EXPECT_NE(several.out.find("\n\nsolution 2:\n"), std::string::npos) << several.out;
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

TEST(JkrSolve, SolvesTheClueOfASavedGameAndIgnoresItsMarks) {
    ScratchDir dir;
    testing::WriteBytes("example.jkr", testing::Scrambled(testing::ExamplePuzzle()));
    Board board;
    BoardView view;
    LoadPuzzle("example.jkr", board, view);
    board.SourceKind = skPuzzle;
    // The solution has row 1 as "#.", so a solver that took the marks as given could not reach it.
    board.Cells[CellIndex(2, 1)] = csFilled;  // a wrong mark
    board.Cells[CellIndex(1, 3)] = csCrossed;
    SaveGame(board, "example.jkr", "game.sav");
    const testing::JkrRun run = RunJkr("solve game.sav");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "solved by line logic\n#.\n##\n.#\n#.\n");
}

TEST(JkrSolve, FailuresAndUsage) {
    ScratchDir dir;
    const testing::JkrRun missing = RunJkr("solve missing.jkr");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "error: File not found.\n");
    // a.jkr is never created: code 2 instead of 1 shows that options and argument counts are
    // checked before any file is opened.
    for (const char* args : {"solve", "solve --limit", "solve --limit x a.jkr", "solve a.jkr b.jkr",
                             "rate", "rate --limit -1 a.jkr"}) {
        EXPECT_EQ(RunJkr(args).exitCode, 2) << args;
    }
}

TEST(JkrSolve, CluesNoGridCanMatchHaveNoSolution) {
    ScratchDir dir;
    // Column clues of a 2 x 4 puzzle; the rows ask for nothing.
    const std::vector<std::vector<std::string>> columns = {
        {"-1"},  // negative
        {"5"},   // longer than the column
        {"999999"},
        {"2147483647", "2147483647"},  // their sum overflows 32 bits
        {"-2147483648", "-2147483648"},
        {"00", "1"},  // a number behind a 0
    };
    // The numbers all go to column 1, since no h separates them; column 2 and the rows get no
    // list. In 32 bits 2147483647 twice would wrap to -2 and -2147483648 twice to 0, which could
    // pass for a column that fits.
    for (const auto& numbers : columns) {
        std::string text = testing::Lines({"2", "4", "2", "1", "gorizontal"});
        for (const std::string& number : numbers) text += testing::Lines({number});
        text += testing::Lines({"vertical", "end"});
        testing::WriteBytes("odd.jkr", testing::Scrambled(text));
        for (const char* command : {"solve odd.jkr", "rate odd.jkr"}) {
            const testing::JkrRun run = RunJkr(command);
            EXPECT_EQ(run.exitCode, 1) << command << ' ' << numbers[0];
            // A search instead of an equality, because the same check serves for solve and for the
            // longer report of rate.
            EXPECT_NE(run.out.find("no solution\n"), std::string::npos)
                << command << ' ' << numbers[0];
        }
    }
}

TEST(JkrRate, TellsLineLogicFromSearch) {
    ScratchDir dir;
    testing::WriteBytes("example.jkr", testing::Scrambled(testing::ExamplePuzzle()));
    // Line logic stalls on this picture; probing finishes it.
    const Grid picture = testing::PictureOf({"...#.", "#....", ".#.##", ".#.##", "#...#"});
    WritePuzzleFile(CluesOfGrid(picture), "hard.jkr");

    const testing::JkrRun easy = RunJkr("rate example.jkr");
    EXPECT_EQ(easy.exitCode, 0);
    EXPECT_NE(easy.out.find("line-solvable: yes\n"), std::string::npos) << easy.out;
    // All 2 * 4 = 8 cells fall to line logic, so no probe may be counted for this puzzle.
    EXPECT_NE(easy.out.find("cells by line logic: 8 of 8\n"), std::string::npos) << easy.out;
    EXPECT_NE(easy.out.find("probes: 0\n"), std::string::npos) << easy.out;

    const testing::JkrRun hard = RunJkr("rate hard.jkr");
    EXPECT_EQ(hard.exitCode, 0);
    EXPECT_NE(hard.out.find("verdict: solved uniquely, needs search\n"), std::string::npos)
        << hard.out;
    EXPECT_NE(hard.out.find("line-solvable: no\n"), std::string::npos) << hard.out;
    // The comparison is reversed here: the text must be absent, meaning that at least one probe
    // was made.
    EXPECT_EQ(hard.out.find("probes: 0\n"), std::string::npos) << hard.out;
}

}  // namespace
}  // namespace nonogram
