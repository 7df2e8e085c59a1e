#include "rules/propagation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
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

// Whether the known cells `cells` of a row of `runs` give "target is value", or for target -1
// leave the row without a placement: the table-driven solver on the row's cells, for rows of
// any length.
bool RowGives(const LineClue& runs, const Grid& row, const std::vector<int>& cells, int target,
              std::uint8_t value) {
    std::vector<std::uint8_t> line(static_cast<std::size_t>(row.Width), LineCell::Unknown);
    for (int cell : cells)
        line[static_cast<std::size_t>(cell)] = row.Cells[static_cast<std::size_t>(cell)];
    LineSolver solver;
    if (!solver.SolveByTables(runs, line)) return true;
    return target >= 0 && line[static_cast<std::size_t>(target)] == value;
}

TEST(PropagationTest, ExplanationsOfLongLinesGiveTheirDeductionAndNeedEveryCellTheyKeep) {
    // Rows of two, three and four words: the reasons rest on the near cells there too.
    std::mt19937_64 random(4096);
    int explained = 0;
    for (int round = 0; round < 40; ++round) {
        const int length = 64 + static_cast<int>(random() % 192);
        Grid picture(length, 1);
        for (auto& cell : picture.Cells)
            cell = random() % 3 != 0 ? LineCell::Filled : LineCell::Empty;
        const LineClue runs = CluesOfGrid(picture).Rows[0];
        std::vector<LineClue> lines = {runs};
        lines.resize(static_cast<std::size_t>(length) + 1);  // the columns: no runs of their own
        const Propagation propagation(length, 1, lines);
        Work work = propagation.WorkOf(Grid(length, 1));
        std::vector<int> known;
        for (int c = 0; c < length; ++c) {
            if (random() % 3 != 0) continue;
            propagation.Set(work, c, picture.Cells[static_cast<std::size_t>(c)]);
            known.push_back(c);
        }
        std::vector<std::uint8_t> solved = work.Grid.Cells;
        LineSolver solver;
        ASSERT_TRUE(solver.SolveByTables(runs, solved));
        const std::vector<int> levels(static_cast<std::size_t>(length), 1);
        for (int target = 0; target < length; ++target) {
            const std::uint8_t value = solved[static_cast<std::size_t>(target)];
            if (work.Grid.Cells[static_cast<std::size_t>(target)] != LineCell::Unknown) continue;
            if (value == LineCell::Unknown || random() % 4 != 0) continue;
            std::vector<int> reason = known;
            propagation.Explain(work, 0, target, value, reason, levels);
            ++explained;
            SCOPED_TRACE(testing::Message() << "round " << round << ", cell " << target);
            EXPECT_TRUE(RowGives(runs, work.Grid, reason, target, value));
            EXPECT_LT(reason.size(), known.size());
            for (std::size_t k = 0; k < reason.size(); ++k) {
                EXPECT_FALSE(RowGives(runs, work.Grid, Without(reason, k), target, value))
                    << "cell " << reason[k] << " is not needed";
            }
        }
    }
    EXPECT_GT(explained, 100);
}

// Line logic the plain way, with no queue and no cache: every line solved on its own cells by
// the line solver alone until none changes. No grid when a line has no placement.
std::optional<Grid> PlainLineLogic(const Clues& clues, Grid grid) {
    LineSolver solver;
    for (bool changed = true; changed;) {
        changed = false;
        for (int line = 0; line < clues.Width + clues.Height; ++line) {
            const bool isRow = line < clues.Height;
            const int length = isRow ? clues.Width : clues.Height;
            const LineClue& runs =
                isRow ? clues.Rows[static_cast<std::size_t>(line)]
                      : clues.Columns[static_cast<std::size_t>(line - clues.Height)];
            auto at = [&](int i) -> std::uint8_t& {
                return isRow ? grid.At(i, line) : grid.At(line - clues.Height, i);
            };
            std::vector<std::uint8_t> cells;
            for (int i = 0; i < length; ++i) cells.push_back(at(i));
            if (!solver.Solve(runs, cells)) return std::nullopt;
            for (int i = 0; i < length; ++i) {
                changed |= at(i) != cells[static_cast<std::size_t>(i)];
                at(i) = cells[static_cast<std::size_t>(i)];
            }
        }
    }
    return grid;
}

// A random picture whose odd rows are their even neighbours shifted by a cell where that keeps
// their runs: rows that share a clue, and so their cached states, with other cells.
Grid PictureWithTwinRows(int width, int height, std::mt19937_64& random) {
    Grid picture(width, height);
    for (auto& cell : picture.Cells) cell = random() % 2 ? LineCell::Filled : LineCell::Empty;
    for (int r = 1; r < height; r += 2) {
        if (picture.At(width - 1, r - 1) == LineCell::Filled) continue;
        for (int c = 0; c < width; ++c)
            picture.At(c, r) = c == 0 ? std::uint8_t{LineCell::Empty} : picture.At(c - 1, r - 1);
    }
    return picture;
}

