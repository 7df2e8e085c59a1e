// The sprite lookups and the committed pictures they point into.
#include "display/sprites.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <set>
#include <string>
#include <vector>

#include "model/board.h"

namespace nonogram {
namespace {

// Colours are written with full alpha because At sets it on each pixel it returns.
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRing = 0xFF998FD7;

// Forces the alpha byte to 0xFF, so a comparison depends on red, green and blue alone.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// The copy holds only the sprite's own pixels, so its bytes can be compared with those of another
// sprite without the surrounding sheet getting in.
QImage Cut(const QImage& sheet, Box r) { return sheet.copy(ToQRect(r)); }

// Right and Bottom are excluded, as in all boxes here: {16, 0, 31, 15} covers 15 by 15, or 225
// pixels. `match` is a plain function pointer, so a lambda passed to it cannot capture anything.
int CountPixels(const QImage& image, Box r, bool (*match)(QRgb)) {
    int count = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) count += match(At(image, x, y)) ? 1 : 0;
    return count;
}

std::vector<Box> EveryTileSheetSprite() {
    std::vector<Box> all = {CellTile(csEmpty), CellTile(csFilled), CellTile(csCrossed),
                            ColumnBlank(),     RowBlank(),         CornerFill()};
    for (int n = 1; n <= 50; ++n) {
        all.push_back(ColumnGlyph(n));
        all.push_back(RowGlyph(n));
    }
    // Relies on the frame pieces being consecutive enumerators; one declared outside this range
    // would not be visited.
    for (int p = fpTopLeft; p <= fpBottomRight; ++p)
        all.push_back(FramePiece(static_cast<TFramePiece>(p)));
    return all;
}

TEST(SpriteLookup, RectanglesOfTheTables) {
    struct Case {
        std::string what;
        Box got, want;
    };
    // Tiles are 15 pixels wide and high on a grid of 16. A number's tens pick the column of its
    // column glyph and the row of its row glyph. A multiple of ten ends the group before it: 20
    // stands in the same group as 11. Numbers outside 1 to 50 give the blank tile and unknown cell
    // states the empty one, while a button band out of range is clamped to the nearest, so 10
    // gives the sprite of band 9.
    const std::vector<Case> cases = {
        {"ColumnGlyph(1)", ColumnGlyph(1), {176, 16, 191, 31}},
        {"ColumnGlyph(9)", ColumnGlyph(9), {176, 144, 191, 159}},
        {"ColumnGlyph(10)", ColumnGlyph(10), {176, 160, 191, 175}},
        {"ColumnGlyph(11)", ColumnGlyph(11), {192, 16, 207, 31}},
        {"ColumnGlyph(20)", ColumnGlyph(20), {192, 160, 207, 175}},
        {"ColumnGlyph(50)", ColumnGlyph(50), {240, 160, 255, 175}},
        {"RowGlyph(1)", RowGlyph(1), {16, 16, 31, 31}},
        {"RowGlyph(10)", RowGlyph(10), {160, 16, 175, 31}},
        {"RowGlyph(11)", RowGlyph(11), {16, 32, 31, 47}},
        {"RowGlyph(20)", RowGlyph(20), {160, 32, 175, 47}},
        {"RowGlyph(49)", RowGlyph(49), {144, 80, 159, 95}},
        {"RowGlyph(50)", RowGlyph(50), {160, 80, 175, 95}},
        {"ColumnGlyph(0) is blank", ColumnGlyph(0), {176, 0, 191, 15}},
        {"ColumnGlyph(51) is blank", ColumnGlyph(51), {176, 0, 191, 15}},
        {"ColumnGlyph(-7) is blank", ColumnGlyph(-7), {176, 0, 191, 15}},
        {"RowGlyph(0) is blank", RowGlyph(0), {0, 16, 15, 31}},
        {"RowGlyph(51) is blank", RowGlyph(51), {0, 16, 15, 31}},
        {"RowGlyph(-1) is blank", RowGlyph(-1), {0, 16, 15, 31}},
        {"CellTile(empty)", CellTile(csEmpty), {0, 0, 15, 15}},
        {"CellTile(filled)", CellTile(csFilled), {16, 0, 31, 15}},
        {"CellTile(crossed)", CellTile(csCrossed), {32, 0, 47, 15}},
        {"CellTile(3) is empty", CellTile(3), {0, 0, 15, 15}},
        {"CellTile(255) is empty", CellTile(255), {0, 0, 15, 15}},
        {"CornerFill", CornerFill(), {0, 32, 15, 47}},
        {"fpTopLeft", FramePiece(fpTopLeft), {0, 96, 19, 115}},
        {"fpTop", FramePiece(fpTop), {20, 96, 39, 115}},
        {"fpTopRight", FramePiece(fpTopRight), {40, 96, 59, 115}},
        {"fpLeft", FramePiece(fpLeft), {0, 116, 19, 135}},
        {"fpRight", FramePiece(fpRight), {40, 116, 59, 135}},
        {"fpBottomLeft", FramePiece(fpBottomLeft), {0, 136, 19, 155}},
        {"fpBottom", FramePiece(fpBottom), {20, 136, 39, 155}},
        {"fpBottomRight", FramePiece(fpBottomRight), {40, 136, 59, 155}},
        {"ButtonSprite(0, normal)", ButtonSprite(0, false), {0, 0, 150, 39}},
        {"ButtonSprite(4, pressed)", ButtonSprite(4, true), {150, 160, 300, 199}},
        {"ButtonSprite(9, pressed)", ButtonSprite(9, true), {150, 360, 300, 399}},
        {"ButtonSprite(-1) clamps", ButtonSprite(-1, false), {0, 0, 150, 39}},
        {"ButtonSprite(10) clamps", ButtonSprite(10, true), {150, 360, 300, 399}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edges are compared one by one so that a failure names the edge that is off.
        EXPECT_EQ(c.got.Left, c.want.Left);
        EXPECT_EQ(c.got.Top, c.want.Top);
        EXPECT_EQ(c.got.Right, c.want.Right);
        EXPECT_EQ(c.got.Bottom, c.want.Bottom);
    }
    // QRect takes a width and a height where Box has right and bottom edges: 31 - 16 = 15 and 15 -
    // 0 = 15.
    EXPECT_EQ(ToQRect({16, 0, 31, 15}), QRect(16, 0, 15, 15));
}

TEST(SpriteLookup, GlyphsFollowTheDigitsFormula) {
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        // For 23, t is 2 and u is 3: the column glyph is {208, 48, 223, 63} and the row glyph {48,
        // 48, 63, 63}. For 20, u is 0, so the group is t - 1 and the slot is the tenth, at 160:
        // the column glyph is {192, 160, 207, 175}.
        const int t = n / 10, u = n % 10;
        const Box column = u ? Box{176 + 16 * t, 16 * u, 191 + 16 * t, 16 * u + 15}
                             : Box{176 + 16 * (t - 1), 160, 191 + 16 * (t - 1), 175};
        const Box row = u ? Box{16 * u, 16 + 16 * t, 16 * u + 15, 31 + 16 * t}
                          : Box{160, 16 * t, 175, 16 * t + 15};
        EXPECT_EQ(ColumnGlyph(n), column);
        EXPECT_EQ(RowGlyph(n), row);
    }
}

TEST(SpriteSheets, SizesAndFormat) {
    struct Case {
        const char* name;
        // A reference, so the sheets are examined in place and not copied into the table.
        const QImage& image;
        QSize size;
    };
    const Case cases[] = {{"tiles", TileSheet(), {256, 176}},
                          {"buttons", ButtonSheet(), {300, 400}},
                          {"blank", BlankCanvas(), {100, 100}},
                          {"about", AboutPicture(), {160, 160}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.image.size(), c.size);
        // Four bytes a pixel in a known layout; the byte comparisons of whole sprites further down
        // depend on rows without padding.
        EXPECT_EQ(c.image.format(), QImage::Format_RGB32);
    }
    // Two calls must give the same object, which also means that a reference to the sheet stays
    // usable after another lookup.
    EXPECT_EQ(&TileSheet(), &TileSheet()) << "loaded once";
}

TEST(SpriteSheets, CellTilesHaveTealTopRowAndLeftColumn) {
    for (std::uint8_t state : {csEmpty, csFilled, csCrossed}) {
        SCOPED_TRACE(int(state));
        const Box r = CellTile(state);
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(At(TileSheet(), r.Left + i, r.Top), kTeal) << "top row x " << i;
            EXPECT_EQ(At(TileSheet(), r.Left, r.Top + i), kTeal) << "left column y " << i;
        }
        // One step in from the corner the teal must have ended, so the line is a single pixel
        // thick on both sides.
        EXPECT_NE(At(TileSheet(), r.Left + 1, r.Top + 1), kTeal);
    }
}

