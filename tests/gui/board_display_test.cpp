// The board on screen: the clue frame and its placing, the grid image, the miniature preview.
#include <gtest/gtest.h>

#include "display/clue_frame.h"
#include "display/sprites.h"
#include "window_fixture.h"

namespace nonogram::testing {
namespace {

// Whether the w x h block of `surface` at (x, y) is pixel for pixel the sheet rectangle.
bool ShowsSprite(const QImage& surface, int x, int y, const QImage& sheet, Box sprite) {
    // Box edges are half-open: Right and Bottom lie one past the last pixel, so a box from 0 to 15
    // compares 15 columns. An empty box compares nothing and counts as a match.
    for (int dy = 0; dy < sprite.Bottom - sprite.Top; ++dy) {
        for (int dx = 0; dx < sprite.Right - sprite.Left; ++dx) {
            if (surface.pixel(x + dx, y + dy) != sheet.pixel(sprite.Left + dx, sprite.Top + dy))
                return false;
        }
    }
    return true;
}

// Whether every pixel of the area has the colour; the first one that does not is printed.
::testing::AssertionResult AllOf(const QImage& surface, QRect area, QRgb colour) {
    // QRect::bottom() and right() are the last row and column inside the area, hence the <=.
    // QRect(19, 19, 45, 30) covers x 19..63 and y 19..48. An empty area succeeds.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (surface.pixel(x, y) != colour) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << surface.pixel(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The same, leaving out the sprite's top row and left column, which a guide line may cover.
bool ShowsSpriteUnderLines(const QImage& surface, int x, int y, const QImage& sheet, Box sprite) {
    // Surface and sprite both move by one pixel so that they stay aligned, while Right and Bottom
    // keep their values: of a 15 x 15 tile the lower right 14 x 14 pixels are compared.
    return ShowsSprite(surface, x + 1, y + 1, sheet,
                       Box{sprite.Left + 1, sprite.Top + 1, sprite.Right, sprite.Bottom});
}

// The colours carry full alpha because they are compared with whole QRgb values, alpha included.
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kWhite = 0xFFFFFFFF;

// 5 x 5, two clue rows above, three clue columns to the left.
Clues SmallClues() {
    // Columns come first, then rows, and each list starts with the number nearest the grid: column
    // 1 shows 1 just above the grid and 2 over it.
    return Clues{{{1, 2}, {3}, {0}, {5}, {1, 1}}, {{1, 2, 1}, {3}, {11}, {50}, {2}}};
}

TEST(ClueFrame, FiveByFiveBoardWithDepthsTwoAndThree) {
    Window window;
    window.Show();
    window.Load(5, 5, 2, 3, SmallClues());
    TFormGlav& f = *window.Form;
    const QImage& frame = f.Imageform->Surface();
    const QImage& tiles = TileSheet();

    // The frame measures 15 * (3 + 5) + 39 = 159 by 15 * (2 + 5) + 39 = 144. The grid starts 19 +
    // 15 * 3 = 64 pixels across and 19 + 15 * 2 = 49 down inside it, and has one pixel more than
    // its 75 for the closing line.
    EXPECT_EQ(f.Imageform->geometry(), QRect(337, 312, 159, 144));
    EXPECT_EQ(f.ImageList->geometry(), QRect(337 + 64, 312 + 49, 76, 76));
    EXPECT_TRUE(f.ImageList->isVisible());
    EXPECT_TRUE(f.Imageform->isVisible());

    const Box corner = CornerFill();
    const QRgb cornerColour = tiles.pixel(corner.Left, corner.Top);
    EXPECT_TRUE(AllOf(frame, QRect(19, 19, 45, 30), cornerColour));

    // Column 1 starts at x 64, under a vertical guide line, so its left edge can't be compared.
    // Column 3 starts at 94, clear of the lines, and is compared whole.
    EXPECT_TRUE(ShowsSpriteUnderLines(frame, 64, 34, tiles, ColumnGlyph(1)));
    EXPECT_TRUE(ShowsSpriteUnderLines(frame, 64, 19, tiles, ColumnGlyph(2)));
    EXPECT_TRUE(ShowsSprite(frame, 94, 34, tiles, ColumnBlank()));  // the clue "0"
    EXPECT_TRUE(AllOf(frame, QRect(80, 20, 14, 14), kWhite));       // column 2 has one clue only
    EXPECT_TRUE(ShowsSpriteUnderLines(frame, 49, 49, tiles, RowGlyph(1)));
    EXPECT_TRUE(ShowsSpriteUnderLines(frame, 34, 49, tiles, RowGlyph(2)));
    EXPECT_TRUE(ShowsSpriteUnderLines(frame, 19, 49, tiles, RowGlyph(1)));
    EXPECT_TRUE(ShowsSprite(frame, 49, 79, tiles, RowGlyph(11)));
    EXPECT_TRUE(ShowsSprite(frame, 49, 94, tiles, RowGlyph(50)));

    // fpRight at (140, 19, 159, 125): its first and last rows along the edge, the ring inside.
    const Box right = FramePiece(fpRight);
    for (int dx = 0; dx < 19; ++dx) {
        EXPECT_EQ(frame.pixel(140 + dx, 19), tiles.pixel(right.Left + dx, right.Top));
        EXPECT_EQ(frame.pixel(140 + dx, 124), tiles.pixel(right.Left + dx, right.Bottom - 1));
    }
    const Box topLeft = FramePiece(fpTopLeft);
    EXPECT_TRUE(ShowsSprite(frame, 0, 0, tiles, topLeft));
    const Box bottomRight = FramePiece(fpBottomRight);
    EXPECT_TRUE(ShowsSprite(frame, 140, 125, tiles, bottomRight));

    // Guide lines: vertical at x 64 and 139 over y 19..48, horizontal at y 49 and 124 over
    // x 19..63.
    for (int x : {64, 139}) {
        // The frame's guide lines stop where the grid place begins, so the pixel just past each
        // end must not be navy.
        EXPECT_TRUE(AllOf(frame, QRect(x, 19, 1, 30), kNavy)) << x;
        EXPECT_NE(frame.pixel(x, 49), kNavy);
    }
    for (int y : {49, 124}) {
        EXPECT_TRUE(AllOf(frame, QRect(19, y, 45, 1), kNavy)) << y;
        EXPECT_NE(frame.pixel(64, y), kNavy);
    }
    // x 79 is the seam between columns 1 and 2, inside a group of five, where no guide line
    // belongs.
    EXPECT_NE(frame.pixel(79, 30), kNavy);
    // The grid place stays white: see-through under the grid image.
    EXPECT_TRUE(AllOf(frame, QRect(65, 50, 74, 74), kWhite));
}

// Numbers without a glyph get the blank tile; cell values other than the three states show empty.
TEST(ClueFrame, OutOfRangeValuesDrawBlankTiles) {
    Window window;
    window.Show();
    window.Load(5, 5, 2, 3);
    TFormGlav& f = *window.Form;
    BoardDisplay& view = f.Display();
    // The arguments are column, position and number. Columns 2 to 4 and rows 2 and 3 begin off the
    // guide lines, so whole tiles can be compared: column 2 starts at 64 + 15 = 79.
    view.DrawColumnClue(2, 1, 0);
    view.DrawColumnClue(3, 1, 51);
    view.DrawColumnClue(4, 1, -7);
    view.DrawRowClue(2, 1, 0);
    view.DrawRowClue(3, 1, 1000);
    view.PaintCellTile(2, 2, 7);
    const QImage& frame = f.Imageform->Surface();
    EXPECT_TRUE(ShowsSprite(frame, 79, 34, TileSheet(), ColumnBlank()));
    EXPECT_TRUE(ShowsSprite(frame, 94, 34, TileSheet(), ColumnBlank()));
    EXPECT_TRUE(ShowsSprite(frame, 109, 34, TileSheet(), ColumnBlank()));
    EXPECT_TRUE(ShowsSprite(frame, 49, 64, TileSheet(), RowBlank()));
    EXPECT_TRUE(ShowsSprite(frame, 49, 79, TileSheet(), RowBlank()));
    EXPECT_TRUE(ShowsSprite(f.ImageList->Surface(), 15, 15, TileSheet(), CellTile(csEmpty)));
}

TEST(ClueFrame, IsShownWithWhiteSeeThrough) {
    Window window;
    window.Show();
    window.Load(5, 5, 2, 3, SmallClues());
    TFormGlav& f = *window.Form;
    // With the grid image hidden, the frame's own grid place is what the shot shows there.
    f.ImageList->hide();
    const QImage shot = f.grab().toImage();
    // The white grid place and the unpainted clue cells show the window's black.
    EXPECT_EQ(shot.pixel(337 + 100, 312 + 80), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(337 + 85, 312 + 25), qRgb(0, 0, 0));
    // Setting the alpha bits leaves just the colour to decide the comparison.
    EXPECT_EQ(shot.pixel(337 + 64, 312 + 20) | 0xFF000000u, kNavy);
}

struct PlaceCase {
    QSize Window;
    int GridWidth, GridHeight, TopDepth, LeftDepth;
    QRect Frame;
};

class FramePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FramePlace, RoundsHalvesToEven) {
    const PlaceCase& c = GetParam();
    ImageControl frame(nullptr, 1000, 1000);
    QWidget grid;
    // The height is handed in from the expected rectangle, so the case tests the width and the
    // place, not how the height is worked out.
    LayoutBoard(frame, grid, c.Window, TileSheet(), c.GridWidth, c.GridHeight, c.TopDepth,
                c.LeftDepth, c.Frame.height());
    EXPECT_EQ(frame.geometry(), c.Frame);
    EXPECT_EQ(grid.pos(), c.Frame.topLeft() + QPoint(19 + 15 * c.LeftDepth, 19 + 15 * c.TopDepth));
}

// The noted halves are (window width - frame width) / 2, before 95 is taken off: (1024 - 159) / 2
// = 432.5 goes to 432, giving x 337. Rounding halves up would give 338. The tops round alike: (768
// - 399) / 2 = 184.5 gives 184.
INSTANTIATE_TEST_SUITE_P(
    Windows, FramePlace,
    ::testing::Values(PlaceCase{{1024, 768}, 5, 5, 2, 3, {337, 312, 159, 144}},      // 432.5 -> 432
                      PlaceCase{{1024, 768}, 17, 20, 4, 3, {247, 184, 339, 399}},    // 342.5 -> 342
                      PlaceCase{{1024, 768}, 10, 10, 2, 4, {293, 274, 249, 219}},    // 387.5 -> 388
                      PlaceCase{{800, 600}, 50, 30, 6, 12, {-179, 10, 969, 579}}));  // -84.5 -> -84

TEST(ClueFrame, SavedGameLeavesTheLastRowToTheBackground) {
    const Box bottomLeft = FramePiece(fpBottomLeft);
    const Box bottom = FramePiece(fpBottom);
    for (bool savedGame : {false, true}) {
        Window window;
        window.Show();
        window.Load(5, 5, 2, 3, SmallClues(), savedGame);
        const QImage& frame = window.Form->Imageform->Surface();
        const QImage& tiles = TileSheet();
        const int h = 144;
        // The bottom pieces start at row 125 either way. They end at row 143 for a puzzle and at
        // 142 for a saved game, whose row 143 stays white.
        const int glowEnd = savedGame ? h - 1 : h;  // first row past the bottom glow
        EXPECT_EQ(frame.pixel(0, glowEnd - 1), tiles.pixel(bottomLeft.Left, bottomLeft.Bottom - 1));
        EXPECT_EQ(frame.pixel(19, glowEnd - 1), tiles.pixel(bottom.Left, bottom.Bottom - 1));
        EXPECT_EQ(frame.pixel(19, h - 19), tiles.pixel(bottom.Left, bottom.Top));
        EXPECT_EQ(AllOf(frame, QRect(0, h - 1, 159, 1), kWhite), savedGame);
    }
}

TEST(ClueFrame, SmallBoardAfterALargeOneLeavesNothingOfIt) {
    Window window;
    window.Show();
    Clues large;
    large.Columns.assign(40, {7, 12, 3, 9});
    large.Rows.assign(40, {1, 2, 3, 4, 5, 6});
    // This frame is 729 x 699 on the same surface that the 159 x 144 one then reuses, so whatever
    // the second load fails to clear would remain.
    window.Load(40, 40, 4, 6, large);
    window.Load(5, 5, 2, 3, SmallClues());
    TFormGlav& f = *window.Form;
    const QImage& frame = f.Imageform->Surface();
    // This strip right of the small frame and the one below it together cover the whole surface
    // outside it.
    EXPECT_TRUE(AllOf(frame, QRect(159, 0, 1000 - 159, 1000), kWhite));
    EXPECT_TRUE(AllOf(frame, QRect(0, 144, 159, 1000 - 144), kWhite));
    // The visible grid holds empty tiles only.
    const QImage& grid = f.ImageList->Surface();
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            EXPECT_TRUE(ShowsSpriteUnderLines(grid, 15 * (column - 1), 15 * (row - 1), TileSheet(),
                                              CellTile(csEmpty)));
        }
    }
    const QImage shot = f.grab().toImage();
    // Both points lie outside the small frame but inside the area the large one covered.
    EXPECT_EQ(shot.pixel(337 + 200, 312 + 200), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(300, 100), qRgb(0, 0, 0));
}

