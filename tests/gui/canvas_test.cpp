// The drawing primitives' pixel rules: lines leave their end point out, outlines exclude right
// and bottom, stretched copies are nearest-neighbour, everything clips to the surface.
#include "display/canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace nonogram {
namespace {

constexpr QRgb kInk = 0xFF123456;
constexpr QRgb kPaper = 0xFFFFFFFF;

std::set<std::pair<int, int>> Inked(const QImage& surface) {
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) == kInk) points.insert({x, y});
        }
    }
    return points;
}

struct LineCase {
    int X1, Y1, X2, Y2;
    std::set<std::pair<int, int>> Pixels;
};

class Line : public ::testing::TestWithParam<LineCase> {};

TEST_P(Line, LeavesTheEndPointOut) {
    const LineCase& c = GetParam();
    QImage surface = NewSurface(8, 8, kPaper);
    DrawLine(surface, c.X1, c.Y1, c.X2, c.Y2, kInk);
    EXPECT_EQ(Inked(surface), c.Pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Line,
    ::testing::Values(LineCase{1, 2, 4, 2, {{1, 2}, {2, 2}, {3, 2}}},  // rightward
                      LineCase{4, 2, 1, 2, {{4, 2}, {3, 2}, {2, 2}}},  // leftward
                      LineCase{3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}}},  // downward
                      LineCase{2, 5, 3, 6, {{2, 5}}},                  // the one-pixel diagonal
                      LineCase{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},  // diagonal
                      LineCase{5, 5, 5, 5, {}},                        // no length, no pixel
                      LineCase{6, 7, 12, 7, {{6, 7}, {7, 7}}},         // clipped at the right
                      LineCase{-3, 1, 2, 1, {{0, 1}, {1, 1}}}));       // clipped at the left

TEST(Outline, CoversColumnsLeftAndRightMinusOne) {
    QImage surface = NewSurface(8, 8, kPaper);
    OutlineBox(surface, {1, 2, 4, 5}, kInk);
    EXPECT_EQ(Inked(surface), (std::set<std::pair<int, int>>{
                                  {1, 2}, {2, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}}));
}

TEST(Fill, CoversTheBoxExactly) {
    QImage surface = NewSurface(8, 8, kPaper);
    FillBox(surface, {6, 6, 20, 7}, kInk);
    EXPECT_EQ(Inked(surface), (std::set<std::pair<int, int>>{{6, 6}, {7, 6}}));
}

// A 3 x 2 source whose pixel (x, y) has the value 10 * y + x in its blue channel.
QImage Numbered() {
    QImage source(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) source.setPixel(x, y, qRgb(0, 0, 10 * y + x));
    }
    return source;
}

std::vector<int> Row(const QImage& surface, int y) {
    std::vector<int> row;
    for (int x = 0; x < surface.width(); ++x) row.push_back(qBlue(surface.pixel(x, y)));
    return row;
}

TEST(StretchCopy, EnlargesByRepeatingAndCopiesOneToOne) {
    QImage surface = NewSurface(6, 4, qRgb(0, 0, 99));
    StretchCopy(surface, {0, 0, 6, 4}, Numbered(), {0, 0, 3, 2});
    EXPECT_EQ(Row(surface, 0), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(Row(surface, 1), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(Row(surface, 3), (std::vector<int>{10, 10, 11, 11, 12, 12}));

    QImage exact = NewSurface(5, 2, qRgb(0, 0, 99));
    StretchCopy(exact, {1, 0, 4, 2}, Numbered(), {0, 0, 3, 2});
    EXPECT_EQ(Row(exact, 0), (std::vector<int>{99, 0, 1, 2, 99}));
    EXPECT_EQ(Row(exact, 1), (std::vector<int>{99, 10, 11, 12, 99}));
}

// Four times on both axes, wholly inside and cut at the surface's edge: every destination pixel
// shows the source pixel it lies over.
TEST(StretchCopy, FourTimesMakesFourByFourBlocks) {
    for (const Box& target : {Box{0, 1, 12, 9}, Box{-3, 2, 9, 10}}) {
        QImage surface = NewSurface(12, 9, qRgb(0, 0, 99));
        StretchCopy(surface, target, Numbered(), {0, 0, 3, 2});
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inside =
                    x >= target.Left && x < target.Right && y >= target.Top && y < target.Bottom;
                const int expected =
                    inside ? 10 * ((y - target.Top) / 4) + (x - target.Left) / 4 : 99;
                EXPECT_EQ(qBlue(surface.pixel(x, y)), expected)
                    << x << "," << y << " left " << target.Left;
            }
        }
    }
}

TEST(StretchCopy, ShrinksByDroppingAndClipsToTheSurface) {
    QImage surface = NewSurface(3, 1, qRgb(0, 0, 99));
    StretchCopy(surface, {0, 0, 2, 1}, Numbered(), {0, 0, 3, 1});  // 3 columns into 2
    EXPECT_EQ(Row(surface, 0), (std::vector<int>{0, 2, 99}));

    QImage clipped = NewSurface(4, 2, qRgb(0, 0, 99));
    StretchCopy(clipped, {-2, 1, 4, 5}, Numbered(), {0, 0, 3, 2});  // doubled, shifted left, cut
    EXPECT_EQ(Row(clipped, 0), (std::vector<int>{99, 99, 99, 99}));
    EXPECT_EQ(Row(clipped, 1), (std::vector<int>{1, 1, 2, 2}));
}

// 39 rows stretched over 40: every row shows once, one in the middle twice; the 40th never shows.
TEST(StretchCopy, ThirtyNineRowsOverForty) {
    QImage source(1, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y) source.setPixel(0, y, qRgb(0, 0, y));
    QImage surface = NewSurface(1, 40, kPaper);
    StretchCopy(surface, {0, 0, 1, 40}, source, {0, 0, 1, 39});
    std::vector<int> rows;
    for (int y = 0; y < 40; ++y) rows.push_back(qBlue(surface.pixel(0, y)));
    EXPECT_EQ(rows.front(), 0);
    EXPECT_EQ(rows.back(), 38);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), 39u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
}

}  // namespace
}  // namespace nonogram
