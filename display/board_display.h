// The board display: the loaders' BoardView over the main window's image controls, plus the
// drag feedback the grid's mouse handlers draw.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "display/image_control.h"
#include "display/miniature.h"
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
    BoardDisplay(const Board& board, BoardControls controls);

    void ClearGrid() override;
    void SizeGrid(GridAxis axis, std::int32_t cells) override;
    void ResetMiniature() override;
    void RefreshPreview() override;
    void PlacePreview() override;
    void PaintAllTiles() override;
    void ClearClueFrame() override;
    void FillCornerBlock(std::int32_t topDepth, std::int32_t leftDepth) override;
    void DrawColumnClue(std::int32_t column, std::int32_t position,
                        std::optional<std::int32_t> clue) override;
    void DrawRowClue(std::int32_t row, std::int32_t position,
                     std::optional<std::int32_t> clue) override;
    void LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight, std::int32_t topDepth,
                     std::int32_t leftDepth, std::int32_t bottom) override;
    void DrawMajorLines() override;
    void ShowBoard() override;
    void PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) override;
    void SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) override;

    // Drag feedback.
    void DrawGridLines();
    void OutlineCells(int leftCol, int topRow, int rightCol, int bottomRow);
    void ShowSelectionSize(int columns, int rows);
    void BlankIndicator();

  private:
    const Board& board_;
    BoardControls controls_;
    PreviewRefresher preview_;
};

}  // namespace nonogram