TEST(GridImage, AfterALoadShowsEmptyTilesAndNavyGuideLines) {
    Window window;
    window.Show();
    window.Load(12, 7, 1, 1);
    const QImage& grid = window.Form->ImageList->Surface();
    EXPECT_EQ(window.Form->ImageList->size(), QSize(181, 106));
    EXPECT_TRUE(ShowsSprite(grid, 15, 15, TileSheet(), CellTile(csEmpty)));
    // Column 12 starts at 15 * 11 = 165 and row 7 at 15 * 6 = 90, so this is the last cell.
    EXPECT_TRUE(ShowsSprite(grid, 165, 90, TileSheet(), CellTile(csEmpty)));
    for (int x = 0; x <= 180; x += 15) {
        // A guide line comes every five cells, or 75 pixels: x 0, 75 and 150 here. The right
        // border at 180 is no multiple of 75 and stays teal.
        const bool navy = x % 75 == 0;
        EXPECT_EQ(grid.pixel(x, 50) == kNavy, navy) << x;
        if (!navy) {
            EXPECT_EQ(grid.pixel(x, 50), kTeal) << x;  // the tiles' own teal edges
        }
    }
    EXPECT_TRUE(AllOf(grid, QRect(0, 0, 181, 1), kNavy));
    EXPECT_TRUE(AllOf(grid, QRect(0, 75, 181, 1), kNavy));
}

TEST(ClueFrame, LastGuideLineFallsOnTheSeamOnlyForMultiplesOfFive) {
    for (int gridWidth : {12, 15}) {
        Window window;
        window.Show();
        window.Load(gridWidth, 5, 1, 1);
        const QImage& frame = window.Form->Imageform->Surface();
        // The seam is the last column before the 19-pixel right piece. Guide lines run from x 34
        // in steps of 75, so width 15 puts one on its seam, 34 + 225 = 259, while width 12 has its
        // seam at 214, between 184 and 259.
        const int seam = 15 * (1 + gridWidth) + 39 - 20;
        EXPECT_EQ(AllOf(frame, QRect(seam, 19, 1, 15), kNavy), gridWidth == 15) << gridWidth;
        EXPECT_EQ(AllOf(frame, QRect(seam, 19, 1, 15), kWhite), gridWidth == 12) << gridWidth;
    }
}

}  // namespace
}  // namespace nonogram::testing
