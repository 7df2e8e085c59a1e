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

    // The board is taller than the screen: End scrolls its last rows into view.
    QTest::keyClick(f.windowHandle(), Qt::Key_End);
    window.Press(Qt::LeftButton, window.CellPoint(1, 48));
    window.Move(window.CellPoint(2, 48));
    for (int x = 0; x <= 750; ++x) EXPECT_EQ(grid.pixel(x, 735), x % 75 == 0 ? kNavy : kTeal) << x;
    window.Release(Qt::LeftButton, window.CellPoint(2, 48));
    const QImage shot = f.grab().toImage();
    const QPoint corner = f.ImageList->geometry().topLeft();
    EXPECT_EQ(shot.pixel(corner + QPoint(20, 735)) | 0xFF000000u, kTeal)
        << "the border row is shown";
    EXPECT_EQ(shot.pixel(corner + QPoint(22, 15 * 48 + 7)), TileSheet().pixel(7, 7))
        << "so is row 49";
}

// One frame piece and where it goes on a 7 x 6 board with depths 2 and 3 (W 189, H 159).
struct PieceCase {
    TFramePiece Piece;
    QRect Place;  // with bottom = H; the bottom pieces of a saved game end one row higher
    bool AlongX;  // stretched along x: every column shows the piece's first column
    bool AlongY;
};

// Column 1 and row 1 carry clues beyond their depth, which the frame strips must cover.
Clues CluesPastTheDepth() { return Clues{{{1, 2, 3, 4}, {5}}, {{1, 2, 3, 4, 5}, {6}}}; }

TEST(ClueFrame, EachFramePieceFillsItsStripAndCoversCluesPastTheDepth) {
    const PieceCase pieces[] = {
        {fpTopLeft, {0, 0, 19, 19}, false, false},
        {fpLeft, {0, 19, 19, 121}, false, true},
        {fpBottomLeft, {0, 140, 19, 19}, false, false},
        {fpBottom, {19, 140, 151, 19}, true, false},
        {fpBottomRight, {170, 140, 19, 19}, false, false},
        {fpRight, {170, 19, 19, 121}, false, true},
        {fpTopRight, {170, 0, 19, 19}, false, false},
        {fpTop, {19, 0, 151, 19}, true, false},
    };
    const QImage& tiles = TileSheet();
    for (bool savedGame : {false, true}) {
        Window window;
        window.Show();
        window.Load(7, 6, 2, 3, CluesPastTheDepth(), savedGame);
        const QImage& frame = window.Form->Imageform->Surface();
        ASSERT_EQ(window.Form->Imageform->size(), QSize(189, 159));
        for (const PieceCase& c : pieces) {
            const Box sprite = FramePiece(c.Piece);
            const bool squeezed = savedGame && c.Place.bottom() == 158;
            for (int y = c.Place.top(); y <= c.Place.bottom() - (squeezed ? 1 : 0); ++y) {
                // 19 rows squeezed into 18 keep their first and last rows.
                const bool lastRow = squeezed && y == 157;
                if (squeezed && y != c.Place.top() && !lastRow) continue;
                const int v = c.AlongY ? 0 : (lastRow ? 18 : y - c.Place.top());
                for (int x = c.Place.left(); x <= c.Place.right(); ++x) {
                    const int u = c.AlongX ? 0 : x - c.Place.left();
                    ASSERT_EQ(frame.pixel(x, y), tiles.pixel(sprite.Left + u, sprite.Top + v))
                        << "piece " << c.Piece << (savedGame ? " saved" : " puzzle") << " at " << x
                        << "," << y;
                }
            }
        }
        for (int x = 0; x < 189; ++x) EXPECT_EQ(frame.pixel(x, 158) == kWhite, savedGame) << x;
    }
}

// The last guide line lies on the seam beside the clues only when the grid's size is a multiple
// of 5.
TEST(ClueFrame, SeamRowBesideTheRowCluesTakesTheLastGuideLine) {
    for (int gridHeight : {10, 12}) {
        Window window;
        window.Show();
        window.Load(6, gridHeight, 1, 1);
        const QImage& frame = window.Form->Imageform->Surface();
        const int seam = 15 * (1 + gridHeight) + 39 - 20;
        for (int x = 19; x < 34; ++x) {
            EXPECT_EQ(frame.pixel(x, seam), gridHeight == 10 ? kNavy : kWhite)
                << gridHeight << " " << x;
        }
    }
}

// Both halvings of the preview's place round half to even; an odd screen height gives halves.
TEST(Preview, PlaceRoundsHalvesToEven) {
    struct Case {
        QSize Preview;
        int ExitTop, AboutTop;
        QPoint Place;
    };
    for (const Case& c : {Case{{64, 84}, 260, 649, {897, 432}},     // 172.5 -> 172
                          Case{{64, 80}, 260, 649, {897, 434}},     // 174.5 -> 174
                          Case{{64, 84}, 260, 647, {897, 432}}}) {  // 171.5 -> 172
        EXPECT_EQ(PreviewPlace(c.Preview, 1024, c.ExitTop, c.AboutTop), c.Place) << c.AboutTop;
    }
    // Wider than the 190-pixel strip, the preview ends at the window's right edge instead of
    // reaching past it; up to 190 pixels it stays centred on the strip.
    for (const auto& [width, left] :
         {std::pair{186, 836}, {188, 835}, {190, 834}, {192, 832}, {196, 828}, {204, 820}}) {
        EXPECT_EQ(PreviewPlace(QSize(width, 100), 1024, 260, 648).x(), left) << width;
        EXPECT_EQ(PreviewPlace(QSize(width, 100), 1920, 260, 1020).x(), left + 896) << width;
    }
    Window window(QSize(1024, 769));
    window.Show();
    window.Load(15, 20, 2, 2);
    EXPECT_EQ(window.Form->ImageAvtor->y(), 649);
    EXPECT_EQ(window.Form->ImageP2->geometry(), QRect(897, 432, 64, 84));
}

}  // namespace
}  // namespace nonogram::testing
