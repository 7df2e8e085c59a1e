/*
 * Writes a Board as plain text to the caller's stream and leaves the board unchanged. PrintBoard
 * emits the dimensions and depths, passes both clue tables through PrintClueTable, then draws the
 * grid one text row per line.
 */
#include "tools/jkr/board_print.h"

#include <algorithm>

namespace jkr {

using namespace nonogram;

void PrintClueTable(std::ostream& out, std::string_view name, const ClueTable& table) {
    for (int line = 1; line <= kClueLines; ++line) {
        // Scans back from the last position, so zeros before the last non-zero entry are still
        // printed: 0 0 3 0 gives "0 0 3". An all-zero line ends at 0 and is skipped.
        int last = kCluePositions;
        while (last >= 1 && table[line][last] == 0) --last;
        if (last == 0) continue;
        out << name << ' ' << line << ':';
        for (int position = 1; position <= last; ++position) out << ' ' << table[line][position];
        out << '\n';
    }
}

namespace {

char CellChar(std::uint8_t state) {
    switch (state) {
        case csEmpty:
            return '.';
        case csFilled:
            return '#';
        case csCrossed:
            return 'x';
        default:
            return '?';
    }
}

}  // namespace

void PrintBoard(std::ostream& out, const Board& board) {
    out << "GridWidth " << board.GridWidth << '\n'
        << "GridHeight " << board.GridHeight << '\n'
        << "TopDepth " << board.TopDepth << '\n'
        << "LeftDepth " << board.LeftDepth << '\n';
    PrintClueTable(out, "ColumnClues", board.ColumnClues);
    PrintClueTable(out, "RowClues", board.RowClues);
    out << "Cells\n";
    // Never beyond the cells that exist, whatever the dimensions say.
    int width = std::clamp(board.GridWidth, 0, kMaxColumns);
    // A negative height becomes 0 and prints no rows, while the header above still shows the
    // stored number.
    int height = std::clamp(board.GridHeight, 0, kMaxRows);
    for (int row = 1; row <= height; ++row) {
        for (int column = 1; column <= width; ++column)
            out << CellChar(board.Cells[CellIndex(column, row)]);
        out << '\n';
    }
}

}  // namespace jkr
