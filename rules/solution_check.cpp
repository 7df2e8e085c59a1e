#include "rules/solution_check.h"

#include <algorithm>

namespace nonogram {
namespace {

void ClearRuns(ClueTable& table) {
    for (auto& line : table) line.fill(0);
}

// Counts the runs of one line of cells, fed from position 1's end outward, into `runs`.
class RunCounter {
public:
    explicit RunCounter(ClueTable::value_type& runs) : runs_(runs) {}

    void Feed(std::uint8_t state) {
        if (state != csFilled) {
            if (inRun_) ++pos_;
            inRun_ = false;
            return;
        }
        if (pos_ <= kCluePositions) ++runs_[pos_];
        inRun_ = true;
    }

private:
    ClueTable::value_type& runs_;
    int pos_ = 1;
    bool inRun_ = false;
};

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

    for (int column = 1; column <= width; ++column) {
        RunCounter counter(board.ColumnRuns[column]);
        for (int row = height; row >= 1; --row) counter.Feed(board.Cells[CellIndex(column, row)]);
    }
    for (int row = 1; row <= height; ++row) {
        RunCounter counter(board.RowRuns[row]);
        for (int column = width; column >= 1; --column) counter.Feed(board.Cells[CellIndex(column, row)]);
    }

    return CountMismatches(board.ColumnClues, board.ColumnRuns, width, topDepth) +
           CountMismatches(board.RowClues, board.RowRuns, height, leftDepth);
}

}  // namespace nonogram
