// Solver grids drawn as text for the tests: one string per row, '#' for a filled cell, any other
// character for an empty one.
#pragma once

#include <string>
#include <vector>

#include "rules/solver.h"

namespace nonogram::testing {

inline Grid PictureOf(const std::vector<std::string>& rows) {
    Grid grid(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int r = 0; r < grid.Height; ++r) {
        for (int c = 0; c < grid.Width; ++c)
            grid.At(c, r) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#'
                                ? LineCell::Filled
                                : LineCell::Empty;
    }
    return grid;
}

}  // namespace nonogram::testing
