// The display operations through which the loaders hand each step of a load to the display.
#pragma once

#include <cstdint>
#include <optional>

namespace nonogram {

enum class GridAxis { Width, Height };

// Every operation does nothing unless a view overrides it: a view overrides what it draws.
class BoardView {
  public:
    virtual ~BoardView() = default;

    // Fills the grid image with white over its current size.
    virtual void ClearGrid() {}
    // Width: 15 * GridWidth + 1 pixels; height: 15 * GridHeight + 1 pixels.
    virtual void SizeGrid(GridAxis /*axis*/, std::int32_t /*cells*/) {}
    // Gives the miniature the size GridWidth x GridHeight and a fresh black surface.
    virtual void ResetMiniature() {}
    // Copies the miniature into the preview.
    virtual void RefreshPreview() {}
    // Sizes, places and outlines the preview.
    virtual void PlacePreview() {}
    // Paints the tile of every cell index 100..5000 in its state.
    virtual void PaintAllTiles() {}
    // Clears the clue-frame image to white.
    virtual void ClearClueFrame() {}
    virtual void FillCornerBlock(std::int32_t /*topDepth*/, std::int32_t /*leftDepth*/) {}
    // One clue tile; an empty clue (the file line "0") is std::nullopt.
    virtual void DrawColumnClue(std::int32_t /*column*/, std::int32_t /*position*/,
                                std::optional<std::int32_t> /*clue*/) {}
    virtual void DrawRowClue(std::int32_t /*row*/, std::int32_t /*position*/,
                             std::optional<std::int32_t> /*clue*/) {}
    // Sizes and places the clue frame and the grid image, draws frame pieces and guide lines.
    virtual void LayoutBoard(std::int32_t /*gridWidth*/, std::int32_t /*gridHeight*/,
                             std::int32_t /*topDepth*/, std::int32_t /*leftDepth*/,
                             std::int32_t /*bottom*/) {}
    // Draws the grid image's navy lines every five cells.
    virtual void DrawMajorLines() {}
    // Makes the grid image and then the clue frame visible.
    virtual void ShowBoard() {}
    // Saved-game reader only: one cell's tile and one miniature pixel.
    virtual void PaintCellTile(std::int32_t /*column*/, std::int32_t /*row*/,
                               std::uint8_t /*state*/) {}
    virtual void SetMiniPixel(std::int32_t /*column*/, std::int32_t /*row*/,
                              std::uint8_t /*state*/) {}
};

}  // namespace nonogram