TEST(SpriteSheets, CellTileColours) {
    struct Case {
        std::uint8_t state;
        int x, y;
        QRgb colour;
    };
    // Positions are relative to the tile. The empty cell is dark at the top and left and light at
    // the bottom and right, and the filled one the other way round. For the cross, row 7 is ground
    // at x 4 and 9 with the mark between them, and column 6 is ground at y 5 and 10, which fixes
    // the extent of the mark as well as its shades.
    const Case cases[] = {
        {csEmpty, 7, 7, 0xFFC9C6D7},   {csEmpty, 7, 1, 0xFF6E679B},
        {csEmpty, 1, 7, 0xFF6E679B},   {csEmpty, 7, 14, 0xFFB4A8FD},
        {csEmpty, 14, 7, 0xFFB4A8FD},  {csFilled, 7, 7, 0xFF5641D7},
        {csFilled, 7, 1, 0xFF644CFC},  {csFilled, 1, 7, 0xFF644CFC},
        {csFilled, 7, 14, 0xFF4433AA}, {csFilled, 14, 7, 0xFF4433AA},
        {csCrossed, 6, 6, 0xFFFF4365}, {csCrossed, 5, 7, 0xFFFF4365},
        {csCrossed, 7, 9, 0xFF96001B}, {csCrossed, 8, 7, 0xFF96001B},
        {csCrossed, 6, 7, 0xFFDF0029}, {csCrossed, 7, 8, 0xFFDF0029},
        {csCrossed, 4, 7, 0xFFC9C6D7}, {csCrossed, 9, 7, 0xFFC9C6D7},
        {csCrossed, 6, 5, 0xFFC9C6D7}, {csCrossed, 6, 10, 0xFFC9C6D7},
    };
    for (const Case& c : cases) {
        const Box r = CellTile(c.state);
        EXPECT_EQ(At(TileSheet(), r.Left + c.x, r.Top + c.y), c.colour)
            << "state " << int(c.state) << " at " << c.x << "," << c.y;
    }
}

