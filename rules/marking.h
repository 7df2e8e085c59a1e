// Cell marking: how presses, drags and releases of the mouse on the grid change the cells.
// Plain logic over the Board and one DragState; the grid image's mouse handlers call it and
// repaint what it reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/game_files.h"

namespace nonogram {

// The drag state of the grid, one per main window, all zero at start.
struct DragState {
    bool Dragging = false;
    int AnchorCol = 0;
    int AnchorRow = 0;
    int LastCol = 0;
    int LastRow = 0;
    int SpanCols = 0;
    int SpanRows = 0;
};

// One cell written by a release, with its new state.
struct CellChange {
    int Column = 0;
    int Row = 0;
    std::uint8_t State = csEmpty;

    friend bool operator==(const CellChange&, const CellChange&) = default;
};

enum class MouseButton { Left, Right, Middle };

// The block of cells between the anchor and the current cell, both included, and its size.
struct Selection {
    int LeftCol = 0;
    int RightCol = 0;
    int TopRow = 0;
    int BottomRow = 0;
    int SpanCols = 0;
    int SpanRows = 0;

    friend bool operator==(const Selection&, const Selection&) = default;
};

// What a release did: the written cells in order (row by row from the top, left to right) and
// the sound to play (kSoundClick, kSoundCross or kSoundBack), empty for none.
struct ReleaseResult {
    std::vector<CellChange> Changes;
    std::string Sound;
};

// The cell under pixel (x, y) of the grid image, pitch 15 pixels. The position is clamped to the
// grid, so the image's right and bottom border lines and positions outside the image name the
// nearest grid cell; on a board without a grid (a dimension of 0) the cell is (1, 1).
struct GridCell {
    int Column = 0;
    int Row = 0;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};
GridCell CellAt(const Board& board, int x, int y);

// A press of any button on the grid: starts a drag at the cell under (x, y) and returns the
// one-cell selection of the anchor.
Selection GridPress(DragState& drag, const Board& board, int x, int y);

// The pointer moved over the grid. Returns the new selection when the pointer entered another
// cell during a drag, and nothing otherwise.
std::optional<Selection> GridDrag(DragState& drag, const Board& board, int x, int y);

// A button was released over the grid: applies the single-cell rule (a one-cell selection) or
// the rectangle rule, ends the drag. Nothing happens when no drag is under way. Only cells of
// the current grid are ever written; on a board without a grid nothing is written or played.
ReleaseResult GridRelease(DragState& drag, Board& board, MouseButton button, int x, int y);

}  // namespace nonogram
