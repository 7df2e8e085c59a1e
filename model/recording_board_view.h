// A board view that records every hand-off as one text line, for example "SizeGrid width 2",
// "DrawColumnClue 1 1 empty" or "LayoutBoard 2 4 2 1 129".
#pragma once

#include <string>
#include <vector>

#include "model/board_view.h"

namespace nonogram {

// Lines are only ever appended, so two loads recorded by one object stand one after the other; use
// a new object to record a load by itself.
class RecordingBoardView final : public BoardView {
  public:
    // Refers to the live list, not a copy: later hand-offs show up in it and may invalidate
    // iterators and references to single lines.
    const std::vector<std::string>& Lines() const { return lines_; }

    // BoardView has bodies of its own for its methods, as NullBoardView relies on, so a hand-off
    // not overridden here would leave no line.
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

  private:
    // Taken by value so that a temporary string is moved into the list.
    void Record(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> lines_;
};

}  // namespace nonogram
