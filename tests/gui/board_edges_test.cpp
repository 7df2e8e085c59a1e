// The board's edges: the grid's border lines made by the tiles beyond it, the tallest grid whose
// bottom border comes only with the lines of a drag, the frame pieces on every side, clues beyond
// the depth, the preview's place on odd screen sizes.
#include <gtest/gtest.h>

#include "display/clue_frame.h"
#include "display/miniature.h"
#include "display/sprites.h"
#include "window_fixture.h"

namespace nonogram::testing {
namespace {

constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kTeal = 0xFF008080;
constexpr QRgb kWhite = 0xFFFFFFFF;

TEST(GridBorder, TilesBeyondTheGridDrawTheRightAndBottomBorders) {
    Window window;
    window.Show();
    window.Load(7, 6, 1, 1);
    const QImage& grid = window.Form->ImageList->Surface();
    for (int y = 1; y < 90; ++y) {
        if (y != 75) {
            EXPECT_EQ(grid.pixel(105, y), kTeal) << y;  // tiles of column 8
        }
    }
    for (int x = 1; x < 105; ++x) {
        if (x != 75) {
            EXPECT_EQ(grid.pixel(x, 90), kTeal) << x;  // tiles of row 7
        }
    }
    EXPECT_EQ(grid.pixel(105, 90), kTeal);
}

TEST(GridBorder, TallestGridGetsItsBottomBorderFromTheFirstDragLines) {
    Window window;
    window.Show();
    window.Load(50, 49, 1, 1);
    TFormGlav& f = *window.Form;
    ASSERT_EQ(f.ImageList->size(), QSize(751, 736));
    const QImage& grid = f.ImageList->Surface();
    ASSERT_GE(grid.width(), 751);
    ASSERT_GE(grid.height(), 736) << "the surface covers the whole grid image";
    // Row 49 holds its tiles; below it no index is left, so the border row stays white
    // where no navy guide line crosses it.
    EXPECT_EQ(grid.pixel(7, 15 * 48 + 7), TileSheet().pixel(7, 7));
    EXPECT_EQ(grid.pixel(15 * 49 + 7, 15 * 48 + 7), TileSheet().pixel(7, 7));
    for (int x = 0; x <= 750; ++x) EXPECT_EQ(grid.pixel(x, 735), x % 75 == 0 ? kNavy : kWhite) << x;

    window.Press(Qt::LeftButton, window.CellPoint(1, 48));
    window.Move(window.CellPoint(2, 48));
    for (int x = 0; x <= 750; ++x) EXPECT_EQ(grid.pixel(x, 735), x % 75 == 0 ? kNavy : kTeal) << x;
    window.Release(Qt::LeftButton, window.CellPoint(2, 48));
    const QImage shot = f.grab().toImage();
    const QPoint corner = f.ImageList->geometry().topLeft();
    EXPECT_EQ(shot.pixel(corner + QPoint(20, 735)) | 0xFF000000u, kTeal) << "the border row is shown";
    EXPECT_EQ(shot.pixel(corner + QPoint(22, 15 * 48 + 7)), TileSheet().pixel(7, 7)) << "so is row 49";
}

}  // namespace
}  // namespace nonogram::testing
