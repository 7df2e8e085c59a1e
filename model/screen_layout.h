// Where things stand on the game's screen, in pixels: the units of the board, the strip of
// buttons at the screen's right edge, and the sizes of the controls that the rules, the display
// and the windows all reckon with. Plain C++, so that the rules can read it too.
#pragma once

namespace nonogram {

// A cell of the grid, and a clue position, is 15 pixels square.
inline constexpr int CellPitch = 15;
// The clue frame's glowing border is 19 pixels thick on each side.
inline constexpr int FrameThickness = 19;
// The navy guide lines lie every five cells.
inline constexpr int GuideStep = 5 * CellPitch;

// Cells and pixels along one axis of the grid image, lines of cells counted from 1 and pixels
// from the image's own corner. Line `line` covers pixels CellOffset(line) to
// CellOffset(line) + CellPitch - 1; its first pixel lies on the grid line before it.
constexpr int CellOffset(int line) { return CellPitch * (line - 1); }
// The line of cells that pixel `pixel` lies in: the inverse of CellOffset. A pixel before the
// grid's corner gives 0 or less (rounding down, whatever the pixel), one past its end a line
// beyond the grid; the callers clamp to the lines they have.
constexpr int CellLineAt(int pixel) {
    return pixel >= 0 ? pixel / CellPitch + 1 : -(-(pixel + 1) / CellPitch);
}

// The grid image's extent along one axis for `cells` cells: the cells and the closing line.
constexpr int GridExtent(int cells) { return CellPitch * cells + 1; }

// Where the grid starts inside the clue frame along one axis, with `depth` clue positions before
// it: past the border strip and the clues.
constexpr int FrameGridOffset(int depth) { return FrameThickness + CellPitch * depth; }

// The clue frame's extent along one axis, for `depth` clue positions and `cells` grid cells: the
// border strip, the clue positions, the grid and the border strip after it,
// 15 * (depth + cells) + 39 pixels.
constexpr int ClueFrameExtent(int depth, int cells) {
    return FrameGridOffset(depth) + GridExtent(cells) + FrameThickness;
}

// The screen is the play area at the left and, along the right edge, a strip 190 pixels wide
// that holds the button column and the miniature preview.
inline constexpr int kButtonStripWidth = 190;
constexpr int PlayAreaWidth(int screenWidth) { return screenWidth - kButtonStripWidth; }

// An image button is 150 x 40.
inline constexpr int kImageButtonWidth = 150;
inline constexpr int kImageButtonHeight = 40;
// The left edge of the button column: the buttons stand in the middle of the strip, 20 pixels
// from either side of it.
constexpr int ButtonColumnLeft(int screenWidth) {
    return PlayAreaWidth(screenWidth) + (kButtonStripWidth - kImageButtonWidth) / 2;
}

// The preview shows the miniature four times enlarged, one cell a 4 x 4 block, inside a border
// two pixels wide (a white outline and a black ring).
inline constexpr int kPreviewScale = 4;
inline constexpr int kPreviewBorder = 2;
// The preview's extent along one axis for `cells` cells.
constexpr int PreviewExtent(int cells) { return kPreviewScale * cells + 2 * kPreviewBorder; }

// The selection-size indicator, 100 x 22, stands centred under the play area at the screen's
// bottom edge; the halving truncates toward zero.
inline constexpr int kIndicatorWidth = 100;
inline constexpr int kIndicatorHeight = 22;
constexpr int IndicatorLeft(int screenWidth) {
    return PlayAreaWidth(screenWidth) / 2 - kIndicatorWidth / 2;
}
constexpr int IndicatorTop(int screenHeight) { return screenHeight - kIndicatorHeight; }

}  // namespace nonogram
