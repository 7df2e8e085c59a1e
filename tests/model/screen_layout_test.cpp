/*
 * Checks the conversions between pixels and lines of cells, numbered from 1 at a pitch of 15
 * pixels, and the sizes built from them.
 */
#include "model/screen_layout.h"

#include <gtest/gtest.h>

#include <climits>

namespace nonogram {
namespace {

TEST(ScreenLayout, PixelsFallInTheLineOfCellsThatCoversThem) {
    const struct {
        int Pixel;
        int Line;
    } cases[] = {
        // The first cells.
        {0, 1},
        {14, 1},
        {15, 2},
        {29, 2},
        {30, 3},
        // The last of 50, and one past the grid.
        {734, 49},
        {735, 50},
        {749, 50},
        {750, 51},
        // Before the grid's corner.
        {-1, 0},
        {-15, 0},
        {-16, -1},
        // No overflow at the limits.
        {INT_MAX, 143165577},
        {INT_MIN, -143165576},
    };
    for (const auto& c : cases) EXPECT_EQ(CellLineAt(c.Pixel), c.Line) << c.Pixel;
}

TEST(ScreenLayout, EveryPixelOfACellLeadsBackToIt) {
    for (int line = -3; line <= 52; ++line) {
        const int first = CellOffset(line);
        for (int pixel = first; pixel < first + CellPitch; ++pixel) {
            ASSERT_EQ(CellLineAt(pixel), line) << "pixel " << pixel;
        }
    }
    EXPECT_EQ(CellOffset(1), 0);
    EXPECT_EQ(CellOffset(50), 735);
}

TEST(ScreenLayout, TheClueFrameHoldsCluesGridAndBorder) {
    const struct {
        // Each extent is 15 * (Depth + Cells) + 39, for example 15 * 51 + 39 = 804.
        int Depth, Cells, Extent;
    } cases[] = {{1, 1, 69}, {2, 49, 804}, {12, 50, 969}, {0, 0, 39}};
    for (const auto& c : cases) {
        EXPECT_EQ(ClueFrameExtent(c.Depth, c.Cells), c.Extent) << c.Depth << " " << c.Cells;
    }
    EXPECT_EQ(FrameGridOffset(3), 64);
    EXPECT_EQ(GridExtent(49), 736);
}

}  // namespace
}  // namespace nonogram
