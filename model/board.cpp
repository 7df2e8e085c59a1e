/*
 * Resets the Board field by field, since assigning a fresh Board would also wipe TopDepth,
 * LeftDepth and SourceKind.
 */
#include "model/board.h"

namespace nonogram {

void ClearBoard(Board& board) {
    board.GridWidth = 0;
    board.GridHeight = 0;
    board.Cells.fill(csEmpty);
    for (ClueTable* table :
         {&board.ColumnClues, &board.RowClues, &board.ColumnRuns, &board.RowRuns}) {
        *table = ClueTable{};
    }
}

}  // namespace nonogram
