// The three built-in pictures and where each sprite lies in them.
//
// TileSheet (256 x 176) is laid out in 16-pixel slots; a tile is the top-left 15 x 15 pixels of
// its slot. The frame pieces are 19 x 19 at a 20-pixel pitch. ButtonSheet (300 x 400) holds ten
// bands of 40 rows, normal sprite left, pressed sprite right. BlankCanvas is 100 x 100 black.
#pragma once

#include <QImage>
#include <cstdint>

#include "display/canvas.h"

namespace nonogram {

// Every sprite is a Box of its sheet.

// The tile of a cell state; any value other than csFilled or csCrossed gives the empty tile.
Box CellTile(std::uint8_t state);

// The sheet has clue glyphs for the numbers 1..50.
inline constexpr int kClueGlyphs = 50;
constexpr bool HasClueGlyph(int n) { return n >= 1 && n <= kClueGlyphs; }

// Clue glyphs for 1..50; any other number gives the blank tile of the same kind.
Box ColumnGlyph(int n);
Box RowGlyph(int n);
Box ColumnBlank();
Box RowBlank();
Box CornerFill();

// The eight pieces of the frame block in reading order, its centre left out.
enum TFramePiece {
    fpTopLeft,
    fpTop,
    fpTopRight,
    fpLeft,
    fpRight,
    fpBottomLeft,
    fpBottom,
    fpBottomRight
};
Box FramePiece(TFramePiece piece);

// The 150 x 39 sprite of button band 0..9; bands outside that range are clamped to it.
Box ButtonSprite(int band, bool pressed);

inline constexpr int kButtonBands = 10;

// The pictures, loaded once from the program's resources, in Format_RGB32. Never drawn on.
const QImage& TileSheet();
const QImage& ButtonSheet();
const QImage& BlankCanvas();
// The 160 x 160 decorative picture of the about window.
const QImage& AboutPicture();

}  // namespace nonogram