TEST(SpriteSheets, CornerFillPaintsSolidAtAnySize) {
    // The sizes cover a plain copy, shrinking to one pixel, enlarging, and uneven scaling that
    // narrows one side while stretching the other. A stray pixel of another colour in the source
    // would show in at least the plain copy.
    for (QSize size : {QSize(15, 15), QSize(1, 1), QSize(180, 45), QSize(7, 200)}) {
        QImage target(size, QImage::Format_RGB32);
        // White differs from the fill colour, so a pixel the painter leaves out fails the check
        // below.
        target.fill(Qt::white);
        QPainter painter(&target);
        painter.drawImage(QRect(QPoint(0, 0), size), TileSheet(), ToQRect(CornerFill()));
        // Painting has to be finished before the image is read.
        painter.end();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(At(target, x, y), 0xFF8080FFu) << x << "," << y;
    }
}

TEST(SpriteSheets, FilledTileCopiesPixelForPixel) {
    QImage target(15, 15, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // Source and target are both 15 by 15, so nothing is scaled and the result must equal the
    // cut-out exactly.
    painter.drawImage(QRect(0, 0, 15, 15), TileSheet(), ToQRect(CellTile(csFilled)));
    painter.end();
    EXPECT_EQ(target, Cut(TileSheet(), CellTile(csFilled)));
}

TEST(SpriteSheets, FrameRingAroundTheWhiteSquare) {
    const QImage& sheet = TileSheet();
    // The ring lies at x 19 and 40 and y 115 and 136, around a white square from 20 to 39 across
    // and 116 to 135 down. Boxes exclude their far edges, so the top and left pieces stop one
    // pixel short of the ring, while the right and bottom pieces begin on it.
    for (int i = 115; i <= 136; ++i) {
        EXPECT_EQ(At(sheet, 19, i), kRing) << "x 19, y " << i;
        EXPECT_EQ(At(sheet, 40, i), kRing) << "x 40, y " << i;
    }
    for (int i = 19; i <= 40; ++i) {
        EXPECT_EQ(At(sheet, i, 115), kRing) << "y 115, x " << i;
        EXPECT_EQ(At(sheet, i, 136), kRing) << "y 136, x " << i;
    }
    EXPECT_EQ(At(sheet, 20, 116), kWhite);
    EXPECT_EQ(At(sheet, 39, 135), kWhite);
    EXPECT_EQ(At(sheet, 0, 96), kBlack);
    // The outermost pixel of the drawing, one past the bottom right piece, whose box ends before
    // 59 and 155.
    EXPECT_EQ(At(sheet, 59, 155), kBlack);
}

// Edge pieces are stretched along their edge, so each must be the same all along it, and the
// glow must brighten toward the grid through the named colours.
TEST(SpriteSheets, FrameEdgePiecesRepeatAlongTheEdgeAndBrightenInward) {
    const QImage& sheet = TileSheet();
    auto brightness = [&](int x, int y) { return qGray(At(sheet, x, y)); };
    struct Case {
        TFramePiece piece;
        bool horizontal;    // the piece runs along a horizontal edge
        bool inwardIsHigh;  // the grid lies toward the higher coordinate
    };
    // For the top piece y grows toward the grid, so brightness must not fall as y rises; for the
    // bottom piece it must not rise. Left and right follow the same rule along x.
    const Case cases[] = {{fpTop, true, true},
                          {fpBottom, true, false},
                          {fpLeft, false, true},
                          {fpRight, false, false}};
    std::set<QRgb> colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.piece));
        const Box r = FramePiece(c.piece);
        for (int a = 0; a < 19; ++a) {  // across the edge
            // (x0, y0) is the first pixel of the line at depth `a`. Depth moves along y for a
            // horizontal edge and along x for a vertical one.
            const int x0 = c.horizontal ? r.Left : r.Left + a;
            const int y0 = c.horizontal ? r.Top + a : r.Top;
            // Starts at 1 because position 0 is the reference pixel itself.
            for (int b = 1; b < 19; ++b) {  // along the edge
                const int x = c.horizontal ? r.Left + b : x0, y = c.horizontal ? y0 : r.Top + b;
                ASSERT_EQ(At(sheet, x, y), At(sheet, x0, y0));
            }
            colours.insert(At(sheet, x0, y0));
            // The first line has no neighbour inside the piece. For the others (px, py) is the
            // pixel one lower in the same direction, and equal brightness is accepted, so bands of
            // one colour pass.
            if (a > 0) {
                const int px = c.horizontal ? x0 : x0 - 1, py = c.horizontal ? y0 - 1 : y0;
                if (c.inwardIsHigh)
                    EXPECT_GE(brightness(x0, y0), brightness(px, py));
                else
                    EXPECT_LE(brightness(x0, y0), brightness(px, py));
            }
        }
    }
    // The colours are gathered over all four pieces, so a named colour may be absent from one of
    // them. The ring colour can come from the right and bottom pieces, which start on the ring.
    for (QRgb named : {0xFF3C3854u, 0xFF5D5783u, 0xFF8F85C9u, kRing, kBlack})
        EXPECT_TRUE(colours.count(named)) << std::hex << named;
}

