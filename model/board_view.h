// The display operations through which the loaders hand each step of a load to the display.
#pragma once

#include <cstdint>
#include <optional>

namespace nonogram {

enum class GridAxis { Width, Height };

class BoardView {
public:
    virtual ~BoardView() = default;

    // Fills the grid image with white over its current size.
    virtual void ClearGrid() = 0;
    // Width: 15 * GridWidth + 1 pixels; height: 15 * GridHeight + 1 pixels.
    virtual void SizeGrid(GridAxis axis, std::int32_t cells) = 0;
    // Gives the miniature the size GridWidth x GridHeight and a fresh black surface.
    virtual void ResetMiniature() = 0;
    // Copies the miniature into the preview.
    virtual void RefreshPreview() = 0;
    // Sizes, places and outlines the preview.
    virtual void PlacePreview() = 0;
    // Paints the tile of every cell index 100..5000 in its state.
    virtual void PaintAllTiles() = 0;
    // Clears the clue-frame image to white.
    virtual void ClearClueFrame() = 0;
    virtual void FillCornerBlock(std::int32_t topDepth, std::int32_t leftDepth) = 0;
    // One clue tile; an empty clue (the file line "0") is std::nullopt.
    virtual void DrawColumnClue(std::int32_t column, std::int32_t position,
                                std::optional<std::int32_t> clue) = 0;
    virtual void DrawRowClue(std::int32_t row, std::int32_t position,
                             std::optional<std::int32_t> clue) = 0;
    // Sizes and places the clue frame and the grid image, draws frame pieces and guide lines.
    virtual void LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight, std::int32_t topDepth,
                             std::int32_t leftDepth, std::int32_t bottom) = 0;
    // Draws the grid image's navy lines every five cells.
    virtual void DrawMajorLines() = 0;
    // Makes the grid image and then the clue frame visible.
    virtual void ShowBoard() = 0;
    // Saved-game reader only: one cell's tile and one miniature pixel.
    virtual void PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) = 0;
    virtual void SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) = 0;
};

}  // namespace nonogram
