// The largest board with the deepest clues: a 50 x 49 picture whose columns and rows hold up to
// twelve runs each (many of them twelve), and its clues.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/gui/window_fixture.h"

namespace nonogram::testing {

struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<bool>> Filled;  // [row - 1][column - 1]

    bool At(int column, int row) const {
        return Filled[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
};

// Blocks of 2 x 2 cells every fourth column and row in the top left (twelve runs a line), a row
// filled all across near the bottom, and the last column's lowest six cells, the bottom-right
// cell among them.
inline Picture DeepestPicture() {
    Picture picture{50, 49, {}};
    picture.Filled.assign(49, std::vector<bool>(50, false));
    for (int row = 1; row <= 49; ++row) {
        for (int column = 1; column <= 50; ++column) {
            const bool block =
                column <= 47 && row <= 42 && (column - 1) % 4 < 2 && (row - 1) % 4 < 2;
            const bool across = row == 48;
            const bool corner = column == 50 && row >= 44;
            picture
                .Filled[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
                block || across || corner;
        }
    }
    return picture;
}

// The runs of one line, the one nearest the clues' edge of the grid first (position 1 of a clue
// list is the last run of a column and of a row); a line without a run has the clue 0.
template <typename Cell>
std::vector<int> RunsNearestFirst(int length, Cell cell) {
    std::vector<int> runs;
    int run = 0;
    for (int i = 1; i <= length; ++i) {
        if (cell(i)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0) runs.push_back(run);
    if (runs.empty()) runs.push_back(0);
    std::reverse(runs.begin(), runs.end());
    return runs;
}

inline Clues CluesOf(const Picture& picture) {
    Clues clues;
    for (int column = 1; column <= picture.Width; ++column) {
        clues.Columns.push_back(
            RunsNearestFirst(picture.Height, [&](int row) { return picture.At(column, row); }));
    }
    for (int row = 1; row <= picture.Height; ++row) {
        clues.Rows.push_back(
            RunsNearestFirst(picture.Width, [&](int column) { return picture.At(column, row); }));
    }
    return clues;
}

inline int Depth(const std::vector<std::vector<int>>& lines) {
    std::size_t deepest = 0;
    for (const auto& line : lines) deepest = std::max(deepest, line.size());
    return static_cast<int>(deepest);
}

}  // namespace nonogram::testing
