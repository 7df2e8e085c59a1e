// A second, deliberately plain reading of puzzle and saved-game files, written from the file
// rules alone: what the Board, the error and every hand-off to the display must be after a load.
// The fuzz targets run the game's loaders and compare them with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/text_model.h"
#include "model/board.h"
#include "model/board_view.h"

namespace nonogram::fuzz {

enum class FileKind { Puzzle, SavedGame };

// One hand-off to the display with its arguments (unused ones 0).
struct HandOff {
    enum Kind : std::uint8_t {
        ClearGrid,
        SizeWidth,
        SizeHeight,
        ResetMiniature,
        RefreshPreview,
        PlacePreview,
        PaintAllTiles,
        ClearClueFrame,
        FillCornerBlock,
        ColumnClue,
        RowClue,
        LayoutBoard,
        DrawMajorLines,
        ShowBoard,
        PaintCellTile,
        SetMiniPixel,
    };
    Kind kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    bool operator==(const HandOff&) const = default;
};

std::string Describe(const HandOff& handOff);

// A view that keeps every hand-off.
class HandOffLog final : public BoardView {
  public:
    std::vector<HandOff> handOffs;

    void ClearGrid() override { Add({HandOff::ClearGrid}); }
    void SizeGrid(GridAxis axis, std::int32_t cells) override {
        Add({axis == GridAxis::Width ? HandOff::SizeWidth : HandOff::SizeHeight, cells});
    }
    void ResetMiniature() override { Add({HandOff::ResetMiniature}); }
    void RefreshPreview() override { Add({HandOff::RefreshPreview}); }
    void PlacePreview() override { Add({HandOff::PlacePreview}); }
    void PaintAllTiles() override { Add({HandOff::PaintAllTiles}); }
    void ClearClueFrame() override { Add({HandOff::ClearClueFrame}); }
    void FillCornerBlock(std::int32_t top, std::int32_t left) override {
        Add({HandOff::FillCornerBlock, top, left});
    }
    void DrawColumnClue(std::int32_t column, std::int32_t position,
                        std::optional<std::int32_t> clue) override {
        Add({HandOff::ColumnClue, column, position, clue.value_or(0), clue.has_value()});
    }
    void DrawRowClue(std::int32_t row, std::int32_t position,
                     std::optional<std::int32_t> clue) override {
        Add({HandOff::RowClue, row, position, clue.value_or(0), clue.has_value()});
    }
    void LayoutBoard(std::int32_t w, std::int32_t h, std::int32_t top, std::int32_t left,
                     std::int32_t bottom) override {
        Add({HandOff::LayoutBoard, w, h, top, left, bottom});
    }
    void DrawMajorLines() override { Add({HandOff::DrawMajorLines}); }
    void ShowBoard() override { Add({HandOff::ShowBoard}); }
    void PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) override {
        Add({HandOff::PaintCellTile, column, row, state});
    }
    void SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) override {
        Add({HandOff::SetMiniPixel, column, row, state});
    }

  private:
    void Add(HandOff handOff) { handOffs.push_back(handOff); }
};

struct ExpectedLoad {
    Board board;        // the Board as the load leaves it, also after a failure
    std::string error;  // the error text, empty when the load completes
    std::vector<HandOff> handOffs;
    // Whether a save from this file can be read back: the writer copies the file's text byte for
    // byte and puts the new cells behind it, so the text must end right after the line "end" of
    // the row section (a puzzle) or after its last cell block (a saved game), with a line end,
    // and hold no byte 26 (the reader stops there). Other texts load, but a save made from them
    // does not give its cells back.
    bool savesWhole = false;
};

// The plain text that a stored (scrambled) file yields through the work file.
std::string PlainTextOf(std::string_view stored);
// The same into `plain`, whose storage is reused.
void PlainTextOf(std::string_view stored, std::string& plain);

// What loading the stored file over the Board `before` must give.
ExpectedLoad ExpectLoad(std::string_view stored, const Board& before, FileKind kind);
// The same into `out`, whose storage is reused.
void ExpectLoad(std::string_view stored, const Board& before, FileKind kind, ExpectedLoad& out);
// The same from the plain text that PlainTextOf gave for the stored file.
void ExpectLoadOfPlainText(const std::string& plain, const Board& before, FileKind kind,
                           ExpectedLoad& out);

bool SameBoard(const Board& a, const Board& b);
// The first difference between two Boards, for the failure message.
std::string BoardDifference(const Board& a, const Board& b);

// Fails with a message naming the first difference between the loader's result and the model's.
void CompareWithModel(const ExpectedLoad& expected, const Board& board, const std::string& error,
                      const std::vector<HandOff>& handOffs);

}  // namespace nonogram::fuzz
