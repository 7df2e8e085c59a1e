// Whether two puzzle pictures are the same drawing: of one size when fewer than 5 % of their
// cells differ, of any sizes when both, reduced to 16 x 16 cells by area, differ in at most 34 of
// the 256. A reduced cell covers a sixteenth of the picture's width and of its height and is
// filled when at least half of the area it covers is filled.
#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "rules/solver.h"

namespace puzzles {

inline constexpr int kReducedSide = 16;
inline constexpr double kMostSameSizeDifference = 0.05;  // of the cells, not reached
inline constexpr int kMostReducedDifference = 34;        // of the 256 reduced cells, reached

// A picture with its reduction, made once for the comparisons with every other picture.
struct Drawing {
    explicit Drawing(nonogram::Grid grid);
    nonogram::Grid Grid;
    std::bitset<kReducedSide * kReducedSide> Reduced;  // row by row
};

// The picture reduced to 16 x 16 cells by area, row by row.
std::bitset<kReducedSide * kReducedSide> Reduce(const nonogram::Grid& grid);

// Why `a` and `b` count as the same drawing ("same size, 3 cells differ", "16x16: 20 of 256
// differ"), or nothing when they do not.
std::optional<std::string> SameDrawing(const Drawing& a, const Drawing& b);

}  // namespace puzzles
