// The solution check: measures the runs of filled cells of every column and row into the
// Board's run tables and counts the positions where they differ from the clues.
#pragma once

#include "model/board.h"

namespace nonogram {

// Clears ColumnRuns and RowRuns, fills them with the runs of the current grid (columns from the
// bottom, rows from the right) and returns the number of positions, up to TopDepth for columns and
// LeftDepth for rows, whose run differs from its clue. 0 means solved.
//
// Only csFilled cells make up runs; every other value separates them. Runs past the twelfth of a
// line are dropped. Dimensions and depths beyond the tables (a half-failed load) are limited to
// what the tables hold.
int CheckSolution(Board& board);

}  // namespace nonogram
