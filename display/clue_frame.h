// The clue frame image: column clues above the grid, row clues to its left, the corner block,
// navy guide lines every five cells and the glowing frame around it all; and the placing of the
// frame and the grid image in the window.
#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>
#include <optional>

#include "display/canvas.h"
#include "display/image_control.h"
#include "model/screen_layout.h"

namespace nonogram {

// Rounds to the nearest integer; an exact half goes to the even neighbour.
int RoundHalfEven(double value);

// Size of the frame image for a board: 15 * (depth + cells) + 39 on each axis.
QSize ClueFrameSize(int gridWidth, int gridHeight, int topDepth, int leftDepth);

// Left of a frame image `frameWidth` wide, centred in the window less the button strip at its
// right.
int ClueFrameLeft(int windowWidth, int frameWidth);
int ClueFrameTop(int windowHeight, int frameHeight);

// The clue cell of column `column`, position `position` (position 1 nearest the grid).
Box ColumnClueCell(int topDepth, int leftDepth, int column, int position);
// The clue cell of row `row`, position `position`.
Box RowClueCell(int topDepth, int leftDepth, int row, int position);

// Clears the frame's surface to white over the control's current size.
void ClearClueFrame(ImageControl& frame);
void FillCornerBlock(ImageControl& frame, const QImage& tiles, int topDepth, int leftDepth);
// An empty clue, or a number outside 1..50 (for which the sheet has no glyph), gets a blank tile.
void DrawColumnClue(ImageControl& frame, const QImage& tiles, int topDepth, int leftDepth,
                    int column, int position, std::optional<int> clue);
void DrawRowClue(ImageControl& frame, const QImage& tiles, int topDepth, int leftDepth, int row,
                 int position, std::optional<int> clue);

// Sizes and places the frame and the grid image in a window of `window` size, then draws the
// eight frame pieces (the bottom row ending at `bottom`) and the guide lines.
void LayoutBoard(ImageControl& frame, QWidget& grid, QSize window, const QImage& tiles,
                 int gridWidth, int gridHeight, int topDepth, int leftDepth, int bottom);

}  // namespace nonogram
