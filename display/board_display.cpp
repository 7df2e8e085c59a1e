#include "display/board_display.h"

#include "display/clue_frame.h"
#include "display/grid_view.h"
#include "display/miniature.h"
#include "display/sprites.h"

namespace nonogram {

BoardDisplay::BoardDisplay(const Board& board, BoardControls controls)
    : board_(board), controls_(controls) {}

void BoardDisplay::ClearGrid() { nonogram::ClearGrid(*controls_.Grid); }

void BoardDisplay::SizeGrid(GridAxis axis, std::int32_t cells) {
    ImageControl& grid = *controls_.Grid;
    const int pixels = kCellPitch * cells + 1;
    if (axis == GridAxis::Width) {
        grid.resize(pixels, grid.height());
    } else {
        grid.resize(grid.width(), pixels);
    }
    // The grid image starts at 800 x 600, less than the 736 pixel rows of a 49-row grid: its
    // surface must still cover every cell.
    grid.ExtendSurfaceToControl();
}

void BoardDisplay::ResetMiniature() {
    nonogram::ResetMiniature(*controls_.Miniature, BlankCanvas(), board_.GridWidth,
                             board_.GridHeight);
}

void BoardDisplay::RefreshPreview() { preview_.Refresh(*controls_.Miniature, *controls_.Preview); }

void BoardDisplay::PlacePreview() {
    nonogram::PlacePreview(*controls_.Preview, board_.GridWidth, board_.GridHeight,
                           controls_.Window->width(), controls_.ExitButton->y(),
                           controls_.AboutButton->y());
}

void BoardDisplay::PaintAllTiles() {
    nonogram::PaintAllTiles(*controls_.Grid, TileSheet(), board_);
}

void BoardDisplay::ClearClueFrame() { nonogram::ClearClueFrame(*controls_.Frame); }

void BoardDisplay::FillCornerBlock(std::int32_t topDepth, std::int32_t leftDepth) {
    nonogram::FillCornerBlock(*controls_.Frame, TileSheet(), topDepth, leftDepth);
}

void BoardDisplay::DrawColumnClue(std::int32_t column, std::int32_t position,
                                  std::optional<std::int32_t> clue) {
    nonogram::DrawColumnClue(*controls_.Frame, TileSheet(), board_.TopDepth, board_.LeftDepth,
                             column, position, clue);
}

void BoardDisplay::DrawRowClue(std::int32_t row, std::int32_t position,
                               std::optional<std::int32_t> clue) {
    nonogram::DrawRowClue(*controls_.Frame, TileSheet(), board_.TopDepth, board_.LeftDepth, row,
                          position, clue);
}

void BoardDisplay::LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight,
                               std::int32_t topDepth, std::int32_t leftDepth, std::int32_t bottom) {
    nonogram::LayoutBoard(*controls_.Frame, *controls_.Grid, controls_.Window->size(), TileSheet(),
                          gridWidth, gridHeight, topDepth, leftDepth, bottom);
}

void BoardDisplay::DrawMajorLines() { nonogram::DrawMajorLines(*controls_.Grid); }

void BoardDisplay::ShowBoard() {
    controls_.Grid->show();
    controls_.Frame->show();
}

void BoardDisplay::PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) {
    nonogram::PaintCellTile(*controls_.Grid, TileSheet(), column, row, state);
}

void BoardDisplay::SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) {
    preview_.SetMiniPixel(*controls_.Miniature, column, row, state);
}

void BoardDisplay::DrawGridLines() {
    nonogram::DrawGridLines(*controls_.Grid, board_.GridWidth, board_.GridHeight);
}

void BoardDisplay::OutlineCells(int leftCol, int topRow, int rightCol, int bottomRow) {
    nonogram::OutlineCells(*controls_.Grid, leftCol, topRow, rightCol, bottomRow);
}

void BoardDisplay::ShowSelectionSize(int columns, int rows) {
    nonogram::ShowSelectionSize(*controls_.Indicator, BlankCanvas(), columns, rows);
}

void BoardDisplay::BlankIndicator() {
    nonogram::BlankIndicator(*controls_.Indicator, BlankCanvas());
}

}  // namespace nonogram
