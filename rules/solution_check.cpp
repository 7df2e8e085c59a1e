#include "rules/solution_check.h"

#include <algorithm>

#include "rules/line_runs.h"

namespace nonogram {
namespace {

void ClearRuns(ClueTable& table) {
    for (auto& line : table) line.fill(0);
}

// Writes the runs of one line, fed from position 1's end outward, into `runs`; runs past the
// last position are dropped.
template <typename IsFilled>
void MeasureRuns(ClueTable::value_type& runs, int length, IsFilled&& filled) {
    int pos = 1;
    ForEachRun(length, filled, [&](int, int size) {
        if (pos <= kCluePositions) runs[pos] = size;
        ++pos;
    });
}

int CountMismatches(const ClueTable& clues, const ClueTable& runs, int lines, int depth) {
    int mismatches = 0;
    for (int line = 1; line <= lines; ++line)
        for (int pos = 1; pos <= depth; ++pos)
            if (clues[line][pos] != runs[line][pos]) ++mismatches;
    return mismatches;
}

}  // namespace

int CheckSolution(Board& board) {
    ClearRuns(board.ColumnRuns);
    ClearRuns(board.RowRuns);

    const int width = std::clamp<int>(board.GridWidth, 0, kMaxColumns);
    const int height = std::clamp<int>(board.GridHeight, 0, kMaxRows);
    const int topDepth = std::clamp<int>(board.TopDepth, 0, kCluePositions);
    const int leftDepth = std::clamp<int>(board.LeftDepth, 0, kCluePositions);

    // Only csFilled cells make up runs; columns are read from the bottom, rows from the right.
    for (int column = 1; column <= width; ++column) {
        MeasureRuns(board.ColumnRuns[column], height,
                    [&](int i) { return board.Cells[CellIndex(column, height - i)] == csFilled; });
    }
    for (int row = 1; row <= height; ++row) {
        MeasureRuns(board.RowRuns[row], width,
                    [&](int i) { return board.Cells[CellIndex(width - i, row)] == csFilled; });
    }

    return CountMismatches(board.ColumnClues, board.ColumnRuns, width, topDepth) +
           CountMismatches(board.RowClues, board.RowRuns, height, leftDepth);
}

}  // namespace nonogram
