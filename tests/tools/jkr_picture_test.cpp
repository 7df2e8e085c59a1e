// jkr picture: puzzle pictures turned into scrambled puzzle files, and the shipped collection.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/board_view.h"
#include "model/puzzle_loader.h"
#include "model/scramble.h"
#include "model/work_file.h"
#include "rules/solution_check.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::RunJkr;
using testing::ScratchDir;

// Turns a scrambled file back into its text, since the same transcoding works both ways. It goes
// through plain.txt in the current folder, so the caller needs a ScratchDir.
std::string Plain(const std::string& scrambledFile) {
    TextReader source(scrambledFile);
    TextWriter plain("plain.txt");
    Transcode(source, plain);
    // Closed before the read below, so that text the writer may still hold reaches the file.
    plain.Close();
    return testing::ReadBytes("plain.txt");
}

// Returns just the board; the view exists because the game's loader wants one to report to. The
// qualified call names that loader, not this helper.
Board LoadPuzzle(const std::string& file) {
    Board board;
    BoardView view;
    nonogram::LoadPuzzle(file, board, view);
    return board;
}

// One string per line, without its line feed. A final line feed adds no row, so the number of rows
// equals the picture's height. A file that cannot be opened gives no rows.
std::vector<std::string> PictureRows(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

TEST(JkrPicture, WritesTheScrambledPuzzleText) {
    ScratchDir dir;
    // The 2 x 4 example: column 1 filled in rows 1, 2 and 4, column 2 in rows 2 and 3.
    testing::WriteBytes("002-example.txt", "#.\n##\n.#\n#.\n");
    testing::JkrRun run = RunJkr("--work-dir . picture 002-example.txt out.jkr");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Plain("out.jkr"), testing::ExamplePuzzle());
    EXPECT_FALSE(fs::exists(WorkFile));
    // With --text the puzzle goes to standard output unscrambled, so the same expected text serves
    // for the file and the output.
    EXPECT_EQ(RunJkr("picture --text 002-example.txt").out, testing::ExamplePuzzle());
    EXPECT_EQ(RunJkr("picture --maps-name 002-example.txt").out, "002 (2 X 4).jkr\n");
}

TEST(JkrPicture, EmptyLinesGetClueZeroAndDepthsAreTheLongestLists) {
    ScratchDir dir;
    // Row 1 has three runs and gives LeftDepth 3. Columns 1 and 5 are filled in rows 1 and 3, two
    // runs each, and give TopDepth 2. Column 3 is filled in row 1 only.
    testing::WriteBytes("7-p.txt", "#.#.#\r\n.....\r\n##.##");  // CR LF, no final line end
    ASSERT_EQ(RunJkr("picture 7-p.txt p.jkr").exitCode, 0);
    const Board board = LoadPuzzle("p.jkr");
    EXPECT_EQ(board.GridWidth, 5);
    EXPECT_EQ(board.GridHeight, 3);
    EXPECT_EQ(board.TopDepth, 2);
    EXPECT_EQ(board.LeftDepth, 3);
    using testing::ClueLine;
    using V = std::vector<std::int32_t>;
    EXPECT_EQ(ClueLine(board.ColumnClues, 1), (V{1, 1}));  // lowest run first
    EXPECT_EQ(ClueLine(board.ColumnClues, 3), (V{1}));
    EXPECT_EQ(ClueLine(board.RowClues, 1), (V{1, 1, 1}));
    EXPECT_EQ(ClueLine(board.RowClues, 2), (V{}));  // the single clue 0
    // ClueLine returns an empty list for this row, so the stored 0 is checked in the array itself.
    EXPECT_EQ(board.RowClues[2][1], 0);
    EXPECT_EQ(ClueLine(board.RowClues, 3), (V{2, 2}));
    EXPECT_EQ(RunJkr("picture --maps-name 7-p.txt").out, "007 (5 X 3).jkr\n");
}

// The number comes first, in three digits at least, so that a folder sorted by name lists the
// puzzles in play order; the default puzzle keeps the name the game loads it by.
TEST(JkrPicture, MapsNamesPutTheNumberAheadOfTheSize) {
    ScratchDir dir;
    // The number is taken by value and padded again: 0099 becomes 099, 12 becomes 012, and 1000
    // keeps its four digits. Both 001 and 1 are number 1, whose name has the size first.
    const struct {
        const char* source;
        const char* name;
    } cases[] = {
        {"001-penguin.txt", "(3 X 2) - 1.jkr"}, {"1-penguin.txt", "(3 X 2) - 1.jkr"},
        {"002-cat.txt", "002 (3 X 2).jkr"},     {"12-cat.txt", "012 (3 X 2).jkr"},
        {"0099-cat.txt", "099 (3 X 2).jkr"},    {"999-cat.txt", "999 (3 X 2).jkr"},
        {"1000-cat.txt", "1000 (3 X 2).jkr"},
    };
    for (const auto& c : cases) {
        testing::WriteBytes(c.source, "#.#\n.#.\n");
        EXPECT_EQ(RunJkr(std::string("picture --maps-name ") + c.source).out,
                  std::string(c.name) + "\n")
            << c.source;
    }
}

