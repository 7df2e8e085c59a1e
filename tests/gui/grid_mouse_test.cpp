// The grid under real pointer events: clicks toggle, drags set rectangles, the red frame and the
// size indicator follow a drag, every change reaches its tile and the miniature.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "display/grid_view.h"
#include "display/sprites.h"
#include "window_fixture.h"

namespace nonogram::testing {
namespace {

// Drives the game's window with synthetic presses, moves and releases, then compares surfaces,
// Board cells and played sounds with exact expected values. The helpers turn a 1-based cell into
// pixels: 15 to a cell on the grid, 4 to a cell in the preview after a two-pixel margin. A gesture
// has two observable halves, so the order of checks matters: the red frame and the size text are
// read before the release, cells, tiles and miniature after it. The colours carry a full alpha
// byte because QImage::pixel returns ARGB and the comparisons are exact.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kAqua = 0xFF00FFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Whether the tile of `state` shows in cell (column, row), its top row and left column aside.
bool ShowsTile(const TFormGlav& form, int column, int row, std::uint8_t state) {
    // Offset 0 of a cell holds the grid line, whose colour varies, so only offsets 1 to 14 can
    // match the tile. Cell (3, 2) starts at (30, 15), which means pixels 31..44 by 16..29 are
    // compared.
    const QImage& grid = form.ImageList->Surface();
    const Box tile = CellTile(state);
    for (int dy = 1; dy < 15; ++dy) {
        for (int dx = 1; dx < 15; ++dx) {
            if (grid.pixel(15 * (column - 1) + dx, 15 * (row - 1) + dy) !=
                TileSheet().pixel(tile.Left + dx, tile.Top + dy)) {
                return false;
            }
        }
    }
    return true;
}

// The colour of cell (column, row)'s 4 x 4 block in the preview, or 0 when the block is not
// uniform.
QRgb PreviewBlock(const TFormGlav& form, int column, int row) {
    // Blocks start at pixel 2, inside the white outline and a black ring one pixel wide. Cell (3,
    // 2) therefore covers x 10..13 and y 6..9. The 0 returned for a mixed block is fully
    // transparent, so it equals none of the opaque colours the tests expect.
    const QImage& preview = form.ImageP2->Surface();
    const QRgb first = preview.pixel(2 + 4 * (column - 1), 2 + 4 * (row - 1));
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            if (preview.pixel(2 + 4 * (column - 1) + dx, 2 + 4 * (row - 1) + dy) != first) return 0;
        }
    }
    return first;
}

// QRect's right() and bottom() are the last pixels inside the rectangle, hence the inclusive
// loops. The area is not clipped, so callers must keep it within the image.
int CountColour(const QImage& image, QRect area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour;
    }
    return count;
}

// Whether the one-pixel outline of `box` (right and bottom exclusive) is red all round.
bool RedOutline(const QImage& grid, QRect box) {
    // Each of the four sides must be red over its full length, so a single missing pixel fails.
    // The corners belong to two sides and are tested twice, which does no harm because the counts
    // are never added up.
    return CountColour(grid, QRect(box.left(), box.top(), box.width(), 1), kRed) == box.width() &&
           CountColour(grid, QRect(box.left(), box.bottom(), box.width(), 1), kRed) ==
               box.width() &&
           CountColour(grid, QRect(box.left(), box.top(), 1, box.height()), kRed) == box.height() &&
           CountColour(grid, QRect(box.right(), box.top(), 1, box.height()), kRed) == box.height();
}

// With the default 10 x 8 cells the grid image is 15 * 10 + 1 = 151 by 15 * 8 + 1 = 121 pixels,
// the extra one being the closing line. The literal 151 and 121 in the tests rest on these
// defaults.
struct GridWindow : Window {
    GridWindow(int width = 10, int height = 8) {
        Show();
        Load(width, height, 1, 1);
    }
};

