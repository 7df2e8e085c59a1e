#include "rules/solver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace nonogram {
namespace {

// A picture drawn with '#' for filled cells, one string per row.
Grid Picture(const std::vector<std::string>& rows) {
    Grid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) grid.At(c, r) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#' ? lcFilled : lcEmpty;
    }
    return grid;
}

// Counts the solutions (up to `limit`) by trying every combination of row placements.
int BruteForceCount(const Clues& clues, int limit) {
    const int cells = clues.width * clues.height;
    int found = 0;
    for (std::uint32_t bits = 0; bits < (1u << cells) && found < limit; ++bits) {
        Grid grid(clues.width, clues.height);
        for (int i = 0; i < cells; ++i) grid.cells[static_cast<std::size_t>(i)] = (bits >> i) & 1 ? lcFilled : lcEmpty;
        const Clues of = CluesOfGrid(grid);
        if (of.rows == clues.rows && of.columns == clues.columns) ++found;
    }
    return found;
}

TEST(SolverTest, LineLogicSolvesASimplePicture) {
    const Grid picture = Picture({"#.", "##", ".#", "#."});
    const SolveResult result = Solve(CluesOfGrid(picture));
    EXPECT_EQ(result.verdict, TVerdict::vdLineSolved);
    ASSERT_EQ(result.solutions.size(), 1u);
    EXPECT_EQ(result.solutions[0], picture);
    EXPECT_EQ(result.stats.nodes, 0);
    EXPECT_GE(result.stats.passes, 1);
}

TEST(SolverTest, ReportsContradictoryClues) {
    const std::vector<Clues> cases = {
        {2, 2, {{2}, {2}}, {{1}, {1}}},  // column and row totals differ
        {2, 2, {{2}, {}}, {{2}, {}}},    // totals agree, the lines do not
        {1, 1, {{2}}, {{2}}},            // a run longer than its line
        {3, 3, {{3}, {}, {3}}, {{1, 1}, {1, 1}, {2}}},
    };
    for (const Clues& clues : cases) {
        EXPECT_EQ(Solve(clues).verdict, TVerdict::vdNoSolution);
        EXPECT_FALSE(SolveByLineLogic(clues).has_value() && SolveByLineLogic(clues)->Complete());
    }
}

TEST(SolverTest, FindsTwoSolutionsOfAnAmbiguousPuzzle) {
    const Clues clues = CluesOfGrid(Picture({"#..", ".#.", "..#"}));
    const SolveResult result = Solve(clues);
    ASSERT_EQ(result.verdict, TVerdict::vdMultiple);
    ASSERT_EQ(result.solutions.size(), 2u);
    EXPECT_NE(result.solutions[0], result.solutions[1]);
    for (const Grid& solution : result.solutions) {
        EXPECT_TRUE(solution.Complete());
        EXPECT_EQ(CluesOfGrid(solution).rows, clues.rows);
        EXPECT_EQ(CluesOfGrid(solution).columns, clues.columns);
    }
}

TEST(SolverTest, SearchFinishesWhatLineLogicCannot) {
    const Grid picture = Picture({"...#.", "#....", ".#.##", ".#.##", "#...#"});
    const Clues clues = CluesOfGrid(picture);
    const auto lineLogic = SolveByLineLogic(clues);
    ASSERT_TRUE(lineLogic.has_value());
    EXPECT_FALSE(lineLogic->Complete());
    for (bool probing : {true, false}) {
        SolveOptions options;
        options.probing = probing;
        const SolveResult result = Solve(clues, options);
        EXPECT_EQ(result.verdict, TVerdict::vdSearchSolved);
        ASSERT_EQ(result.solutions.size(), 1u);
        EXPECT_EQ(result.solutions[0], picture);
        EXPECT_EQ(result.lineLogic, *lineLogic);
    }
}

TEST(SolverTest, AgreesWithBruteForceOnRandomSmallPuzzles) {
    std::mt19937_64 random(12345);
    int counts[5] = {};
    for (int round = 0; round < 300; ++round) {
        const int width = 2 + static_cast<int>(random() % 3);
        const int height = 2 + static_cast<int>(random() % 3);
        Grid grid(width, height);
        for (auto& cell : grid.cells) cell = random() % 2 ? lcFilled : lcEmpty;
        const Clues clues = CluesOfGrid(grid);
        const int expected = BruteForceCount(clues, 2);
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.probing = probing;
            const SolveResult result = Solve(clues, options);
            ++counts[static_cast<int>(result.verdict)];
            if (expected == 1) {
                EXPECT_TRUE(result.verdict == TVerdict::vdLineSolved || result.verdict == TVerdict::vdSearchSolved);
                ASSERT_EQ(result.solutions.size(), 1u);
                EXPECT_EQ(result.solutions[0], grid);
            } else {
                EXPECT_EQ(result.verdict, TVerdict::vdMultiple);
                ASSERT_EQ(result.solutions.size(), 2u);
                for (const Grid& s : result.solutions) EXPECT_EQ(CluesOfGrid(s).rows, clues.rows);
                for (const Grid& s : result.solutions) EXPECT_EQ(CluesOfGrid(s).columns, clues.columns);
            }
        }
    }
    // The random set covers every verdict that a real picture can have.
    EXPECT_GT(counts[static_cast<int>(TVerdict::vdLineSolved)], 0);
    EXPECT_GT(counts[static_cast<int>(TVerdict::vdMultiple)], 0);
}

// The grid with `extra` empty columns added on the right.
Grid Widened(const Grid& grid, int extra) {
    Grid wide(grid.width + extra, grid.height);
    for (auto& cell : wide.cells) cell = lcEmpty;
    for (int r = 0; r < grid.height; ++r) {
        for (int c = 0; c < grid.width; ++c) wide.At(c, r) = grid.At(c, r);
    }
    return wide;
}

TEST(SolverTest, LinesLongerThanAMaskSolveLikeShortOnes) {
    // Empty columns added to a picture change nothing about its solutions, but rows of 70 cells
    // take the solver's path for long lines.
    std::mt19937_64 random(777);
    for (int round = 0; round < 40; ++round) {
        Grid grid(8, 5);
        for (auto& cell : grid.cells) cell = random() % 2 ? lcFilled : lcEmpty;
        const SolveResult narrow = Solve(CluesOfGrid(grid));
        const SolveResult wide = Solve(CluesOfGrid(Widened(grid, 62)));
        ASSERT_EQ(wide.verdict, narrow.verdict) << round;
        ASSERT_EQ(wide.solutions.size(), narrow.solutions.size()) << round;
        const Clues wideClues = CluesOfGrid(Widened(grid, 62));
        for (const Grid& s : wide.solutions) {
            EXPECT_EQ(CluesOfGrid(s).rows, wideClues.rows);
            EXPECT_EQ(CluesOfGrid(s).columns, wideClues.columns);
        }
        if (narrow.solutions.size() == 1) {
            EXPECT_EQ(wide.solutions[0], Widened(narrow.solutions[0], 62));
        }
    }
}

TEST(SolverTest, TimeLimitStopsAHardSearch) {
    // A large grid of diagonal-pair ambiguities cannot be decided in no time at all.
    Clues clues;
    clues.width = 40;
    clues.height = 40;
    clues.columns.assign(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    clues.rows.assign(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    SolveOptions options;
    options.timeLimitSeconds = 0.0;
    const SolveResult result = Solve(clues, options);
    EXPECT_EQ(result.verdict, TVerdict::vdTimedOut);
}

}  // namespace
}  // namespace nonogram