TEST(JkrPicture, RefusesPicturesTheGameCannotShow) {
    ScratchDir dir;
    // The oversized pictures are one past a limit and otherwise acceptable: 51 columns in a single
    // run, 50 rows of one cell. The row with 13 runs is 25 cells wide, well under 50, so its width
    // cannot be what gets it refused.
    const std::string wide(51, '#');
    std::string tall;
    for (int i = 0; i < 50; ++i) tall += "#\n";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "empty picture"},
        {"ragged", "##\n#\n", "line 2: 1 cells, the first line has 2"},
        {"other character", "#.\n#x\n", "line 2: column 2: only '#' and '.'"},
        {"blank inside", "#.\n\n#.\n", "line 2: empty line"},
        {"51 columns", wide + "\n", "51 columns, at most 50 fit"},
        {"50 rows", tall, "50 rows, at most 49 fit"},
        {"13 runs in a row", "#.#.#.#.#.#.#.#.#.#.#.#.#\n", "row 1 has 13 runs, at most 12 fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WriteBytes("001-bad.txt", c.text);
        testing::JkrRun run = RunJkr("picture 001-bad.txt bad.jkr");
        EXPECT_EQ(run.exitCode, 1);
        // Only part of the error text is matched; the words around it are left open.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists("bad.jkr"));
    }
    // The one-cell picture is valid; what is missing is a number in the file name to build the map
    // name from.
    testing::WriteBytes("nonumber.txt", "#\n");
    EXPECT_EQ(RunJkr("picture --maps-name nonumber.txt").exitCode, 1);
    EXPECT_EQ(RunJkr("picture only-one-argument").exitCode, 2);
}

// The built map of a given name, in maps/ or in one of its grade folders; empty when none.
fs::path FindMap(const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GAME_DIR) / "maps"))
        if (entry.path().filename() == name) return entry.path();
    // An empty path does not exist, so the caller's fs::exists check reports the missing map.
    return {};
}

// Every shipped picture (at the top of assets/puzzles or in a grade folder): the build put it
// into maps/ under its name, the game's loader reads it, and filling the cells of the picture
// passes the solution check.
TEST(ShippedPuzzles, LoadAndTheirPictureSolvesThem) {
    const fs::path sources = fs::path(SOURCE_DIR) / "assets" / "puzzles";
    // Collects the puzzle numbers over the whole loop, so that a number shared by two pictures in
    // different folders is noticed.
    std::set<int> numbers;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".txt") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        // A new folder for each picture, so fresh.jkr cannot be left over from the one before.
        ScratchDir dir;
        const std::string name = RunJkr("picture --maps-name '" + entry.path().string() + "'").out;
        ASSERT_FALSE(name.empty());
        // The printed name ends with a line feed, which is cut off before the search. The
        // assertion above makes sure there is a character to cut.
        const fs::path map = FindMap(name.substr(0, name.size() - 1));
        ASSERT_TRUE(fs::exists(map)) << name;
        // The map is made again from its source and compared byte for byte, so a picture edited
        // without rebuilding maps/ is found.
        ASSERT_EQ(RunJkr("picture '" + entry.path().string() + "' fresh.jkr").exitCode, 0);
        EXPECT_EQ(testing::ReadBytes(map.string()), testing::ReadBytes("fresh.jkr"))
            << "maps/ is stale";

        Board board = LoadPuzzle(map.string());
        const std::vector<std::string> rows = PictureRows(entry.path());
        // Height is asserted before rows[0] is read, and both sizes before the loop indexes into
        // rows. Later rows need no width check, because the picture command above refuses ragged
        // pictures.
        ASSERT_EQ(board.GridHeight, static_cast<int>(rows.size()));
        ASSERT_EQ(board.GridWidth, static_cast<int>(rows[0].size()));
        // CheckSolution gives 0 for a solved grid and a positive number here. Without this line a
        // check that accepted everything would go unnoticed.
        EXPECT_GT(CheckSolution(board), 0) << "an empty grid must not pass";
        // The board counts columns and rows from 1 and the strings from 0, hence the - 1.
        // CellIndex takes the column first, while rows is indexed by row first.
        for (int r = 1; r <= board.GridHeight; ++r)
            for (int c = 1; c <= board.GridWidth; ++c)
                if (rows[r - 1][c - 1] == '#') board.Cells[CellIndex(c, r)] = csFilled;
        EXPECT_EQ(CheckSolution(board), 0);
        // std::stoi stops at the first character that is not a digit, so 002-a.txt and 2-b.txt
        // would both give 2 and collide. It throws when the name has no leading number.
        EXPECT_TRUE(numbers.insert(std::stoi(entry.path().filename().string())).second)
            << "number used twice";
    }
    // With an empty source folder the loop would check nothing and pass; this minimum prevents
    // that.
    EXPECT_GE(count, 11);
}

TEST(ShippedPuzzles, DefaultPuzzleIsFifteenByTwenty) {
    // Looked up directly in maps/ rather than with FindMap, so moving this puzzle into a grade
    // folder makes the test fail.
    const fs::path map = fs::path(GAME_DIR) / "maps" / "(15 X 20) - 1.jkr";
    ASSERT_TRUE(fs::exists(map));
    ScratchDir dir;
    const Board board = LoadPuzzle(map.string());
    EXPECT_EQ(board.GridWidth, 15);
    EXPECT_EQ(board.GridHeight, 20);
}

}  // namespace
}  // namespace nonogram
