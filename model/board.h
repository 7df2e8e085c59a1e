// The Board: the one in-memory record of the game.
#pragma once

#include <array>
#include <cstdint>

namespace nonogram {

// Cell states. Outside the saved-game reader only these three are stored.
enum TCellState : std::uint8_t { csEmpty = 0, csFilled = 1, csCrossed = 2 };

// Which kind of file the current board came from.
enum TSourceKind : std::int32_t { skNone = 0, skPuzzle = 1, skSavedGame = 2 };

inline constexpr int kMaxColumns = 50;     // GridWidth 1..50
inline constexpr int kMaxRows = 49;        // GridHeight 1..49
inline constexpr int kClueLines = 50;      // lines of each clue and run table
inline constexpr int kCluePositions = 12;  // positions of one clue line
inline constexpr int kFirstCellIndex = 100;
inline constexpr int kLastCellIndex = 5000;

// One table of 50 lines of 12 positions; both counted from 1 (index 0 unused).
using ClueTable = std::array<std::array<std::int32_t, kCluePositions + 1>, kClueLines + 1>;

struct Board {
    // Cells[1..5000], addressed by CellIndex; Cells[0] is unused.
    std::array<std::uint8_t, kLastCellIndex + 1> Cells{};
    std::int32_t GridWidth = 0;
    std::int32_t GridHeight = 0;
    std::int32_t TopDepth = 0;
    std::int32_t LeftDepth = 0;
    ClueTable ColumnClues{};
    ClueTable RowClues{};
    ClueTable ColumnRuns{};
    ClueTable RowRuns{};
    TSourceKind SourceKind = skNone;
};

// Cells are numbered column + 100 * row.
inline constexpr int kCellIndexStride = 100;

// Index of the cell in grid column `column` and grid row `row`, both from 1.
constexpr std::int32_t CellIndex(std::int32_t column, std::int32_t row) {
    return column + kCellIndexStride * row;
}
// The grid column and grid row of a cell index.
constexpr std::int32_t CellColumn(std::int32_t index) { return index % kCellIndexStride; }
constexpr std::int32_t CellRow(std::int32_t index) { return index / kCellIndexStride; }

// Empties the Board: dimensions 0, every cell csEmpty, all four tables 0.
// TopDepth, LeftDepth and SourceKind keep their values.
void ClearBoard(Board& board);

}  // namespace nonogram
