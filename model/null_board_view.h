// A board view that draws nothing: enough for the loaders to fill the Board.
#pragma once

#include "model/board_view.h"

namespace nonogram {

class NullBoardView final : public BoardView {
public:
    void ClearGrid() override {}
    void SizeGrid(GridAxis, std::int32_t) override {}
    void ResetMiniature() override {}
    void RefreshPreview() override {}
    void PlacePreview() override {}
    void PaintAllTiles() override {}
    void ClearClueFrame() override {}
    void FillCornerBlock(std::int32_t, std::int32_t) override {}
    void DrawColumnClue(std::int32_t, std::int32_t, std::optional<std::int32_t>) override {}
    void DrawRowClue(std::int32_t, std::int32_t, std::optional<std::int32_t>) override {}
    void LayoutBoard(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void DrawMajorLines() override {}
    void ShowBoard() override {}
    void PaintCellTile(std::int32_t, std::int32_t, std::uint8_t) override {}
    void SetMiniPixel(std::int32_t, std::int32_t, std::uint8_t) override {}
};

}  // namespace nonogram
