/*
 * Compares two pictures by counting differing cells, first at full size when their sizes agree,
 * then on 16 x 16 reductions. Reduce weighs every cell by the area it shares with a reduced cell,
 * so sides that 16 does not divide work too. A Drawing holds its reduction from construction on,
 * and SameDrawing only reads it; a Grid changed later would leave Reduced stale.
 */
#include "tools/puzzles/likeness.h"

#include <algorithm>
#include <cstddef>

namespace puzzles {

std::bitset<kReducedSide * kReducedSide> Reduce(const nonogram::Grid& grid) {
    std::bitset<kReducedSide * kReducedSide> reduced;
    const int width = grid.Width, height = grid.Height;
    for (int row = 0; row < kReducedSide; ++row) {
        // The span of the picture that reduced row `row` covers, in cells, and likewise columns.
        const double top = static_cast<double>(row * height) / kReducedSide;
        // With a height of 20, row 0 spans 0 to 1.25: all of cell 0 and a quarter of cell 1.
        const double bottom = static_cast<double>((row + 1) * height) / kReducedSide;
        for (int column = 0; column < kReducedSide; ++column) {
            const double left = static_cast<double>(column * width) / kReducedSide;
            const double right = static_cast<double>((column + 1) * width) / kReducedSide;
            double covered = 0.0, filled = 0.0;
            // The extra 1 takes in a last cell that is only partly covered. When bottom is a whole
            // number that cell has no overlap and weighs 0, and the bound by height keeps y inside
            // the grid.
            for (int y = static_cast<int>(top); y < std::min(height, static_cast<int>(bottom) + 1);
                 ++y) {
                const double tall =
                    std::max(0.0, std::min(bottom, y + 1.0) - std::max(top, 1.0 * y));
                for (int x = static_cast<int>(left);
                     x < std::min(width, static_cast<int>(right) + 1); ++x) {
                    const double area =
                        tall * std::max(0.0, std::min(right, x + 1.0) - std::max(left, 1.0 * x));
                    covered += area;
                    if (grid.At(x, y) == nonogram::LineCell::Filled) filled += area;
                }
            }
            // A grid without cells covers no area; the first test avoids dividing by zero and
            // leaves the bit unset.
            reduced[static_cast<std::size_t>(row * kReducedSide + column)] =
                covered > 0.0 && filled / covered >= 0.5;
        }
    }
    return reduced;
}

// Reduced is computed from the member, not from the parameter, which has been moved from. This
// relies on Grid being declared before Reduced.
Drawing::Drawing(nonogram::Grid grid) : Grid(std::move(grid)), Reduced(Reduce(Grid)) {}

std::optional<std::string> SameDrawing(const Drawing& a, const Drawing& b) {
    if (a.Grid.Width == b.Grid.Width && a.Grid.Height == b.Grid.Height) {
        int differ = 0;
        for (std::size_t i = 0; i < a.Grid.Cells.size(); ++i)
            differ += (a.Grid.Cells[i] == nonogram::LineCell::Filled) !=
                      (b.Grid.Cells[i] == nonogram::LineCell::Filled);
        // For 400 cells the limit is 20, so 19 differences match and 20 do not. Pictures that miss
        // it still go on to the reduced comparison.
        if (differ < kMostSameSizeDifference * static_cast<double>(a.Grid.Cells.size()))
            return "same size, " + std::to_string(differ) + " cells differ";
    }
    const std::size_t reducedDiffer = (a.Reduced ^ b.Reduced).count();
    if (reducedDiffer <= static_cast<std::size_t>(kMostReducedDifference))
        return "16x16: " + std::to_string(reducedDiffer) + " of 256 differ";
    return std::nullopt;
}

}  // namespace puzzles
