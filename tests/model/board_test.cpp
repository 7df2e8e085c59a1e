/*
 * Pins how a column and a row pack into one cell index, and which Board fields ClearBoard resets
 * and which it keeps.
 */
#include "model/board.h"

#include <gtest/gtest.h>

namespace nonogram {
namespace {

TEST(Board, CellIndexPutsColumnInTheLowDigits) {
    // The row counts in hundreds: column 7, row 3 gives 3 * 100 + 7 = 307.
    EXPECT_EQ(CellIndex(1, 1), 101);
    EXPECT_EQ(CellIndex(50, 49), 4950);
    EXPECT_EQ(CellIndex(7, 3), 307);
}

TEST(Board, ClearBoardEmptiesAllButDepthsAndSource) {
    Board board;
    // Non-zero sizes and clues go in first, so a reset that ClearBoard skips shows up below.
    board.GridWidth = 5;
    board.GridHeight = 6;
    board.TopDepth = 3;
    board.LeftDepth = 4;
    board.SourceKind = skSavedGame;
    board.Cells.fill(csCrossed);
    board.ColumnClues[50][12] = 7;
    board.RowClues[1][1] = 7;
    board.ColumnRuns[3][5] = 7;
    board.RowRuns[50][1] = 7;

    ClearBoard(board);

    EXPECT_EQ(board.GridWidth, 0);
    EXPECT_EQ(board.GridHeight, 0);
    EXPECT_EQ(board.TopDepth, 3);
    EXPECT_EQ(board.LeftDepth, 4);
    EXPECT_EQ(board.SourceKind, skSavedGame);
    for (int i = 1; i <= kLastCellIndex; ++i) ASSERT_EQ(board.Cells[i], csEmpty) << i;
    for (const ClueTable* table :
         {&board.ColumnClues, &board.RowClues, &board.ColumnRuns, &board.RowRuns})
        for (const auto& line : *table)
            for (auto value : line) ASSERT_EQ(value, 0);
}

}  // namespace
}  // namespace nonogram