// Each dimension is set to zero on its own, so a check of only one of them would not pass. Both
// passes share one window, so state left by the first refused press would also disturb the second.
TEST(GridMouse, APressOnABoardWithoutAGridLeavesNothingBehind) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    // The grid is on screen, but the Board holds none (as after a file that changed under a load).
    for (const auto& [width, height] : {std::pair{0, 8}, {10, 0}}) {
        f.board.GridWidth = width;
        f.board.GridHeight = height;
        // A deep copy, so that it stays the picture from before the press whatever is drawn on the
        // surface later.
        const QImage grid = f.ImageList->Surface().copy();
        window.Press(Qt::LeftButton, window.CellPoint(1, 1));
        EXPECT_EQ(f.ImageList->Surface(), grid) << "a red frame was drawn";
        EXPECT_FALSE(f.Clip().Active().has_value());
        window.Move(window.CellPoint(3, 2));
        window.Release(Qt::LeftButton, window.CellPoint(3, 2));
        EXPECT_EQ(f.ImageList->Surface(), grid) << width << " x " << height;
        EXPECT_FALSE(f.Image4->isVisible()) << "the indicator was shown";
        EXPECT_EQ(CountColour(f.ImageList->Surface(), f.ImageList->Surface().rect(), kRed), 0);
    }
}

TEST(GridMouse, ClickTogglesTheCellItsTileAndItsMiniatureBlock) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    const QPoint cell = window.CellPoint(3, 2);

    window.Press(Qt::LeftButton, cell);
    // The frame takes in the lines on both sides of the cell, so it is 15 + 1 = 16 pixels square
    // from (30, 15).
    EXPECT_TRUE(RedOutline(f.ImageList->Surface(), QRect(30, 15, 16, 16)))
        << "the anchor is framed";
    ASSERT_TRUE(f.Clip().Active().has_value());
    // The pointer is held inside the grid image less two pixels on every side, in screen
    // coordinates: 147 x 117 here. The release must lift this again.
    EXPECT_EQ(*f.Clip().Active(),
              QRect(f.ImageList->mapToGlobal(QPoint(2, 2)), QSize(151 - 4, 121 - 4)));
    window.Release(Qt::LeftButton, cell);

    EXPECT_FALSE(f.Clip().Active().has_value());
    EXPECT_EQ(f.board.Cells[CellIndex(3, 2)], csFilled);
    EXPECT_TRUE(ShowsTile(f, 3, 2, csFilled));
    EXPECT_EQ(CountColour(f.ImageList->Surface(), QRect(0, 0, 151, 121), kRed), 0);
    // The small miniature has one pixel per cell counted from zero, so cell (3, 2) is pixel (2,
    // 1).
    EXPECT_EQ(f.ImageP1->Surface().pixel(2, 1), kAqua);
    EXPECT_EQ(PreviewBlock(f, 3, 2), kAqua);
    EXPECT_EQ(PreviewBlock(f, 2, 2), kBlack);
    EXPECT_FALSE(f.Image4->isVisible()) << "a click shows no size";
    // Comparing the whole list also proves that the press made no sound of its own and that the
    // release played just one.
    EXPECT_EQ(window.Sound.Played, (std::vector<std::string>{"sounds/click.wav"}));

    // The cell is still filled from the left click, so this shows a right click replacing a fill
    // with a cross rather than clearing it.
    window.Press(Qt::RightButton, cell);
    window.Release(Qt::RightButton, cell);
    EXPECT_EQ(f.board.Cells[CellIndex(3, 2)], csCrossed);
    EXPECT_TRUE(ShowsTile(f, 3, 2, csCrossed));
    EXPECT_EQ(PreviewBlock(f, 3, 2), kBlack) << "crosses do not show in the miniature";
    EXPECT_EQ(window.Sound.Played.back(), "sounds/back.wav");
}

