#include "rules/propagation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "rules/line_solver.h"

namespace nonogram {
namespace {

// One row of `length` cells (the columns, one cell high, play no part) with the row's runs taken
// from a random picture and some of its cells known.
struct RowCase {
    int length = 0;
    LineClue runs;
    Grid picture;
    std::vector<int> levels;  // per cell: 0 settled for good, else the level it was set on
};

RowCase RandomRow(std::mt19937_64& random) {
    RowCase row;
    row.length = 4 + static_cast<int>(random() % 40);
    row.picture = Grid(row.length, 1);
    for (auto& cell : row.picture.Cells) cell = random() % 2 ? LineCell::Filled : LineCell::Empty;
    row.runs = CluesOfGrid(row.picture).Rows[0];
    row.levels.assign(static_cast<std::size_t>(row.length), 1);
    return row;
}

// Whether the known cells of `cells` (of the row) with the row's runs give "target is value",
// or for target -1 leave the row without a placement.
bool Gives(const RowCase& row, const Grid& grid, const std::vector<int>& cells, int target,
           std::uint8_t value) {
    std::uint64_t filled = 0;
    std::uint64_t empty = 0;
    for (int cell : cells) {
        (grid.Cells[static_cast<std::size_t>(cell)] == LineCell::Filled ? filled : empty) |=
            std::uint64_t{1} << cell;
    }
    if (!LineSolver::SolveMasks(row.runs, row.length, filled, empty)) return true;
    if (target < 0) return false;
    return ((value == LineCell::Filled ? filled : empty) >> target & 1) != 0;
}

std::vector<int> Without(std::vector<int> cells, std::size_t k) {
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(k));
    return cells;
}

TEST(PropagationTest, ExplanationsGiveTheirDeductionAndNeedEveryCellTheyKeep) {
    std::mt19937_64 random(99);
    int explained = 0;
    for (int round = 0; round < 400; ++round) {
        const RowCase row = RandomRow(random);
        std::vector<LineClue> lines = {row.runs};
        for (int c = 0; c < row.length; ++c)
            lines.push_back(CluesOfGrid(row.picture).Columns[static_cast<std::size_t>(c)]);
        const Propagation propagation(row.length, 1, lines);
        // Reveal a random part of the picture; every cell the row's logic then deduces is
        // explained.
        Work work = propagation.WorkOf(Grid(row.length, 1));
        std::vector<int> known;
        for (int c = 0; c < row.length; ++c) {
            if (random() % 3 != 0) continue;
            propagation.Set(work, c, row.picture.Cells[static_cast<std::size_t>(c)]);
            known.push_back(c);
        }
        std::uint64_t filled = work.Filled[0];
        std::uint64_t empty = work.Empty[0];
        ASSERT_TRUE(LineSolver::SolveMasks(row.runs, row.length, filled, empty));
        for (int target = 0; target < row.length; ++target) {
            if (work.Grid.Cells[static_cast<std::size_t>(target)] != LineCell::Unknown) continue;
            if (!((filled | empty) >> target & 1)) continue;
            const std::uint8_t value = (filled >> target & 1) ? LineCell::Filled : LineCell::Empty;
            std::vector<int> reason = known;
            propagation.Explain(work, 0, target, value, reason, row.levels);
            ++explained;
            SCOPED_TRACE(testing::Message() << "round " << round << ", cell " << target);
            EXPECT_TRUE(Gives(row, work.Grid, reason, target, value));
            for (std::size_t k = 0; k < reason.size(); ++k) {
                EXPECT_FALSE(Gives(row, work.Grid, Without(reason, k), target, value))
                    << "cell " << reason[k] << " is not needed";
            }
        }
    }
    EXPECT_GT(explained, 400);
}

TEST(PropagationTest, DeadEndsKeepEnoughCellsToStayDeadAndSettledCellsStayOut) {
    std::mt19937_64 random(7);
    int deadEnds = 0;
    for (int round = 0; round < 400; ++round) {
        RowCase row = RandomRow(random);
        std::vector<LineClue> lines = {row.runs};
        for (int c = 0; c < row.length; ++c) lines.push_back({});
        const Propagation propagation(row.length, 1, lines);
        // Random cells at random values; some of them settled for good.
        Work work = propagation.WorkOf(Grid(row.length, 1));
        std::vector<int> candidates;
        std::vector<int> settled;
        for (int c = 0; c < row.length; ++c) {
            if (random() % 2 != 0) continue;
            propagation.Set(work, c, random() % 2 ? LineCell::Filled : LineCell::Empty);
            if (random() % 4 == 0) {
                row.levels[static_cast<std::size_t>(c)] = 0;
                settled.push_back(c);
            } else {
                candidates.push_back(c);
            }
        }
        std::vector<int> all = candidates;
        all.insert(all.end(), settled.begin(), settled.end());
        if (Gives(row, work.Grid, settled, -1, LineCell::Unknown) ||
            !Gives(row, work.Grid, all, -1, LineCell::Unknown))
            continue;
        ++deadEnds;
        std::vector<int> reason = candidates;
        propagation.Explain(work, 0, -1, LineCell::Unknown, reason, row.levels);
        SCOPED_TRACE(testing::Message() << "round " << round);
        for (int cell : reason) EXPECT_NE(row.levels[static_cast<std::size_t>(cell)], 0);
        std::vector<int> withSettled = reason;
        withSettled.insert(withSettled.end(), settled.begin(), settled.end());
        EXPECT_TRUE(Gives(row, work.Grid, withSettled, -1, LineCell::Unknown));
        for (std::size_t k = 0; k < reason.size(); ++k) {
            std::vector<int> fewer = Without(reason, k);
            fewer.insert(fewer.end(), settled.begin(), settled.end());
            EXPECT_FALSE(Gives(row, work.Grid, fewer, -1, LineCell::Unknown))
                << "cell " << reason[k] << " is not needed";
        }
    }
    EXPECT_GT(deadEnds, 50);
}

TEST(PropagationTest, TakesCluesOfTheGridsSizeAndReadsZeroRunsAsNone) {
    const struct {
        const char* name;
        Clues clues;
    } wrong[] = {
        {"no columns", {0, 1, {}, {{}}}},
        {"no rows", {1, 0, {{}}, {}}},
        {"a column too few", {2, 1, {{1}}, {{1}}}},
        {"a row too many", {1, 1, {{1}}, {{1}, {1}}}},
    };
    for (const auto& c : wrong) EXPECT_THROW(Propagation{c.clues}, std::invalid_argument) << c.name;

    // 2 x 2, the right column filled, with zeros among the runs: line logic finds the picture
    // as with the zeros left out.
    Propagation propagation(Clues{2, 2, {{0}, {0, 2}}, {{1, 0}, {1}}});
    Work work = propagation.WorkOf(Grid(2, 2));
    int passes = 0;
    ASSERT_TRUE(propagation.PropagateAll(work, passes));
    Grid picture(2, 2);
    picture.Cells = {LineCell::Empty, LineCell::Filled, LineCell::Empty, LineCell::Filled};
    EXPECT_EQ(work.Grid, picture);
}

}  // namespace
}  // namespace nonogram
