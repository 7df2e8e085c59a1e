#include "rules/non_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace nonogram {
namespace {

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(SOURCE_DIR) + "/tests/data/webpbn/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NonFormatTest, ReadsARealPuzzleWithItsAttributionAndGoal) {
    const NonPuzzle puzzle = ParseNon(ReadData("1.non"));
    EXPECT_EQ(puzzle.title, "Dancer");
    EXPECT_EQ(puzzle.by, "Jan Wolter");
    EXPECT_EQ(puzzle.copyright, "© 2004 Jan Wolter");
    EXPECT_EQ(puzzle.license, "CC-BY-3.0");
    EXPECT_EQ(puzzle.clues.width, 5);
    EXPECT_EQ(puzzle.clues.height, 10);
    EXPECT_EQ(puzzle.clues.rows[1], (LineClue{2, 1}));
    EXPECT_EQ(puzzle.clues.columns[1], (LineClue{2, 1, 3}));
    ASSERT_TRUE(puzzle.goal.has_value());
    // The goal is the picture of the clues, and the solver finds exactly it.
    EXPECT_EQ(CluesOfGrid(*puzzle.goal).rows, puzzle.clues.rows);
    EXPECT_EQ(CluesOfGrid(*puzzle.goal).columns, puzzle.clues.columns);
    const SolveResult result = Solve(puzzle.clues);
    ASSERT_EQ(result.solutions.size(), 1u);
    EXPECT_EQ(result.solutions[0], *puzzle.goal);
}

TEST(NonFormatTest, FormatThenParseGivesTheSamePuzzle) {
    for (const char* name : {"1.non", "21.non", "26167.non"}) {
        const NonPuzzle puzzle = ParseNon(ReadData(name));
        const NonPuzzle back = ParseNon(FormatNon(puzzle));
        EXPECT_EQ(back.title, puzzle.title) << name;
        EXPECT_EQ(back.by, puzzle.by) << name;
        EXPECT_EQ(back.copyright, puzzle.copyright) << name;
        EXPECT_EQ(back.license, puzzle.license) << name;
        EXPECT_EQ(back.clues.rows, puzzle.clues.rows) << name;
        EXPECT_EQ(back.clues.columns, puzzle.clues.columns) << name;
        EXPECT_EQ(back.goal, puzzle.goal) << name;
    }
}

TEST(NonFormatTest, EmptyLinesAndZeroMeanNoRunsAndUnknownLinesAreIgnored) {
    const NonPuzzle puzzle = ParseNon("catalogue \"x\"\r\nwidth 3\r\nheight 2\r\nfoo bar\r\nrows\r\n\r\n1, 1\r\n"
                                      "columns\r\n0\r\n\r\n2\r\nsomething else\r\n");
    EXPECT_EQ(puzzle.clues.rows, (std::vector<LineClue>{{}, {1, 1}}));
    EXPECT_EQ(puzzle.clues.columns, (std::vector<LineClue>{{}, {}, {2}}));
    EXPECT_FALSE(puzzle.goal.has_value());
}

TEST(NonFormatTest, RefusesBrokenText) {
    const char* const cases[] = {
        "rows\n1\nwidth 1\nheight 1\ncolumns\n1\n",     // rows before height
        "width 1\nheight 1\nrows\n1\n",                 // no columns
        "width 1\nheight 2\nrows\n1\n",                 // too few row lines
        "width 1\nheight 1\nrows\n1;1\ncolumns\n1\n",   // not a number
        "width x\nheight 1\nrows\n1\ncolumns\n1\n",
        "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal \"101\"\n",  // goal of the wrong size
        "width 1\nheight 1\nrows\n1\ncolumns\n1\nwidth 3\n",       // a size changed after its lines
        "width 1\nheight 1\nrows\n1\ncolumns\n1\nheight 2\n",
    };
    for (const char* text : cases) EXPECT_THROW(ParseNon(text), NonFormatError) << text;
}

TEST(NonFormatTest, RefusesWhatTheBoardCannotHold) {
    const auto clues = [](int width, int height, LineClue row) {
        Clues c{width, height, std::vector<LineClue>(static_cast<std::size_t>(width)),
                std::vector<LineClue>(static_cast<std::size_t>(height))};
        c.rows[0] = std::move(row);
        return c;
    };
    EXPECT_NO_THROW(CheckFitsBoard(clues(50, 49, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})));
    EXPECT_NO_THROW(CheckFitsBoard(clues(50, 1, {50})));
    const std::vector<std::pair<Clues, std::string>> refused = {
        {clues(51, 1, {}), "width 51 is more than the game's 50 columns"},
        {clues(1, 50, {}), "height 50 is more than the game's 49 rows"},
        {clues(40, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), "row 1 has 13 numbers, more than the game's 12"},
        {clues(50, 1, {51}), "row 1 has the number 51, more than 50"},
    };
    for (const auto& [c, message] : refused) {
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