TEST(GridMouse, DragUpAndRightFramesAndMeasuresThenSetsTheRectangle) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    // Written straight into the Board, without painting. A drag that toggled would empty this
    // cell, and one that skipped cells already filled would leave its tile and preview block
    // unpainted; the loop after the release would catch either.
    f.board.Cells[CellIndex(3, 4)] = csFilled;  // set, not toggled, by the drag

    window.Press(Qt::LeftButton, window.CellPoint(2, 5));
    window.Move(window.CellPoint(3, 5));
    window.Move(window.CellPoint(5, 3));
    // Columns 2..5, rows 3..5: the rectangle (15, 30, 76, 76).
    const QImage& grid = f.ImageList->Surface();
    // Four columns make 4 * 15 + 1 = 61 pixels and three rows make 3 * 15 + 1 = 46.
    EXPECT_TRUE(RedOutline(grid, QRect(15, 30, 61, 46)));
    // The height counts as 44 because the two horizontal sides already hold the corners, giving
    // 210 in all. An exact total also proves that the smaller frame from the move to (3, 5) was
    // erased.
    EXPECT_EQ(CountColour(grid, QRect(0, 0, 151, 121), kRed), 2 * 61 + 2 * 44);
    EXPECT_TRUE(f.Image4->isVisible());
    EXPECT_GT(CountColour(f.Image4->Surface(), QRect(0, 0, 100, 22), kAqua), 20);

    window.Release(Qt::LeftButton, window.CellPoint(5, 3));
    // Every cell is visited, not just the rectangle, so a change that spills over an edge fails
    // too.
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const bool inside = column >= 2 && column <= 5 && row >= 3 && row <= 5;
            EXPECT_EQ(f.board.Cells[CellIndex(column, row)], inside ? csFilled : csEmpty)
                << column << "," << row;
            EXPECT_TRUE(ShowsTile(f, column, row, inside ? csFilled : csEmpty))
                << column << "," << row;
            EXPECT_EQ(PreviewBlock(f, column, row), inside ? kAqua : kBlack)
                << column << "," << row;
        }
    }
    EXPECT_EQ(CountColour(grid, QRect(0, 0, 151, 121), kRed), 0);
    // After the release the indicator is painted black but stays on screen, unlike after a click,
    // which never shows it.
    EXPECT_EQ(CountColour(f.Image4->Surface(), QRect(0, 0, 100, 22), kBlack), 100 * 22)
        << "blanked";
    EXPECT_TRUE(f.Image4->isVisible());
    EXPECT_EQ(window.Sound.Played, (std::vector<std::string>{"sounds/click.wav"}));

    // A right drag over part of the block crosses its cells and blackens their blocks.
    window.Press(Qt::RightButton, window.CellPoint(5, 5));
    window.Move(window.CellPoint(4, 4));
    window.Release(Qt::RightButton, window.CellPoint(4, 4));
    for (const auto& [column, row] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
        EXPECT_EQ(f.board.Cells[CellIndex(column, row)], csCrossed);
        EXPECT_TRUE(ShowsTile(f, column, row, csCrossed));
        EXPECT_EQ(PreviewBlock(f, column, row), kBlack);
    }
    // Column 3 lies just outside the right drag's columns 4..5, so its fill must survive.
    EXPECT_EQ(PreviewBlock(f, 3, 4), kAqua);
    EXPECT_EQ(window.Sound.Played.back(), "sounds/back.wav");
}

