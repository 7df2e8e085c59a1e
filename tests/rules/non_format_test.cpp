/*
 * Checks the reading and writing of puzzles in the text form that ParseNon takes and FormatNon
 * gives back, using stored puzzle files and short texts built in place. Two separate sets of
 * limits are tested: ParseNon refuses sizes above 200 by 200, while WhyNotOnBoard and
 * CheckFitsBoard apply the smaller limits of the game's board to clues that have already been
 * read. So a puzzle may parse and still not fit the board. Refusals by exception arrive as
 * NonFormatError, and several tests compare its exact message.
 */
#include "rules/non_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nonogram {
namespace {

// Binary mode hands the parser the file's bytes with line ends untouched. A file that cannot be
// opened gives an empty string, not an error here.
std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(SOURCE_DIR) + "/tests/data/webpbn/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NonFormatTest, ReadsARealPuzzleWithItsAttributionAndGoal) {
    const NonPuzzle puzzle = ParseNon(ReadData("1.non"));
    EXPECT_EQ(puzzle.Title, "Dancer");
    EXPECT_EQ(puzzle.By, "Jan Wolter");
    EXPECT_EQ(puzzle.Copyright, "© 2004 Jan Wolter");
    EXPECT_EQ(puzzle.License, "CC-BY-3.0");
    EXPECT_EQ(puzzle.Clues.Width, 5);
    EXPECT_EQ(puzzle.Clues.Height, 10);
    EXPECT_EQ(puzzle.Clues.Rows[1], (LineClue{2, 1}));
    EXPECT_EQ(puzzle.Clues.Columns[1], (LineClue{2, 1, 3}));
    // Must be an ASSERT, since the lines below dereference the goal.
    ASSERT_TRUE(puzzle.Goal.has_value());
    // The goal is the picture of the clues, and the solver finds exactly it.
    EXPECT_EQ(CluesOfGrid(*puzzle.Goal).Rows, puzzle.Clues.Rows);
    EXPECT_EQ(CluesOfGrid(*puzzle.Goal).Columns, puzzle.Clues.Columns);
    const SolveResult result = Solve(puzzle.Clues);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0], *puzzle.Goal);
}

TEST(NonFormatTest, FormatThenParseGivesTheSamePuzzle) {
    for (const char* name : {"1.non", "21.non", "26167.non"}) {
        const NonPuzzle puzzle = ParseNon(ReadData(name));
        // Compares the parsed fields rather than the texts, so FormatNon need not reproduce the
        // file byte for byte.
        const NonPuzzle back = ParseNon(FormatNon(puzzle));
        EXPECT_EQ(back.Title, puzzle.Title) << name;
        EXPECT_EQ(back.By, puzzle.By) << name;
        EXPECT_EQ(back.Copyright, puzzle.Copyright) << name;
        EXPECT_EQ(back.License, puzzle.License) << name;
        EXPECT_EQ(back.Clues.Rows, puzzle.Clues.Rows) << name;
        EXPECT_EQ(back.Clues.Columns, puzzle.Clues.Columns) << name;
        EXPECT_EQ(back.Goal, puzzle.Goal) << name;
    }
}

TEST(NonFormatTest, EmptyLinesAndZeroMeanNoRunsAndUnknownLinesAreIgnored) {
    // With height 2, the blank line after "rows" counts as the first row and "1, 1" as the second.
    // With width 3, the columns are "0", a blank line and "2", so "something else" comes after the
    // last clue and is read as an unknown line.
    const NonPuzzle puzzle = ParseNon(
        "catalogue \"x\"\r\nwidth 3\r\nheight 2\r\nfoo bar\r\nrows\r\n\r\n1, 1\r\n"
        "columns\r\n0\r\n\r\n2\r\nsomething else\r\n");
    EXPECT_EQ(puzzle.Clues.Rows, (std::vector<LineClue>{{}, {1, 1}}));
    EXPECT_EQ(puzzle.Clues.Columns, (std::vector<LineClue>{{}, {}, {2}}));
    EXPECT_FALSE(puzzle.Goal.has_value());
    // A byte order mark before the first key.
    const NonPuzzle marked = ParseNon("\xEF\xBB\xBFwidth 1\nheight 1\nrows\n1\ncolumns\n1\n");
    EXPECT_EQ(marked.Clues.Rows, (std::vector<LineClue>{{1}}));
}

