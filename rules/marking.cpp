/*
 * Turns mouse events on the grid into changes of the board's cells. GridPress sets the anchor in
 * the DragState, GridDrag moves the current cell and measures the spans, and GridRelease ends the
 * drag and writes the cells. That DragState alone links the three steps, so a release without an
 * earlier press does nothing. Columns and rows count from 1, and both pixel positions and the
 * written rectangle are clamped to the part of the grid that the cell tables can hold.
 */
#include "rules/marking.h"

#include <algorithm>
#include <cstdlib>

#include "model/screen_layout.h"

namespace nonogram {
namespace {

// The grid's columns and rows as far as the cell tables reach (a half-loaded board may hold
// anything from 0 upward).
int UsableColumns(const Board& board) { return std::clamp<int>(board.GridWidth, 0, kMaxColumns); }
int UsableRows(const Board& board) { return std::clamp<int>(board.GridHeight, 0, kMaxRows); }

bool HasGrid(const Board& board) { return UsableColumns(board) > 0 && UsableRows(board) > 0; }

bool InGrid(const Board& board, int column, int row) {
    return column >= 1 && column <= UsableColumns(board) && row >= 1 && row <= UsableRows(board);
}

// Pixel position to a line of cells from 1, clamped to 1..count (1 when count is 0).
int LineAt(int pixel, int count) { return std::clamp(CellLineAt(pixel), 1, std::max(count, 1)); }

// The anchor may lie on either side of the current cell, so the corners are sorted: anchor column
// 7 and last column 4 give 4 to 7.
Selection CurrentSelection(const DragState& drag) {
    return {std::min(drag.AnchorCol, drag.LastCol),
            std::max(drag.AnchorCol, drag.LastCol),
            std::min(drag.AnchorRow, drag.LastRow),
            std::max(drag.AnchorRow, drag.LastRow),
            drag.SpanCols,
            drag.SpanRows};
}

std::uint8_t& CellOf(Board& board, int column, int row) {
    return board.Cells[CellIndex(column, row)];
}

void ApplySingleCell(Board& board, MouseButton button, GridCell cell, ReleaseResult& result) {
    if (button == MouseButton::Middle || !InGrid(board, cell.Column, cell.Row)) return;
    std::uint8_t& state = CellOf(board, cell.Column, cell.Row);
    if (button == MouseButton::Left) {
        // The left button toggles filled and empty; a crossed cell counts as not filled and
        // becomes filled in one click.
        bool wasFilled = state == csFilled;
        state = wasFilled ? csEmpty : csFilled;
        result.Sound = wasFilled ? kSoundCross : kSoundClick;
    } else {
        bool wasCrossed = state == csCrossed;
        state = wasCrossed ? csEmpty : csCrossed;
        result.Sound = wasCrossed ? kSoundCross : kSoundBack;
    }
    result.Changes.push_back({cell.Column, cell.Row, state});
}

// The direction (+1, -1, or 0 for none) in which the rectangle extends from the anchor.
struct Direction {
    int Horizontal;
    int Vertical;
};

int Sign(int value) { return (value > 0) - (value < 0); }

// The spans come from the last GridDrag but the direction from the release, and the two can name
// different cells. An axis without a direction borrows the other's, so that its span still counts;
// both stay 0 just when the release is back on the anchor, and then no cell is written.
Direction TowardRelease(const DragState& drag, GridCell release) {
    int horizontal = Sign(release.Column - drag.AnchorCol);
    int vertical = Sign(release.Row - drag.AnchorRow);
    if (horizontal == 0) horizontal = vertical;  // down gives right, up gives left
    if (vertical == 0) vertical = horizontal;    // right gives down, left gives up
    return {horizontal, vertical};
}

void ApplyRectangle(Board& board, const DragState& drag, MouseButton button, GridCell release,
                    ReleaseResult& result) {
    if (button == MouseButton::Middle) return;
    const std::uint8_t newState = button == MouseButton::Left ? csFilled : csCrossed;
    const Direction direction = TowardRelease(drag, release);
    if (direction.Horizontal != 0) {
        // The span includes the anchor, hence the minus 1: anchor column 5, span 3 and direction
        // -1 give far column 3, so columns 3 to 5.
        const int farCol = drag.AnchorCol + direction.Horizontal * (drag.SpanCols - 1);
        const int farRow = drag.AnchorRow + direction.Vertical * (drag.SpanRows - 1);
        const int left = std::max(std::min(drag.AnchorCol, farCol), 1);
        // A direction other than the one the span was measured in can lead off the grid: anchor
        // column 2, span 4 and direction -1 give -1, cut to 1.
        const int right = std::min(std::max(drag.AnchorCol, farCol), UsableColumns(board));
        const int top = std::max(std::min(drag.AnchorRow, farRow), 1);
        const int bottom = std::min(std::max(drag.AnchorRow, farRow), UsableRows(board));
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                CellOf(board, column, row) = newState;
                result.Changes.push_back({column, row, newState});
            }
    }
    result.Sound = button == MouseButton::Left ? kSoundClick : kSoundBack;
}

}  // namespace

GridCell CellAt(const Board& board, int x, int y) {
    return {LineAt(x, UsableColumns(board)), LineAt(y, UsableRows(board))};
}

Selection GridPress(DragState& drag, const Board& board, int x, int y) {
    const GridCell cell = CellAt(board, x, y);
    drag.Dragging = true;
    drag.AnchorCol = drag.LastCol = cell.Column;
    drag.AnchorRow = drag.LastRow = cell.Row;
    drag.SpanCols = drag.SpanRows = 1;
    return CurrentSelection(drag);
}

std::optional<Selection> GridDrag(DragState& drag, const Board& board, int x, int y) {
    if (!drag.Dragging) return std::nullopt;
    const GridCell cell = CellAt(board, x, y);
    // Moves within one cell report nothing, which spares the caller a repaint.
    if (cell.Column == drag.LastCol && cell.Row == drag.LastRow) return std::nullopt;
    drag.LastCol = cell.Column;
    drag.LastRow = cell.Row;
    drag.SpanCols = std::abs(cell.Column - drag.AnchorCol) + 1;
    drag.SpanRows = std::abs(cell.Row - drag.AnchorRow) + 1;
    return CurrentSelection(drag);
}

ReleaseResult GridRelease(DragState& drag, Board& board, MouseButton button, int x, int y) {
    ReleaseResult result;
    if (!drag.Dragging) return result;
    // Cleared before the grid check, so that a drag on a board without a grid ends too.
    drag.Dragging = false;
    if (!HasGrid(board)) return result;
    const GridCell release = CellAt(board, x, y);
    if (drag.SpanCols == 1 && drag.SpanRows == 1)
        ApplySingleCell(board, button, release, result);
    else
        ApplyRectangle(board, drag, button, release, result);
    return result;
}

}  // namespace nonogram