TEST(GridMouse, IndicatorTextIsCentredAquaOnBlack) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    window.Press(Qt::RightButton, window.CellPoint(1, 1));
    window.Move(window.CellPoint(3, 2));
    EXPECT_EQ(SelectionSizeText(3, 2), QString("3 X 2"));
    const QImage& indicator = f.Image4->Surface();
    // Both start outside 0..99, so the first aqua pixel found replaces them.
    int left = 100;
    int right = -1;
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QRgb pixel = indicator.pixel(x, y);
            // Only the two pure colours may occur, which rules out smoothed glyph edges with
            // blended shades.
            EXPECT_TRUE(pixel == kAqua || pixel == kBlack) << x << "," << y;
            if (pixel == kAqua) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Liberation Serif answers to the font's name: "3 X 2" is 41 pixels wide, drawn from x 29.
    EXPECT_EQ(QFontMetrics(IndicatorFont()).horizontalAdvance("3 X 2"), 41);
    EXPECT_GE(left, 29);
    EXPECT_LE(right, 29 + 41);
    // Compares the blank margins left and right of the ink. They may differ by a few pixels
    // because glyphs need not fill their advance width.
    EXPECT_LE(std::abs((left - 0) - (99 - right)), 6) << left << " " << right;
    window.Release(Qt::RightButton, window.CellPoint(3, 2));
    EXPECT_EQ(window.Sound.Played, (std::vector<std::string>{"sounds/back.wav"}));
    EXPECT_EQ(f.board.Cells[CellIndex(2, 2)], csCrossed);
}

// Once the pointer has left the anchor the gesture shows a size even when it returns, whereas a
// click that never moved keeps the indicator hidden.
TEST(GridMouse, LeavingTheAnchorAndComingBackShowsOneByOne) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    window.Press(Qt::LeftButton, window.CellPoint(4, 4));
    window.Move(window.CellPoint(5, 4));
    window.Move(window.CellPoint(4, 4));
    EXPECT_TRUE(RedOutline(f.ImageList->Surface(), QRect(45, 45, 16, 16)));
    QImage expected = f.Image4->Surface().copy();
    // The text of a one-by-one selection, drawn the same way on a blank indicator.
    ImageControl reference(nullptr, 100, 22);
    ShowSelectionSize(reference, BlankCanvas(), 1, 1);
    EXPECT_EQ(expected, reference.Surface());
    window.Release(Qt::LeftButton, window.CellPoint(4, 4));
    EXPECT_EQ(f.board.Cells[CellIndex(4, 4)], csFilled) << "toggled as a click";
}

TEST(GridMouse, MiddleDragChangesNothingButRedrawsAndBlanks) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    // A full copy of the Board, since the handlers work on the form's own one.
    const Board before = f.board;
    window.Press(Qt::MiddleButton, window.CellPoint(1, 1));
    window.Move(window.CellPoint(4, 3));
    EXPECT_TRUE(f.Image4->isVisible());
    window.Release(Qt::MiddleButton, window.CellPoint(4, 3));
    EXPECT_EQ(f.board.Cells, before.Cells);
    EXPECT_TRUE(window.Sound.Played.empty());
    EXPECT_EQ(CountColour(f.ImageList->Surface(), QRect(0, 0, 151, 121), kRed), 0);
    EXPECT_EQ(CountColour(f.Image4->Surface(), QRect(0, 0, 100, 22), kBlack), 100 * 22);
    EXPECT_FALSE(f.drag.Dragging);
}

TEST(GridMouse, ReleaseWithoutAPressOnlyLiftsTheClip) {
    GridWindow window;
    TFormGlav& f = *window.Form;
    const Board before = f.board;
    const QImage gridBefore = f.ImageList->Surface().copy();
    f.Clip().Confine(QRect(0, 0, 50, 50), 0);
    // The toolkit drops a release whose press it never saw, so the handler is called directly.
    f.ImageListMouseUp(MouseButton::Left, 20, 20);
    EXPECT_FALSE(f.Clip().Active().has_value());
    EXPECT_EQ(f.board.Cells, before.Cells);
    EXPECT_EQ(f.ImageList->Surface(), gridBefore);
    EXPECT_TRUE(window.Sound.Played.empty());
}

// After a drag the lines are drawn again: navy every fifth line, teal between, on the width.
struct LinesCase {
    int GridWidth;
    // The x positions of the navy lines; every fifth line falls on a multiple of 5 * 15 = 75.
    std::vector<int> Navy;
};

class GridLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(GridLines, EveryFifthLineIsNavy) {
    const LinesCase& c = GetParam();
    GridWindow window(c.GridWidth, 6);
    TFormGlav& f = *window.Form;
    window.Press(Qt::LeftButton, window.CellPoint(1, 1));
    window.Move(window.CellPoint(2, 1));
    const QImage& grid = f.ImageList->Surface();
    // This is y 85, between the horizontal lines at 75 and 90, so only vertical lines can colour
    // the sampled pixels. The frame round cells (1, 1) and (2, 1) ends at y 15.
    const int bottomRow = 15 * 6 - 5;  // a pixel row below the red frame
    for (int x = 0; x <= 15 * c.GridWidth; x += 15) {
        const bool navy = std::find(c.Navy.begin(), c.Navy.end(), x) != c.Navy.end();
        EXPECT_EQ(grid.pixel(x, bottomRow), navy ? kNavy : kTeal) << "x " << x;
    }
    // The sampled column lies inside the last cell, clear of the vertical lines and right of the
    // frame, which ends at x 30. Of the seven lines, those at y 0 and 75 are navy and the closing
    // one at 90 is teal.
    for (int y = 0; y <= 90; y += 15)
        EXPECT_EQ(grid.pixel(15 * c.GridWidth - 3, y), y % 75 == 0 ? kNavy : kTeal);
    window.Release(Qt::LeftButton, window.CellPoint(2, 1));
}

// Width 10 closes on a navy line at 150; width 7 closes at 105, which must be teal because the
// edge gets no special colour.
INSTANTIATE_TEST_SUITE_P(Widths, GridLines,
                         ::testing::Values(LinesCase{10, {0, 75, 150}}, LinesCase{7, {0, 75}}));

TEST(Preview, IsPlacedAndOutlinedForTheGridSize) {
    struct Case {
        int GridWidth, GridHeight;
        QRect Geometry;
    };
    // A preview measures 4 * cells + 4 pixels each way and is centred on (929, 474): for 15 x 20
    // that is 64 x 84 from (897, 432). Width 50 would start at 929 - 102 = 827 and end at 1031,
    // past the 1024-pixel window, so it is moved left to 820.
    for (const Case& c : {Case{1, 1, {925, 470, 8, 8}}, Case{15, 20, {897, 432, 64, 84}},
                          Case{50, 49, {1024 - 204, 374, 204, 200}}}) {  // whole, at the edge
        GridWindow window(c.GridWidth, c.GridHeight);
        TFormGlav& f = *window.Form;
        EXPECT_EQ(f.ImageP2->geometry(), c.Geometry) << c.GridWidth;
        const QImage& preview = f.ImageP2->Surface();
        const int w = c.Geometry.width();
        const int h = c.Geometry.height();
        // The white outline is one pixel thick with its corners counted once. Since the count
        // covers the whole image, white elsewhere would fail as well.
        EXPECT_EQ(CountColour(preview, QRect(0, 0, w, h), kWhite), 2 * w + 2 * h - 4);
        EXPECT_EQ(CountColour(preview, QRect(1, 1, w - 2, h - 2), kBlack), (w - 2) * (h - 2));
    }
}

TEST(Preview, OneByOnePuzzleShowsItsCellAsAnAquaBlock) {
    GridWindow window(1, 1);
    TFormGlav& f = *window.Form;
    window.Press(Qt::LeftButton, window.CellPoint(1, 1));
    window.Release(Qt::LeftButton, window.CellPoint(1, 1));
    const QImage& preview = f.ImageP2->Surface();
    // The three counts account for all 64 pixels: 28 of outline, 16 of cell, and a black ring of
    // 36 - 16 = 20 between them.
    EXPECT_EQ(CountColour(preview, QRect(0, 0, 8, 8), kWhite), 28);
    EXPECT_EQ(CountColour(preview, QRect(2, 2, 4, 4), kAqua), 16);
    EXPECT_EQ(CountColour(preview, QRect(1, 1, 6, 6), kBlack), 20);
}

}  // namespace
}  // namespace nonogram::testing