TEST(NonFormatTest, RefusesBrokenText) {
    // The goal "101" has three cells where a 2 x 1 grid has two. The last two texts are complete
    // puzzles up to their final line.
    const char* const cases[] = {
        "rows\n1\nwidth 1\nheight 1\ncolumns\n1\n",    // rows before height
        "width 1\nheight 1\nrows\n1\n",                // no columns
        "width 1\nheight 2\nrows\n1\n",                // too few row lines
        "width 1\nheight 1\nrows\n1;1\ncolumns\n1\n",  // not a number
        "width x\nheight 1\nrows\n1\ncolumns\n1\n",
        "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal \"101\"\n",  // goal of the wrong size
        "width 1\nheight 1\nrows\n1\ncolumns\n1\nwidth 3\n",  // a size changed after its lines
        "width 1\nheight 1\nrows\n1\ncolumns\n1\nheight 2\n",
    };
    for (const char* text : cases) EXPECT_THROW(ParseNon(text), NonFormatError) << text;
}

TEST(NonFormatTest, ReadsPuzzlesUpTo200By200WithAnyNumberOfRunsALine) {
    // A row of 100 runs across 200 columns, and 200 rows.
    std::string text = "width 200\nheight 200\nrows\n1";
    // Adds 99 runs to the first: 100 filled cells and 99 gaps need 199 of the 200 columns.
    for (int k = 1; k < 100; ++k) text += ",1";
    text += "\n";
    for (int r = 1; r < 200; ++r) text += "0\n";
    text += "columns\n";
    // Even columns hold one cell each, 100 in all, matching the 100 cells of the first row.
    for (int c = 0; c < 200; ++c) text += c % 2 ? "0\n" : "1\n";
    const NonPuzzle puzzle = ParseNon(text);
    EXPECT_EQ(puzzle.Clues.Width, 200);
    EXPECT_EQ(puzzle.Clues.Height, 200);
    EXPECT_EQ(puzzle.Clues.Rows[0], LineClue(100, 1));
    // The height of 200 and the 100 runs break the board's limits too, but the width is what gets
    // reported.
    EXPECT_EQ(WhyNotOnBoard(puzzle.Clues), "width 200 is more than the game's 50 columns");

    // Neither text goes on to its clue lines, so these messages show that the size is refused
    // before the missing lines are.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"width 201\nheight 1\n", "width 201 is more than 200 columns"},
        {"width 1\nheight 2000000000\nrows\n", "height 2000000000 is more than 200 rows"},
    };
    for (const auto& [bad, message] : refused) {
        // EXPECT_THROW would not check the message; ADD_FAILURE is reached only when nothing was
        // thrown.
        try {
            ParseNon(bad);
            ADD_FAILURE() << message;
        } catch (const NonFormatError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(NonFormatTest, RefusesWhatTheBoardCannotHold) {
    const auto clues = [](int width, int height, LineClue row) {
        // The columns come before the rows in Clues. Height must be at least 1, because the given
        // row is stored at index 0.
        Clues c{width, height, std::vector<LineClue>(static_cast<std::size_t>(width)),
                std::vector<LineClue>(static_cast<std::size_t>(height))};
        c.Rows[0] = std::move(row);
        return c;
    };
    // Exactly at the limits: 50 columns, 49 rows and 12 numbers in a row.
    EXPECT_NO_THROW(CheckFitsBoard(clues(50, 49, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})));
    EXPECT_NO_THROW(CheckFitsBoard(clues(50, 1, {50})));
    // An empty string means that the clues fit.
    EXPECT_EQ(WhyNotOnBoard(clues(50, 49, {50})), "");
    // Messages count lines from 1, so Rows[0] is "row 1" and Columns[2] is "column 3". The 13 ones
    // need only 25 of the 40 cells, so it is their count that is refused.
    const std::vector<std::pair<Clues, std::string>> refused = {
        {clues(51, 1, {}), "width 51 is more than the game's 50 columns"},
        {clues(1, 50, {}), "height 50 is more than the game's 49 rows"},
        {clues(40, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
         "row 1 has 13 numbers, more than the game's 12"},
        {clues(50, 1, {51}), "row 1 has the number 51, more than 50"},
        {[&] {
             Clues c = clues(3, 1, {});
             c.Columns[2] = LineClue(13, 1);
             return c;
         }(),
         "column 3 has 13 numbers, more than the game's 12"},
    };
    for (const auto& [c, message] : refused) {
        // Both functions must give the same words, one as its result and the other in its
        // exception.
        EXPECT_EQ(WhyNotOnBoard(c), message);
        try {
            CheckFitsBoard(c);
            ADD_FAILURE() << message;
        } catch (const NonFormatError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

}  // namespace
}  // namespace nonogram
