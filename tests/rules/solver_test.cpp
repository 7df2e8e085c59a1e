#include "rules/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        for (int c = 0; c < grid.width; ++c)
            grid.At(c, r) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#'
                                ? lcFilled
                                : lcEmpty;
    }
    return grid;
}

// Counts the solutions (up to `limit`) by trying every combination of row placements.
int BruteForceCount(const Clues& clues, int limit) {
    const int cells = clues.width * clues.height;
    int found = 0;
    for (std::uint32_t bits = 0; bits < (1u << cells) && found < limit; ++bits) {
        Grid grid(clues.width, clues.height);
        for (int i = 0; i < cells; ++i)
            grid.cells[static_cast<std::size_t>(i)] = (bits >> i) & 1 ? lcFilled : lcEmpty;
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
                EXPECT_TRUE(result.verdict == TVerdict::vdLineSolved ||
                            result.verdict == TVerdict::vdSearchSolved);
                ASSERT_EQ(result.solutions.size(), 1u);
                EXPECT_EQ(result.solutions[0], grid);
            } else {
                EXPECT_EQ(result.verdict, TVerdict::vdMultiple);
                ASSERT_EQ(result.solutions.size(), 2u);
                for (const Grid& s : result.solutions) EXPECT_EQ(CluesOfGrid(s).rows, clues.rows);
                for (const Grid& s : result.solutions)
                    EXPECT_EQ(CluesOfGrid(s).columns, clues.columns);
            }
        }
    }
    // The random set covers every verdict that a real picture can have.
    EXPECT_GT(counts[static_cast<int>(TVerdict::vdLineSolved)], 0);
    EXPECT_GT(counts[static_cast<int>(TVerdict::vdMultiple)], 0);
}

// Counts the solutions (up to `limit`) row by row, independently of the solver: each row takes
// every pattern whose runs are the row's clue, and a partial grid goes on only while each
// column's finished runs begin its clue and its open run fits the clue's next number.
class RowCounter {
  public:
    RowCounter(const Clues& clues, int limit)
        : clues_(clues), limit_(limit), grid_(clues.width, clues.height) {
        for (const LineClue& row : clues.rows) {
            std::vector<std::uint32_t> fitting;
            for (std::uint32_t bits = 0; bits < (1u << clues.width); ++bits) {
                if (RunsOfBits(bits, clues.width) == Positive(row)) fitting.push_back(bits);
            }
            patterns_.push_back(fitting);
        }
    }
    int Count() {
        Place(0);
        return found_;
    }

