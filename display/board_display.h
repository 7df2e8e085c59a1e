// The board display: the loaders' BoardView over the main window's image controls, plus the
// drag feedback the grid's mouse handlers draw.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "display/board_viewport.h"
#include "display/clue_frame.h"
#include "display/grid_view.h"
#include "display/image_control.h"
#include "display/miniature.h"
#include "display/sprites.h"
#include "model/board.h"
#include "model/board_view.h"

namespace nonogram {

// The controls the board is drawn on, all owned by the main window.
struct BoardControls {
    QWidget* Window = nullptr;          // the main window: its size centres the board
    ImageControl* Frame = nullptr;      // the clue frame
    ImageControl* Grid = nullptr;       // the grid image
    ImageControl* Miniature = nullptr;  // one pixel per cell, hidden
    ImageControl* Preview = nullptr;    // the miniature four times enlarged
    ImageControl* Indicator = nullptr;  // the selection size
    QWidget* ExitButton = nullptr;      // the preview is centred between these two
    QWidget* AboutButton = nullptr;
};

class BoardDisplay : public BoardView {
  public:
    BoardDisplay(const Board& board, BoardControls controls)
        : board_(board),
          controls_(controls),
          viewport_(*controls.Window, *controls.Frame, *controls.Grid, *controls.Preview) {}

    void ClearGrid() override { nonogram::ClearGrid(*controls_.Grid); }
    void SizeGrid(GridAxis axis, std::int32_t cells) override;
    void ResetMiniature() override {
        nonogram::ResetMiniature(*controls_.Miniature, BlankCanvas(), board_.GridWidth,
                                 board_.GridHeight);
    }
    void RefreshPreview() override { preview_.Refresh(*controls_.Miniature, *controls_.Preview); }
    void PlacePreview() override {
        nonogram::PlacePreview(*controls_.Preview, board_.GridWidth, board_.GridHeight,
                               controls_.Window->width(), controls_.ExitButton->y(),
                               controls_.AboutButton->y());
    }
    void PaintAllTiles() override { nonogram::PaintAllTiles(*controls_.Grid, TileSheet(), board_); }
    void ClearClueFrame() override { nonogram::ClearClueFrame(*controls_.Frame); }
    void FillCornerBlock(std::int32_t topDepth, std::int32_t leftDepth) override {
        nonogram::FillCornerBlock(*controls_.Frame, TileSheet(), topDepth, leftDepth);
    }
    void DrawColumnClue(std::int32_t column, std::int32_t position,
                        std::optional<std::int32_t> clue) override {
        nonogram::DrawColumnClue(*controls_.Frame, TileSheet(), board_.TopDepth, board_.LeftDepth,
                                 column, position, clue);
    }
    void DrawRowClue(std::int32_t row, std::int32_t position,
                     std::optional<std::int32_t> clue) override {
        nonogram::DrawRowClue(*controls_.Frame, TileSheet(), board_.TopDepth, board_.LeftDepth, row,
                              position, clue);
    }
    // The layout's place, then the view when the board does not fit there (BoardViewport).
    void LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight, std::int32_t topDepth,
                     std::int32_t leftDepth, std::int32_t bottom) override;
    void DrawMajorLines() override { nonogram::DrawMajorLines(*controls_.Grid); }
    void ShowBoard() override {
        controls_.Grid->show();
        controls_.Frame->show();
    }
    void PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) override {
        nonogram::PaintCellTile(*controls_.Grid, TileSheet(), column, row, state);
    }
    void SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) override {
        preview_.SetMiniPixel(*controls_.Miniature, column, row, state);
    }

    // Drag feedback.
    void DrawGridLines() {
        nonogram::DrawGridLines(*controls_.Grid, board_.GridWidth, board_.GridHeight);
    }
    void OutlineCells(int leftCol, int topRow, int rightCol, int bottomRow) {
        nonogram::OutlineCells(*controls_.Grid, leftCol, topRow, rightCol, bottomRow);
    }
    void ShowSelectionSize(int columns, int rows) {
        nonogram::ShowSelectionSize(*controls_.Indicator, BlankCanvas(), columns, rows);
    }
    void BlankIndicator() { nonogram::BlankIndicator(*controls_.Indicator, BlankCanvas()); }

    // Where the board lies on screen, and its scrolling where it does not fit.
    BoardViewport& Viewport() { return viewport_; }
    const BoardViewport& Viewport() const { return viewport_; }

  private:
    const Board& board_;
    BoardControls controls_;
    PreviewRefresher preview_;
    BoardViewport viewport_;
};

}  // namespace nonogram
