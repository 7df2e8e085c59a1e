#include "display/sprites.h"

#include <algorithm>

#include "display/game_look.h"
#include "model/board.h"
#include "model/screen_layout.h"

// The sheets live in a static library: pull their resource object in explicitly.
static void InitSheetResources() { Q_INIT_RESOURCE(sheets); }

namespace nonogram {
namespace {

// The sprites are drawn at the size they take on screen: a tile is one cell, a frame piece as
// thick as the frame, a button band one button high (its last row never shown) and each half of
// it one button wide. Tiles stand in 16-pixel slots, frame pieces at a 20-pixel pitch.
constexpr int kSlot = 16;
constexpr int kPiecePitch = 20;
constexpr int kFrameTop = 96;

constexpr Box TileAt(int left, int top) { return {left, top, left + CellPitch, top + CellPitch}; }

// Clue numbers 1..50 stand in five runs of ten glyphs: number n is glyph Place (1..10) of run
// Run (0..4).
struct GlyphSlot {
    int Run;
    int Place;
};
constexpr GlyphSlot SlotOf(int n) { return {(n - 1) / 10, (n - 1) % 10 + 1}; }

QImage LoadSheet(const char* path, int width, int height) {
    InitSheetResources();
    QImage image(QString::fromLatin1(path));
    if (image.isNull() || image.width() != width || image.height() != height) {
        // A broken build: show black rather than read outside a smaller picture.
        image = NewSurface(width, height, colours::kBlack);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

Box CellTile(std::uint8_t state) {
    switch (state) {
        case csFilled:
            return TileAt(kSlot, 0);
        case csCrossed:
            return TileAt(2 * kSlot, 0);
        default:
            return TileAt(0, 0);
    }
}

Box ColumnBlank() { return TileAt(176, 0); }
Box RowBlank() { return TileAt(0, 16); }
Box CornerFill() { return TileAt(0, 32); }

Box ColumnGlyph(int n) {
    if (!HasClueGlyph(n)) return ColumnBlank();
    const GlyphSlot slot = SlotOf(n);
    return TileAt(176 + kSlot * slot.Run, kSlot * slot.Place);
}

Box RowGlyph(int n) {
    if (!HasClueGlyph(n)) return RowBlank();
    const GlyphSlot slot = SlotOf(n);
    return TileAt(kSlot * slot.Place, 16 + kSlot * slot.Run);
}

Box FramePiece(TFramePiece piece) {
    // Column and row of each piece in the 3 x 3 block, in the order of TFramePiece; the centre
    // is the unused white square.
    constexpr struct {
        int Column;
        int Row;
    } kPlaces[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    const auto place = kPlaces[piece >= fpTopLeft && piece <= fpBottomRight ? piece : fpTopLeft];
    const int left = kPiecePitch * place.Column;
    const int top = kFrameTop + kPiecePitch * place.Row;
    return {left, top, left + FrameThickness, top + FrameThickness};
}

Box ButtonSprite(int band, bool pressed) {
    band = std::clamp(band, 0, kButtonBands - 1);
    const int left = pressed ? kImageButtonWidth : 0;
    const int top = kImageButtonHeight * band;
    return {left, top, left + kImageButtonWidth, top + kImageButtonHeight - 1};
}

const QImage& TileSheet() {
    static const QImage sheet = LoadSheet(":/sheets/tiles.png", 256, 176);
    return sheet;
}

const QImage& ButtonSheet() {
    static const QImage sheet = LoadSheet(":/sheets/buttons.png", 300, 400);
    return sheet;
}

const QImage& BlankCanvas() {
    static const QImage sheet = LoadSheet(":/sheets/blank.png", 100, 100);
    return sheet;
}

const QImage& AboutPicture() {
    static const QImage sheet = LoadSheet(":/sheets/about.png", 160, 160);
    return sheet;
}

}  // namespace nonogram
