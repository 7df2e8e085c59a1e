/*
 * Checks the conversions between clues, puzzle text and a loaded board. Clues list a line's runs
 * in reading order, while the text and the board store them from the grid outwards, so each
 * direction has to reverse them. The round trip joins both conversions through a real file; the
 * other tests fix the text and the board positions separately.
 */
#include "rules/board_clues.h"

#include <gtest/gtest.h>

#include "model/board_view.h"
#include "model/puzzle_loader.h"
#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

Clues LoadClues(const std::string& fileName) {
    Board board;
    BoardView view;
    LoadPuzzle(fileName, board, view);
    return CluesFromBoard(board);
}

TEST(BoardCluesTest, PuzzleTextPutsTheNearestNumberFirst) {
    const Clues clues{2, 4, {{2, 1}, {2}}, {{1}, {2}, {1}, {1}}};
    // Width and height come first, then the longest column clue (2) and the longest row clue (1).
    // Column {2, 1} is written as 1, 2, and "h" stands between lines but not after the last.
    const std::vector<std::string> expected = {"2", "4", "2", "1",        "gorizontal", "1",
                                               "2", "h", "2", "vertical", "1",          "h",
                                               "2", "h", "1", "h",        "1",          "end"};
    EXPECT_EQ(PuzzleLines(clues), expected);
}

TEST(BoardCluesTest, WrittenPuzzleLoadsBackToTheSameClues) {
    testing::ScratchDir dir;
    const std::vector<Clues> cases = {
        {2, 4, {{2, 1}, {2}}, {{1}, {2}, {1}, {1}}},
        {3,
         2,
         {{},
          {
              1,
          },
          {2}},
         {{2}, {}}},  // a column and a row without runs
        {5, 1, {{1}, {}, {1}, {}, {1}}, {{1, 1, 1}}},
    };
    for (const Clues& clues : cases) {
        WritePuzzleFile(clues, "p.jkr");
        const Clues back = LoadClues("p.jkr");
        EXPECT_EQ(back.Width, clues.Width);
        EXPECT_EQ(back.Height, clues.Height);
        EXPECT_EQ(back.Columns, clues.Columns);
        EXPECT_EQ(back.Rows, clues.Rows);
    }
}

TEST(BoardCluesTest, CluesFromBoardReadsPositionsUpToTheDepthAndTheFirstZero) {
    Board board;
    board.GridWidth = 1;
    board.GridHeight = 2;
    board.TopDepth = 2;
    board.LeftDepth = 1;
    board.ColumnClues[1][1] = 1;  // lowest run
    board.ColumnClues[1][2] = 3;
    board.ColumnClues[1][3] = 7;  // beyond the depth
    board.RowClues[1][1] = 0;
    board.RowClues[1][2] = 4;  // behind a 0 and beyond the depth
    board.RowClues[2][1] = 1;
    const Clues clues = CluesFromBoard(board);
    // Positions 1 and 2 hold 1 and 3, which reverse to {3, 1}. Row 1 starts with 0 and so has no
    // runs.
    EXPECT_EQ(clues.Columns, (std::vector<LineClue>{{3, 1}}));
    EXPECT_EQ(clues.Rows, (std::vector<LineClue>{{}, {1}}));
}

TEST(BoardCluesTest, ANumberBehindAZeroWithinTheDepthMakesTheLineUnmatchable) {
    Board board;
    board.GridWidth = 3;
    board.GridHeight = 2;
    board.TopDepth = 2;
    board.LeftDepth = 2;
    board.ColumnClues[2][2] = 1;  // position 1 is 0: the check can never match position 2
    board.RowClues[1][1] = 2;
    const Clues clues = CluesFromBoard(board);
    // Column 2 has 0 and then 1 within the depth. It becomes a single run of 3, the height of 2
    // plus one, which no filling can satisfy, so Solve reports NoSolution.
    EXPECT_EQ(clues.Columns, (std::vector<LineClue>{{}, {3}, {}}));  // longer than the column
    EXPECT_EQ(clues.Rows, (std::vector<LineClue>{{2}, {}}));
    EXPECT_EQ(Solve(clues).Verdict, Verdict::NoSolution);
}

}  // namespace
}  // namespace nonogram
