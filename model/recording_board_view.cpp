/*
 * Turns each hand-off into one line of text: the method's name, then its arguments in parameter
 * order, separated by single spaces. Numbers pass through Joined and an optional clue through
 * ClueText; Record then appends the finished line, so the order of the lines is the order of the
 * calls.
 */
#include "model/recording_board_view.h"

#include <initializer_list>

namespace nonogram {
namespace {

// Each number brings its own leading space, so no line ends in one: "FillCornerBlock" with {2, 1}
// gives "FillCornerBlock 2 1".
std::string Joined(const char* name, std::initializer_list<std::int32_t> numbers) {
    std::string line = name;
    for (std::int32_t n : numbers) line += ' ' + std::to_string(n);
    return line;
}

// Tests whether a clue is present, not its value: a clue holding 0 gives "0", an absent one
// "empty".
std::string ClueText(std::optional<std::int32_t> clue) {
    return clue ? std::to_string(*clue) : "empty";
}

}  // namespace

void RecordingBoardView::ClearGrid() { Record("ClearGrid"); }

void RecordingBoardView::SizeGrid(GridAxis axis, std::int32_t cells) {
    Record(std::string("SizeGrid ") + (axis == GridAxis::Width ? "width " : "height ") +
           std::to_string(cells));
}

void RecordingBoardView::ResetMiniature() { Record("ResetMiniature"); }
void RecordingBoardView::RefreshPreview() { Record("RefreshPreview"); }
void RecordingBoardView::PlacePreview() { Record("PlacePreview"); }
void RecordingBoardView::PaintAllTiles() { Record("PaintAllTiles"); }
void RecordingBoardView::ClearClueFrame() { Record("ClearClueFrame"); }

void RecordingBoardView::FillCornerBlock(std::int32_t topDepth, std::int32_t leftDepth) {
    Record(Joined("FillCornerBlock", {topDepth, leftDepth}));
}

void RecordingBoardView::DrawColumnClue(std::int32_t column, std::int32_t position,
                                        std::optional<std::int32_t> clue) {
    // The clue is appended separately because Joined takes only numbers and could not express
    // "empty".
    Record(Joined("DrawColumnClue", {column, position}) + ' ' + ClueText(clue));
}

void RecordingBoardView::DrawRowClue(std::int32_t row, std::int32_t position,
                                     std::optional<std::int32_t> clue) {
    Record(Joined("DrawRowClue", {row, position}) + ' ' + ClueText(clue));
}

void RecordingBoardView::LayoutBoard(std::int32_t gridWidth, std::int32_t gridHeight,
                                     std::int32_t topDepth, std::int32_t leftDepth,
                                     std::int32_t bottom) {
    Record(Joined("LayoutBoard", {gridWidth, gridHeight, topDepth, leftDepth, bottom}));
}

void RecordingBoardView::DrawMajorLines() { Record("DrawMajorLines"); }
void RecordingBoardView::ShowBoard() { Record("ShowBoard"); }

void RecordingBoardView::PaintCellTile(std::int32_t column, std::int32_t row, std::uint8_t state) {
    // The state widens to a 32-bit integer in the list, so it is written as a decimal number and
    // not as a character.
    Record(Joined("PaintCellTile", {column, row, state}));
}

void RecordingBoardView::SetMiniPixel(std::int32_t column, std::int32_t row, std::uint8_t state) {
    Record(Joined("SetMiniPixel", {column, row, state}));
}

}  // namespace nonogram