TEST(SpriteSheets, NoCopiedTileOrPieceHoldsPureWhite) {
    // The white square inside the frame lies outside all of these boxes, so a white pixel here can
    // mean a box that has slid onto it.
    for (const Box& r : EveryTileSheetSprite()) {
        EXPECT_EQ(CountPixels(TileSheet(), r, [](QRgb c) { return c == kWhite; }), 0)
            << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

// Separates digit strokes from the tile around them. The violet rim has a grey value of 157, far
// above the limit of 64, so it does not count as dark.
bool IsDark(QRgb c) { return qGray(c) < 64; }

TEST(SpriteSheets, EveryGlyphSlotHoldsItsOwnDigits) {
    // One set serves both directions, so a row glyph must also differ from each column glyph,
    // including the one for the same number.
    std::set<std::string> seen;
    for (int n = 1; n <= 50; ++n) {
        for (bool column : {true, false}) {
            SCOPED_TRACE((column ? "column " : "row ") + std::to_string(n));
            const Box r = column ? ColumnGlyph(n) : RowGlyph(n);
            EXPECT_GE(CountPixels(TileSheet(), r, IsDark), 10);
            const QImage glyph = Cut(TileSheet(), r);
            // The copy is 15 by 15 pixels of four bytes, 900 bytes in all, without padding at the
            // row ends. Equal strings therefore mean equal pictures, and insert reports false for
            // one that was already there.
            const std::string bytes(reinterpret_cast<const char*>(glyph.constBits()),
                                    glyph.sizeInBytes());
            EXPECT_TRUE(seen.insert(bytes).second) << "duplicate glyph";
        }
    }
    // The blanks must have no dark pixel at all, so they cannot be taken for a glyph.
    EXPECT_EQ(CountPixels(TileSheet(), ColumnBlank(), IsDark), 0);
    EXPECT_EQ(CountPixels(TileSheet(), RowBlank(), IsDark), 0);
    // The rims: violet down the left of column tiles, along the top of row tiles.
    for (int i = 0; i < 15; ++i) {
        // Only the tiles of the number 7 are sampled for the rims.
        EXPECT_EQ(At(TileSheet(), ColumnGlyph(7).Left, ColumnGlyph(7).Top + i), kRing);
        EXPECT_EQ(At(TileSheet(), RowGlyph(7).Left + i, RowGlyph(7).Top), kRing);
    }
}

TEST(SpriteSheets, BlankCanvasIsAllBlack) {
    // Counts the pixels that differ from black over the whole 100 by 100 canvas and expects none.
    EXPECT_EQ(CountPixels(BlankCanvas(), {0, 0, 100, 100}, [](QRgb c) { return c != kBlack; }), 0);
}

TEST(SpriteSheets, EveryButtonBandHasWhiteCaptionInBothHalves) {
    // Shared by all bands and both halves, so a pressed sprite that equals its normal one fails
    // just as two equal bands do.
    std::set<std::string> seen;
    for (int band = 0; band < kButtonBands; ++band) {
        for (bool pressed : {false, true}) {
            SCOPED_TRACE(std::to_string(band) + (pressed ? " pressed" : " normal"));
            const Box r = ButtonSprite(band, pressed);
            // White is the caption's colour; twenty pixels is a lower bound that shows a caption
            // is present, not what it says.
            EXPECT_GE(CountPixels(ButtonSheet(), r, [](QRgb c) { return c == kWhite; }), 20);
            const QImage sprite = Cut(ButtonSheet(), r);
            const std::string bytes(reinterpret_cast<const char*>(sprite.constBits()),
                                    sprite.sizeInBytes());
            EXPECT_TRUE(seen.insert(bytes).second) << "duplicate sprite";
        }
        // The plate: light top-left bevel, dark bottom-right bevel on the normal sprite.
        const Box r = ButtonSprite(band, false);
        EXPECT_EQ(At(ButtonSheet(), r.Left + 5, r.Top), 0xFF7C68F0u);
        // Right is excluded, so the last column of the sprite is one less: x 149 for the normal
        // half.
        EXPECT_EQ(At(ButtonSheet(), r.Right - 1, r.Top + 20), 0xFF241291u);
    }
}

TEST(SpriteSheets, AboutPictureIsAPicture) {
    std::set<QRgb> colours;
    // Every third pixel in both directions gives 54 by 54 samples. More than twenty different
    // colours among them rules out a plain fill or a simple two-colour drawing.
    for (int y = 0; y < 160; y += 3)
        for (int x = 0; x < 160; x += 3) colours.insert(At(AboutPicture(), x, y));
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace nonogram