TEST(PropagationTest, EveryTrialEndsWhereLineLogicOnItsCellsEnds) {
    // Probing's pattern on puzzles with lines of one word to four: a cell set, line logic
    // followed, all of it taken back, over and over. Each trial's outcome must be the plain line
    // logic's from the same cells, whatever the cache remembers of earlier trials, and taking a
    // trial back must leave the masks as the cells.
    std::mt19937_64 random(31);
    struct Case {
        int width, height;
    };
    int trials = 0;
    int deadEnds = 0;
    for (const Case c : {Case{12, 12}, Case{8, 70}, Case{130, 6}, Case{5, 200}, Case{200, 4}}) {
        for (int round = 0; round < 2; ++round) {
            const Grid picture = PictureWithTwinRows(c.width, c.height, random);
            const Clues clues = CluesOfGrid(picture);
            Propagation propagation(clues);
            Work work = propagation.WorkOf(Grid(c.width, c.height));
            int passes = 0;
            ASSERT_TRUE(propagation.PropagateAll(work, passes));
            const Grid fixpoint = work.Grid;
            ASSERT_EQ(fixpoint, *PlainLineLogic(clues, Grid(c.width, c.height)));
            // A hundred or so of the open cells, in reading order.
            const auto open = std::count(fixpoint.Cells.begin(), fixpoint.Cells.end(),
                                         std::uint8_t{LineCell::Unknown});
            const auto every = static_cast<std::uint64_t>(std::max<std::ptrdiff_t>(1, open / 100));
            for (int index = 0; index < c.width * c.height; ++index) {
                if (fixpoint.Cells[static_cast<std::size_t>(index)] != LineCell::Unknown ||
                    random() % every != 0)
                    continue;
                for (std::uint8_t value : {LineCell::Filled, LineCell::Empty}) {
                    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", cell "
                                                    << index << " set to " << int{value});
                    Grid start = fixpoint;
                    start.Cells[static_cast<std::size_t>(index)] = value;
                    const std::optional<Grid> expected = PlainLineLogic(clues, start);
                    propagation.ClearTrail();
                    const bool consistent = propagation.Assign(work, index, value);
                    ++trials;
                    EXPECT_EQ(consistent, expected.has_value());
                    if (consistent && expected) {
                        EXPECT_EQ(work.Grid, *expected);
                    }
                    deadEnds += !consistent;
                    propagation.Undo(work);
                    EXPECT_EQ(work.Grid, fixpoint);
                    const Work fresh = propagation.WorkOf(work.Grid);
                    EXPECT_EQ(work.Filled, fresh.Filled);
                    EXPECT_EQ(work.Empty, fresh.Empty);
                }
            }
        }
    }
    EXPECT_GT(trials, 1000) << deadEnds;
    EXPECT_GT(deadEnds, 100) << trials;
}

TEST(PropagationTest, AResetPropagationWorksAsAFreshOne) {
    // One Propagation over puzzles in turn, some of one size and with clues a run apart, so that
    // the same clue numbers and line states come back with other meanings; each must end as on
    // a fresh one, its passes and line solves counted afresh.
    std::mt19937_64 random(77);
    auto randomPicture = [&](int width, int height) {
        Grid picture(width, height);
        for (auto& cell : picture.Cells) cell = random() % 3 ? LineCell::Filled : LineCell::Empty;
        return picture;
    };
    std::vector<Clues> puzzles;
    for (auto [width, height] : {std::pair{20, 20}, std::pair{70, 10}, std::pair{10, 140}}) {
        const Clues clues = CluesOfGrid(randomPicture(width, height));
        puzzles.push_back(clues);
        Clues shorter = clues;
        for (LineClue& row : shorter.Rows) {
            if (!row.empty() && row.back() > 1) {
                --row.back();
                break;
            }
        }
        puzzles.push_back(shorter);
        puzzles.push_back(clues);
    }
    puzzles.push_back(CluesOfGrid(randomPicture(200, 3)));
    puzzles.push_back(puzzles.front());
    Propagation reused;
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
        const Clues& clues = puzzles[k];
        SCOPED_TRACE(testing::Message() << "puzzle " << k);
        reused.Reset(clues);
        Work work;
        reused.Clear(work);
        int passes = 0;
        const bool consistent = reused.PropagateAll(work, passes);

        Propagation fresh(clues);
        Work freshWork = fresh.WorkOf(Grid(clues.Width, clues.Height));
        int freshPasses = 0;
        EXPECT_EQ(consistent, fresh.PropagateAll(freshWork, freshPasses));
        EXPECT_EQ(passes, freshPasses);
        EXPECT_EQ(reused.LineSolves(), fresh.LineSolves());
        EXPECT_EQ(reused.CachedLineSolves(), fresh.CachedLineSolves());
        if (consistent) {
            EXPECT_EQ(work.Grid, freshWork.Grid);
        }
        const std::optional<Grid> plain = PlainLineLogic(clues, Grid(clues.Width, clues.Height));
        EXPECT_EQ(consistent, plain.has_value());
        if (consistent && plain) {
            EXPECT_EQ(work.Grid, *plain);
        }
    }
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
