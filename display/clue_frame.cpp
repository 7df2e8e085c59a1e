/*
 * Computes where the clue frame, its clue cells and the grid lie in pixels, and paints the frame's
 * image from pieces of a tile sheet. LayoutBoard sizes and places both controls, then draws the
 * border and guide lines; the clue and corner functions paint into the same surface. The depths
 * passed to them must match those given to LayoutBoard, or tiles miss the grid's rows and columns.
 */
#include "display/clue_frame.h"

#include <cmath>

#include "display/game_look.h"
#include "display/sprites.h"

namespace nonogram {
namespace {

// The presence test comes first, so an empty clue is never dereferenced.
bool HasGlyph(std::optional<int> clue) { return clue.has_value() && HasClueGlyph(*clue); }

void CopyPiece(QImage& surface, const QImage& tiles, TFramePiece piece, const Box& target) {
    StretchCopy(surface, target, tiles, FramePiece(piece));
}

// The sides stretch between the corners. The bottom row starts at h - t but ends at `bottom`, so a
// `bottom` other than h makes those three pieces taller or shorter than t.
void DrawFramePieces(QImage& surface, const QImage& tiles, int w, int h, int bottom) {
    const int t = FrameThickness;
    CopyPiece(surface, tiles, fpTopLeft, {0, 0, t, t});
    CopyPiece(surface, tiles, fpLeft, {0, t, t, h - t});
    CopyPiece(surface, tiles, fpBottomLeft, {0, h - t, t, bottom});
    CopyPiece(surface, tiles, fpBottom, {t, h - t, w - t, bottom});
    CopyPiece(surface, tiles, fpBottomRight, {w - t, h - t, w, bottom});
    CopyPiece(surface, tiles, fpRight, {w - t, t, w, h - t});
    CopyPiece(surface, tiles, fpTopRight, {w - t, 0, w, t});
    CopyPiece(surface, tiles, fpTop, {t, 0, w - t, t});
}

void DrawGuideLines(QImage& surface, int gridWidth, int gridHeight, int topDepth, int leftDepth) {
    const int gridLeft = FrameGridOffset(leftDepth);
    const int gridTop = FrameGridOffset(topDepth);
    // The bound is inclusive, so a width that is a multiple of the step also gets a line at the
    // grid's far edge. DrawLine leaves out its end point, so each line stops just short of the
    // grid.
    for (int k = 0; k <= CellPitch * gridWidth; k += GuideStep) {
        DrawLine(surface, gridLeft + k, FrameThickness, gridLeft + k, gridTop, colours::kNavy);
    }
    for (int k = 0; k <= CellPitch * gridHeight; k += GuideStep) {
        DrawLine(surface, FrameThickness, gridTop + k, gridLeft, gridTop + k, colours::kNavy);
    }
}

}  // namespace

// Working from the floor keeps negative values right too: 2.5 gives 2, 3.5 gives 4, and -2.5 has
// the odd floor -3, so it goes up to -2.
int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    long long result = static_cast<long long>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return static_cast<int>(result);
}

QSize ClueFrameSize(int gridWidth, int gridHeight, int topDepth, int leftDepth) {
    return QSize(ClueFrameExtent(leftDepth, gridWidth), ClueFrameExtent(topDepth, gridHeight));
}

int ClueFrameLeft(int windowWidth, int frameWidth) {
    // Half the strip comes off after the rounding, which is not the same as rounding the half of
    // the play area: the strip's half is odd.
    return RoundHalfEven((windowWidth - frameWidth) / 2.0) - kButtonStripWidth / 2;
}

// Negative when the frame is more than a pixel taller than the window.
int ClueFrameTop(int windowHeight, int frameHeight) {
    return RoundHalfEven((windowHeight - frameHeight) / 2.0);
}

Box ColumnClueCell(int topDepth, int leftDepth, int column, int position) {
    const int left = FrameGridOffset(leftDepth) + CellOffset(column);
    // Depth minus position counts clue cells from the outer edge: at depth 3, position 1 has two
    // cells before it and position 3 has none.
    const int top = FrameGridOffset(topDepth - position);
    return {left, top, left + CellPitch, top + CellPitch};
}

Box RowClueCell(int topDepth, int leftDepth, int row, int position) {
    const int left = FrameGridOffset(leftDepth - position);
    const int top = FrameGridOffset(topDepth) + CellOffset(row);
    return {left, top, left + CellPitch, top + CellPitch};
}

void ClearClueFrame(ImageControl& frame) {
    FillBox(frame.Draw(), {0, 0, frame.width(), frame.height()}, colours::kWhite);
}

void FillCornerBlock(ImageControl& frame, const QImage& tiles, int topDepth, int leftDepth) {
    const Box corner{FrameThickness, FrameThickness, FrameGridOffset(leftDepth),
                     FrameGridOffset(topDepth)};
    StretchCopy(frame.Draw(), corner, tiles, CornerFill());
}

void DrawColumnClue(ImageControl& frame, const QImage& tiles, int topDepth, int leftDepth,
                    int column, int position, std::optional<int> clue) {
    // A clue without a glyph still paints a tile, which overwrites whatever number stood in the
    // cell before.
    const Box glyph = HasGlyph(clue) ? ColumnGlyph(*clue) : ColumnBlank();
    StretchCopy(frame.Draw(), ColumnClueCell(topDepth, leftDepth, column, position), tiles, glyph);
}

void DrawRowClue(ImageControl& frame, const QImage& tiles, int topDepth, int leftDepth, int row,
                 int position, std::optional<int> clue) {
    const Box glyph = HasGlyph(clue) ? RowGlyph(*clue) : RowBlank();
    StretchCopy(frame.Draw(), RowClueCell(topDepth, leftDepth, row, position), tiles, glyph);
}

void LayoutBoard(ImageControl& frame, QWidget& grid, QSize window, const QImage& tiles,
                 int gridWidth, int gridHeight, int topDepth, int leftDepth, int bottom) {
    const QSize size = ClueFrameSize(gridWidth, gridHeight, topDepth, leftDepth);
    frame.resize(frame.width(), size.height());
    frame.resize(size);
    frame.move(ClueFrameLeft(window.width(), size.width()),
               ClueFrameTop(window.height(), size.height()));
    // Reads the frame's position back, so the frame must be moved first.
    grid.move(frame.x() + FrameGridOffset(leftDepth), frame.y() + FrameGridOffset(topDepth));
    QImage& surface = frame.Draw();
    DrawFramePieces(surface, tiles, size.width(), size.height(), bottom);
    DrawGuideLines(surface, gridWidth, gridHeight, topDepth, leftDepth);
}

}  // namespace nonogram