  private:
    static LineClue Positive(const LineClue& clue) {
        LineClue runs;
        for (int run : clue) {
            if (run != 0) runs.push_back(run);
        }
        return runs;
    }
    static LineClue RunsOfBits(std::uint32_t bits, int length) {
        LineClue runs;
        int run = 0;
        for (int i = 0; i <= length; ++i) {
            if (i < length && (bits >> i & 1)) {
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
        return runs;
    }
    bool ColumnsAllow(int rows) const {
        for (int c = 0; c < clues_.width; ++c) {
            const LineClue clue = Positive(clues_.columns[static_cast<std::size_t>(c)]);
            LineClue done;
            int run = 0;
            for (int r = 0; r < rows; ++r) {
                if (grid_.At(c, r) == lcFilled) {
                    ++run;
                } else if (run > 0) {
                    done.push_back(run);
                    run = 0;
                }
            }
            if (rows == clues_.height) {
                if (run > 0) done.push_back(run);
                if (done != clue) return false;
                continue;
            }
            if (done.size() > clue.size() || !std::equal(done.begin(), done.end(), clue.begin()))
                return false;
            if (run > 0 && (done.size() == clue.size() || run > clue[done.size()])) return false;
        }
        return true;
    }
    void Place(int row) {
        if (found_ >= limit_) return;
        if (row == clues_.height) {
            ++found_;
            return;
        }
        for (std::uint32_t bits : patterns_[static_cast<std::size_t>(row)]) {
            for (int c = 0; c < clues_.width; ++c)
                grid_.At(c, row) = (bits >> c & 1) ? lcFilled : lcEmpty;
            if (ColumnsAllow(row + 1)) Place(row + 1);
        }
    }

    const Clues& clues_;
    int limit_;
    Grid grid_;
    std::vector<std::vector<std::uint32_t>> patterns_;
    int found_ = 0;
};

bool Satisfies(const Grid& grid, const Clues& clues) {
    const Clues of = CluesOfGrid(grid);
    return grid.Complete() && of.rows == clues.rows && of.columns == clues.columns;
}

TEST(SolverTest, VerdictsAgreeWithARowByRowCountOnRandomClues) {
    // Pictures up to 8x8 at every density, half of them with one clue number changed or a run
    // added or taken away, so that many have no solution; with and without probing, so that the
    // search alone decides too.
    std::mt19937_64 random(20261222);
    int verdicts[5] = {};
    for (int round = 0; round < 600; ++round) {
        const int width = 1 + static_cast<int>(random() % 8);
        const int height = 1 + static_cast<int>(random() % 8);
        const double density = 0.2 + 0.1 * static_cast<double>(random() % 7);
        Grid picture(width, height);
        for (auto& cell : picture.cells)
            cell = (random() % 1000) < density * 1000 ? lcFilled : lcEmpty;
        Clues clues = CluesOfGrid(picture);
        if (round % 2 == 1) {
            const bool column = random() % 2 == 0;
            std::vector<LineClue>& lines = column ? clues.columns : clues.rows;
            LineClue& line = lines[static_cast<std::size_t>(random() % lines.size())];
            if (line.empty() || random() % 3 == 0) {
                line.push_back(1);
            } else if (random() % 2 == 0) {
                line.pop_back();
            } else {
                int& run = line[static_cast<std::size_t>(random() % line.size())];
                run += run > 1 && random() % 2 == 0 ? -1 : 1;
            }
        }
        const int expected = RowCounter(clues, 2).Count();
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.probing = probing;
            const SolveResult result = Solve(clues, options);
            ++verdicts[static_cast<int>(result.verdict)];
            SCOPED_TRACE(testing::Message() << "round " << round << ", probing " << probing);
            switch (expected) {
                case 0:
                    EXPECT_EQ(result.verdict, TVerdict::vdNoSolution);
                    EXPECT_TRUE(result.solutions.empty());
                    break;
                case 1:
                    EXPECT_TRUE(result.verdict == TVerdict::vdLineSolved ||
                                result.verdict == TVerdict::vdSearchSolved);
                    ASSERT_EQ(result.solutions.size(), 1u);
                    EXPECT_TRUE(Satisfies(result.solutions[0], clues));
                    break;
                default:
                    EXPECT_EQ(result.verdict, TVerdict::vdMultiple);
                    ASSERT_EQ(result.solutions.size(), 2u);
                    EXPECT_NE(result.solutions[0], result.solutions[1]);
                    for (const Grid& solution : result.solutions)
                        EXPECT_TRUE(Satisfies(solution, clues));
            }
        }
    }
    // The set reaches every verdict but the time-out.
    for (TVerdict verdict : {TVerdict::vdLineSolved, TVerdict::vdSearchSolved, TVerdict::vdMultiple,
                             TVerdict::vdNoSolution}) {
        EXPECT_GT(verdicts[static_cast<int>(verdict)], 0) << VerdictText(verdict);
    }
}

TEST(SolverTest, LargeRandomPicturesGiveSolutionsThatFitTheirClues) {
    // Too large to count by hand: every solution the search reports must fit the clues, two
    // reported solutions must differ, and a unique verdict must give back the picture itself.
    std::mt19937_64 random(4242);
    for (int round = 0; round < 30; ++round) {
        Grid picture(20, 20);
        const int density = 35 + static_cast<int>(random() % 30);
        for (auto& cell : picture.cells)
            cell = static_cast<int>(random() % 100) < density ? lcFilled : lcEmpty;
        const Clues clues = CluesOfGrid(picture);
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.probing = probing;
            const SolveResult result = Solve(clues, options);
            SCOPED_TRACE(testing::Message() << "round " << round << ", probing " << probing);
            ASSERT_NE(result.verdict, TVerdict::vdNoSolution);
            ASSERT_NE(result.verdict, TVerdict::vdTimedOut);
            for (const Grid& solution : result.solutions) EXPECT_TRUE(Satisfies(solution, clues));
            if (result.verdict == TVerdict::vdMultiple) {
                ASSERT_EQ(result.solutions.size(), 2u);
                EXPECT_NE(result.solutions[0], result.solutions[1]);
            } else {
                ASSERT_EQ(result.solutions.size(), 1u);
                EXPECT_EQ(result.solutions[0], picture);
            }
        }
    }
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
    // take the solver's path for long lines; without probing the search's dead ends rest on
    // whole long lines.
    std::mt19937_64 random(777);
    for (int round = 0; round < 40; ++round) {
        Grid grid(8, 5);
        for (auto& cell : grid.cells) cell = random() % 2 ? lcFilled : lcEmpty;
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.probing = probing;
            const SolveResult narrow = Solve(CluesOfGrid(grid), options);
            const SolveResult wide = Solve(CluesOfGrid(Widened(grid, 62)), options);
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
