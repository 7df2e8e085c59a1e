#include "tools/puzzles/likeness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pictures.h"

namespace puzzles {
namespace {

using nonogram::Grid;
using nonogram::LineCell;

Grid Filled(int width, int height, bool filled) {
    Grid grid(width, height);
    for (auto& cell : grid.Cells) cell = filled ? LineCell::Filled : LineCell::Empty;
    return grid;
}

// 32 x 32 cells, every even row filled: each reduced cell covers 2 x 2 cells, exactly half of
// them filled. Clearing a cell of an even row in `cleared` of those 2 x 2 blocks (one each, in
// reading order) drops each of them to a quarter.
Grid Stripes(int cleared = 0) {
    Grid grid(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            grid.At(c, r) = r % 2 == 0 ? LineCell::Filled : LineCell::Empty;
    for (int block = 0; block < cleared; ++block)
        grid.At(2 * (block % 16), 2 * (block / 16)) = LineCell::Empty;
    return grid;
}

TEST(Likeness, ReducesByAreaAHalfFilledCellCountingAsFilled) {
    // One row of three: reduced column c covers [3c/16, 3(c+1)/16) of it; the middle cell holds
    // at least half of columns 5 to 10 (5 and 10 straddle it, two thirds inside).
    const auto reduced = Reduce(nonogram::testing::PictureOf({".#."}));
    for (int row = 0; row < kReducedSide; ++row)
        for (int column = 0; column < kReducedSide; ++column)
            EXPECT_EQ(reduced[static_cast<std::size_t>(row * kReducedSide + column)],
                      column >= 5 && column <= 10)
                << row << ", " << column;
    EXPECT_EQ(Reduce(Stripes()).count(), 256u) << "exactly half filled is filled";
    EXPECT_EQ(Reduce(Stripes(40)).count(), 256u - 40u) << "a quarter is not";
    // 16 x 16 reduces to itself.
    const Grid corner = nonogram::testing::PictureOf({
        "#...............",
        "##..............",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "...............#",
    });
    const auto itself = Reduce(corner);
    EXPECT_EQ(itself.count(), 4u);
    EXPECT_TRUE(itself[0] && itself[16] && itself[17] && itself[255]);
}

TEST(Likeness, SameDrawingAtOneSizeOrReducedAtAny) {
    struct Case {
        const char* name;
        Grid a, b;
        bool same;
    };
    const Case cases[] = {
        {"one picture twice", Stripes(), Stripes(), true},
        // 1024 cells: under 5 % is 51 cells; each cleared cell also changes one reduced cell, so
        // from 35 on only the count at one size makes them the same.
        {"51 cells of 1024 differ", Stripes(), Stripes(51), true},
        {"52 cells of 1024 differ", Stripes(), Stripes(52), false},
        {"reduced alike at another size", Stripes(), Filled(16, 16, true), true},
        {"34 reduced cells differ", Stripes(34), Filled(16, 16, true), true},
        {"35 reduced cells differ", Stripes(35), Filled(16, 16, true), false},
        {"empty and full", Filled(16, 16, false), Filled(16, 16, true), false},
        {"one drawing at two sizes", Filled(10, 7, true), Filled(40, 28, true), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameDrawing(Drawing(c.a), Drawing(c.b)).has_value(), c.same) << c.name;
        EXPECT_EQ(SameDrawing(Drawing(c.b), Drawing(c.a)).has_value(), c.same) << c.name;
    }
    EXPECT_EQ(SameDrawing(Drawing(Stripes()), Drawing(Stripes(3))),
              std::optional<std::string>("same size, 3 cells differ"));
    EXPECT_EQ(SameDrawing(Drawing(Stripes(20)), Drawing(Filled(16, 16, true))),
              std::optional<std::string>("16x16: 20 of 256 differ"));
}

}  // namespace
}  // namespace puzzles
