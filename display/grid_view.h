// The grid image: a tile per cell, the teal cell lines and navy guide lines, the red selection
// frame of a drag; and the selection-size indicator under the play area.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

#include "display/canvas.h"
#include "display/image_control.h"
#include "model/board.h"

namespace nonogram {

// The 15 x 15 place of cell (column, row), both from 1.
Box CellPlace(int column, int row);

// Fills the grid's surface with white over the control's current size.
void ClearGrid(ImageControl& grid);
// Copies the tile of `state` 1:1 to the cell; a value other than the three states shows empty.
void PaintCellTile(ImageControl& grid, const QImage& tiles, int column, int row,
                   std::uint8_t state);
// Paints the tile of every cell index 100..5000 in its state.
void PaintAllTiles(ImageControl& grid, const QImage& tiles, const Board& board);
// Teal lines every 15 pixels up to the grid's size, then navy lines every 75 pixels.
void DrawGridLines(ImageControl& grid, int gridWidth, int gridHeight);
// The navy lines alone.
void DrawMajorLines(ImageControl& grid);
// The red outline around the block of cells from (leftCol, topRow) to (rightCol, bottomRow).
void OutlineCells(ImageControl& grid, int leftCol, int topRow, int rightCol, int bottomRow);

// The indicator's text, "3 X 2" for three columns and two rows, and its font.
QString SelectionSizeText(int columns, int rows);
QFont IndicatorFont();
// Gives the indicator a fresh copy of `blank` and draws the text centred on its top line.
void ShowSelectionSize(ImageControl& indicator, const QImage& blank, int columns, int rows);
// Gives the indicator a fresh copy of `blank`: all black.
void BlankIndicator(ImageControl& indicator, const QImage& blank);

}  // namespace nonogram
