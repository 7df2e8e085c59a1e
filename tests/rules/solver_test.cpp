/*
 * Checks the nonogram solver against answers found in other ways. Most tests draw a picture,
 * derive its clues with CluesOfGrid, solve them and compare verdict and solutions with the
 * picture, with BruteForceCount or with RowCounter. Where a puzzle is ambiguous the solver may
 * report whichever two solutions it finds, so those are checked against the clues and not against
 * a fixed grid. Many tests run with probing on and off, which has to leave the verdict correct
 * either way. Random puzzles come from fixed seeds, so a failing round can be repeated.
 */
#include "rules/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "rules/non_format.h"
#include "tests/support/pictures.h"

namespace nonogram {
namespace {

using testing::PictureOf;

// Counts the solutions (up to `limit`) by trying every combination of row placements.
int BruteForceCount(const Clues& clues, int limit) {
    // Every grid is one number, with bit i standing for cell i, so the cell count has to stay
    // below 32 for the shift. The caller goes up to 4 x 4, which is 65536 grids.
    const int cells = clues.Width * clues.Height;
    int found = 0;
    // Stops as soon as the limit is reached; a limit of 2 is enough to tell a unique puzzle from
    // an ambiguous one.
    for (std::uint32_t bits = 0; bits < (1u << cells) && found < limit; ++bits) {
        Grid grid(clues.Width, clues.Height);
        for (int i = 0; i < cells; ++i)
            grid.Cells[static_cast<std::size_t>(i)] =
                (bits >> i) & 1 ? LineCell::Filled : LineCell::Empty;
        const Clues of = CluesOfGrid(grid);
        // The lists are compared entry for entry, so the clues passed in have to be in the form
        // CluesOfGrid gives.
        if (of.Rows == clues.Rows && of.Columns == clues.Columns) ++found;
    }
    return found;
}

// Without lines, or with empty ones alone, the depth is still 1. In the last case the longest list
// is {2, 1, 4}, hence 3.
TEST(ClueDepth, IsTheLongestClueListAndAtLeastOne) {
    const struct {
        std::vector<LineClue> lines;
        int depth;
    } cases[] = {
        {{}, 1},
        {{{}, {}}, 1},
        {{{3}}, 1},
        {{{1, 1}, {}, {2, 1, 4}, {5}}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(ClueDepth(c.lines), c.depth) << c.lines.size();
}

// Column 1 has the clue 2 1, which needs 2 + 1 + 1 = 4 cells and so fills its four rows exactly;
// the other column follows from the row clues. No branching is needed, so Nodes has to stay 0.
TEST(SolverTest, LineLogicSolvesASimplePicture) {
    const Grid picture = PictureOf({"#.", "##", ".#", "#."});
    const SolveResult result = Solve(CluesOfGrid(picture));
    EXPECT_EQ(result.Verdict, Verdict::LineSolved);
    ASSERT_EQ(result.Solutions.size(), 1u);
    EXPECT_EQ(result.Solutions[0], picture);
    EXPECT_EQ(result.Stats.Nodes, 0);
    EXPECT_GE(result.Stats.Passes, 1);
}

// The last case has equal totals of 6 on both sides, but its empty middle line leaves the crossing
// clue 2 without two neighbouring cells.
TEST(SolverTest, ReportsContradictoryClues) {
    const std::vector<Clues> cases = {
        {2, 2, {{2}, {2}}, {{1}, {1}}},  // column and row totals differ
        {2, 2, {{2}, {}}, {{2}, {}}},    // totals agree, the lines do not
        {1, 1, {{2}}, {{2}}},            // a run longer than its line
        {3, 3, {{3}, {}, {3}}, {{1, 1}, {1, 1}, {2}}},
    };
    for (const Clues& clues : cases) {
        EXPECT_EQ(Solve(clues).Verdict, Verdict::NoSolution);
        // Line logic alone may report a contradiction or stop with an unfinished grid; both are
        // accepted. What it must not do is return a complete grid. The has_value test comes first
        // so that the optional is not dereferenced when empty.
        EXPECT_FALSE(SolveByLineLogic(clues).has_value() && SolveByLineLogic(clues)->Complete());
    }
}

// Every row and column of the diagonal has the clue 1, which six 3 x 3 grids satisfy. The solver
// reports two different ones and stops there, since two are enough to prove the puzzle ambiguous.
TEST(SolverTest, FindsTwoSolutionsOfAnAmbiguousPuzzle) {
    const Clues clues = CluesOfGrid(PictureOf({"#..", ".#.", "..#"}));
    const SolveResult result = Solve(clues);
    ASSERT_EQ(result.Verdict, Verdict::Multiple);
    ASSERT_EQ(result.Solutions.size(), 2u);
    EXPECT_NE(result.Solutions[0], result.Solutions[1]);
    for (const Grid& solution : result.Solutions) {
        EXPECT_TRUE(solution.Complete());
        EXPECT_EQ(CluesOfGrid(solution).Rows, clues.Rows);
        EXPECT_EQ(CluesOfGrid(solution).Columns, clues.Columns);
    }
}

// Line logic gets stuck on this picture without finding a contradiction, so has_value is true
// while Complete is false. Both settings of probing then have to reach the same unique solution
// and call it SearchSolved.
TEST(SolverTest, SearchFinishesWhatLineLogicCannot) {
    const Grid picture = PictureOf({"...#.", "#....", ".#.##", ".#.##", "#...#"});
    const Clues clues = CluesOfGrid(picture);
    const auto lineLogic = SolveByLineLogic(clues);
    ASSERT_TRUE(lineLogic.has_value());
    EXPECT_FALSE(lineLogic->Complete());
    for (bool probing : {true, false}) {
        SolveOptions options;
        options.Probing = probing;
        const SolveResult result = Solve(clues, options);
        EXPECT_EQ(result.Verdict, Verdict::SearchSolved);
        ASSERT_EQ(result.Solutions.size(), 1u);
        EXPECT_EQ(result.Solutions[0], picture);
        // The result keeps the grid as line logic left it, before the search filled in the rest.
        EXPECT_EQ(result.LineLogic, *lineLogic);
    }
}

TEST(SolverTest, AgreesWithBruteForceOnRandomSmallPuzzles) {
    // The numbers are reduced with % and not through a standard distribution, because the engine's
    // sequence is fixed by the C++ standard while the distributions may differ between libraries.
    std::mt19937_64 random(12345);
    int counts[5] = {};
    for (int round = 0; round < 300; ++round) {
        // Two to four cells a side, which keeps the brute force small.
        const int width = 2 + static_cast<int>(random() % 3);
        const int height = 2 + static_cast<int>(random() % 3);
        Grid grid(width, height);
        for (auto& cell : grid.Cells) cell = random() % 2 ? LineCell::Filled : LineCell::Empty;
        const Clues clues = CluesOfGrid(grid);
        // The clues come from a real grid, so the count is 1 or 2 here, not 0.
        const int expected = BruteForceCount(clues, 2);
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.Probing = probing;
            const SolveResult result = Solve(clues, options);
            ++counts[static_cast<int>(result.Verdict)];
            if (expected == 1) {
                EXPECT_TRUE(result.Verdict == Verdict::LineSolved ||
                            result.Verdict == Verdict::SearchSolved);
                ASSERT_EQ(result.Solutions.size(), 1u);
                // With a single solution, that solution can be nothing but the grid the clues were
                // taken from.
                EXPECT_EQ(result.Solutions[0], grid);
            } else {
                EXPECT_EQ(result.Verdict, Verdict::Multiple);
                ASSERT_EQ(result.Solutions.size(), 2u);
                for (const Grid& s : result.Solutions) EXPECT_EQ(CluesOfGrid(s).Rows, clues.Rows);
                for (const Grid& s : result.Solutions)
                    EXPECT_EQ(CluesOfGrid(s).Columns, clues.Columns);
            }
        }
    }
    // The random set covers every verdict that a real picture can have.
    EXPECT_GT(counts[static_cast<int>(Verdict::LineSolved)], 0);
    EXPECT_GT(counts[static_cast<int>(Verdict::Multiple)], 0);
}

// Counts the solutions (up to `limit`) row by row, independently of the solver: each row takes
// every pattern whose runs are the row's clue, and a partial grid goes on only while each
// column's finished runs begin its clue and its open run fits the clue's next number.
class RowCounter {
  public:
    // Tries all 2^Width bit patterns for each row and keeps the ones whose runs equal its clue, so
    // the width has to stay below 32. For width 3 the clue 1 keeps the patterns 1, 2 and 4, and
    // the clue 1 1 keeps 5. A row whose clue fits no pattern gets an empty list, which makes the
    // count 0.
    RowCounter(const Clues& clues, int limit)
        : clues_(clues), limit_(limit), grid_(clues.Width, clues.Height) {
        for (const LineClue& row : clues.Rows) {
            std::vector<std::uint32_t> fitting;
            for (std::uint32_t bits = 0; bits < (1u << clues.Width); ++bits) {
                if (RunsOfBits(bits, clues.Width) == Positive(row)) fitting.push_back(bits);
            }
            patterns_.push_back(fitting);
        }
    }
    // Meant for one call per object: found_ is not set back to 0, so a second call would start
    // from the first one's total.
    int Count() {
        Place(0);
        return found_;
    }

  private:
    // Drops zeros, so that a clue written as 0 and an empty clue both stand for a line without
    // runs.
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
        // Goes one step past the last cell so that a run touching the edge is closed too; the
        // length test guards the shift on that step. With length 4 and bits 0, 1 and 3 set, the
        // result is {2, 1}.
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
    // Tells whether the first `rows` rows can still lead to a solution. Rows below them may hold
    // cells from an earlier branch and are not looked at.
    bool ColumnsAllow(int rows) const {
        for (int c = 0; c < clues_.Width; ++c) {
            const LineClue clue = Positive(clues_.Columns[static_cast<std::size_t>(c)]);
            LineClue done;
            int run = 0;
            for (int r = 0; r < rows; ++r) {
                if (grid_.At(c, r) == LineCell::Filled) {
                    ++run;
                } else if (run > 0) {
                    done.push_back(run);
                    run = 0;
                }
            }
            // On a full grid the open run ends at the bottom edge, and the runs have to equal the
            // whole clue. Before that a matching beginning is enough.
            if (rows == clues_.Height) {
                if (run > 0) done.push_back(run);
                if (done != clue) return false;
                continue;
            }
            // The size test has to come first: std::equal with three iterators would otherwise
            // read past the end of the clue.
            if (done.size() > clue.size() || !std::equal(done.begin(), done.end(), clue.begin()))
                return false;
            // An open run needs a number left in the clue and must not exceed it. With the clue 2
            // 1 and the run 2 finished, an open run of 1 may go on, while one of 2 is refused. The
            // size test also guards the index after it.
            if (run > 0 && (done.size() == clue.size() || run > clue[done.size()])) return false;
        }
        return true;
    }
    // Depth-first over the rows. Reaching row Height means that ColumnsAllow has already compared
    // the full columns, so the grid counts as a solution without another check.
    void Place(int row) {
        if (found_ >= limit_) return;
        if (row == clues_.Height) {
            ++found_;
            return;
        }
        // Each pattern overwrites the whole row, so nothing has to be undone when a branch fails.
        for (std::uint32_t bits : patterns_[static_cast<std::size_t>(row)]) {
            for (int c = 0; c < clues_.Width; ++c)
                grid_.At(c, row) = (bits >> c & 1) ? LineCell::Filled : LineCell::Empty;
            if (ColumnsAllow(row + 1)) Place(row + 1);
        }
    }

    // A reference, so the clues have to outlive the counter; the tests keep them in a local
    // variable.
    const Clues& clues_;
    int limit_;
    Grid grid_;
    std::vector<std::vector<std::uint32_t>> patterns_;
    int found_ = 0;
};

// Completeness is asked for separately from the clues, so a grid with undecided cells does not
// pass on its runs alone.
bool Satisfies(const Grid& grid, const Clues& clues) {
    const Clues of = CluesOfGrid(grid);
    return grid.Complete() && of.Rows == clues.Rows && of.Columns == clues.Columns;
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
        // Gives densities from 0.2 to 0.8 in steps of 0.1; at 0.2 a cell is filled when its draw
        // from 0 to 999 is below 200.
        const double density = 0.2 + 0.1 * static_cast<double>(random() % 7);
        Grid picture(width, height);
        for (auto& cell : picture.Cells)
            cell = (random() % 1000) < density * 1000 ? LineCell::Filled : LineCell::Empty;
        Clues clues = CluesOfGrid(picture);
        // Odd rounds alter one line. Adding a run, dropping one or changing a number by 1 moves
        // the filled total on one side only, so rows and columns no longer agree.
        if (round % 2 == 1) {
            const bool column = random() % 2 == 0;
            std::vector<LineClue>& lines = column ? clues.Columns : clues.Rows;
            LineClue& line = lines[static_cast<std::size_t>(random() % lines.size())];
            // An empty line has to take this branch: pop_back and the remainder by size() below
            // are undefined for an empty list.
            if (line.empty() || random() % 3 == 0) {
                line.push_back(1);
            } else if (random() % 2 == 0) {
                line.pop_back();
            } else {
                int& run = line[static_cast<std::size_t>(random() % line.size())];
                // A number is lowered only when it is above 1, so no clue becomes 0, a value that
                // would not match the runs Satisfies compares.
                run += run > 1 && random() % 2 == 0 ? -1 : 1;
            }
        }
        const int expected = RowCounter(clues, 2).Count();
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.Probing = probing;
            const SolveResult result = Solve(clues, options);
            ++verdicts[static_cast<int>(result.Verdict)];
            SCOPED_TRACE(::testing::Message() << "round " << round << ", probing " << probing);
            switch (expected) {
                case 0:
                    EXPECT_EQ(result.Verdict, Verdict::NoSolution);
                    EXPECT_TRUE(result.Solutions.empty());
                    break;
                case 1:
                    EXPECT_TRUE(result.Verdict == Verdict::LineSolved ||
                                result.Verdict == Verdict::SearchSolved);
                    ASSERT_EQ(result.Solutions.size(), 1u);
                    EXPECT_TRUE(Satisfies(result.Solutions[0], clues));
                    break;
                // The counter stops at its limit, so this is the value 2 and stands for two or
                // more solutions.
                default:
                    EXPECT_EQ(result.Verdict, Verdict::Multiple);
                    ASSERT_EQ(result.Solutions.size(), 2u);
                    EXPECT_NE(result.Solutions[0], result.Solutions[1]);
                    for (const Grid& solution : result.Solutions)
                        EXPECT_TRUE(Satisfies(solution, clues));
            }
        }
    }
    // The set reaches every verdict but the time-out.
    for (Verdict verdict :
         {Verdict::LineSolved, Verdict::SearchSolved, Verdict::Multiple, Verdict::NoSolution}) {
        EXPECT_GT(verdicts[static_cast<int>(verdict)], 0) << VerdictText(verdict);
    }
}

TEST(SolverTest, LargeRandomPicturesGiveSolutionsThatFitTheirClues) {
    // Too large to count by hand: every solution the search reports must fit the clues, two
    // reported solutions must differ, and a unique verdict must give back the picture itself.
    std::mt19937_64 random(4242);
    for (int round = 0; round < 30; ++round) {
        Grid picture(20, 20);
        // Between 35 and 64 per cent of the cells are filled.
        const int density = 35 + static_cast<int>(random() % 30);
        for (auto& cell : picture.Cells)
            cell = static_cast<int>(random() % 100) < density ? LineCell::Filled : LineCell::Empty;
        const Clues clues = CluesOfGrid(picture);
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.Probing = probing;
            const SolveResult result = Solve(clues, options);
            SCOPED_TRACE(::testing::Message() << "round " << round << ", probing " << probing);
            // The picture itself fits its clues, so NoSolution would be wrong whatever path the
            // search took.
            ASSERT_NE(result.Verdict, Verdict::NoSolution);
            ASSERT_NE(result.Verdict, Verdict::TimedOut);
            for (const Grid& solution : result.Solutions) EXPECT_TRUE(Satisfies(solution, clues));
            if (result.Verdict == Verdict::Multiple) {
                ASSERT_EQ(result.Solutions.size(), 2u);
                EXPECT_NE(result.Solutions[0], result.Solutions[1]);
            } else {
                ASSERT_EQ(result.Solutions.size(), 1u);
                // A verdict of uniqueness leaves no grid but the one the clues came from.
                EXPECT_EQ(result.Solutions[0], picture);
            }
        }
    }
}

// The grid with `extra` empty columns added on the right.
Grid Widened(const Grid& grid, int extra) {
    Grid wide(grid.Width + extra, grid.Height);
    // The cells are set to Empty first so that the added columns are decided cells; the copy then
    // fills in the old part.
    for (auto& cell : wide.Cells) cell = LineCell::Empty;
    for (int r = 0; r < grid.Height; ++r) {
        for (int c = 0; c < grid.Width; ++c) wide.At(c, r) = grid.At(c, r);
    }
    return wide;
}

TEST(SolverTest, LinesLongerThanAMaskSolveLikeShortOnes) {
    // Empty columns added to a picture change nothing about its solutions, but rows of 70, 129
    // and 200 cells take the solver's paths for lines of two, three and four words; without
    // probing the search's dead ends rest on those long lines.
    std::mt19937_64 random(777);
    for (int round = 0; round < 40; ++round) {
        Grid grid(8, 5);
        for (auto& cell : grid.Cells) cell = random() % 2 ? LineCell::Filled : LineCell::Empty;
        for (bool probing : {true, false}) {
            SolveOptions options;
            options.Probing = probing;
            const SolveResult narrow = Solve(CluesOfGrid(grid), options);
            // Added to the 8 columns of the picture these give rows of 70, 129 and 200 cells,
            // which need two, three and four words of 64 bits.
            for (int extra : {62, 121, 192}) {
                SCOPED_TRACE(::testing::Message() << "round " << round << ", " << extra
                                                  << " more columns, probing " << probing);
                const SolveResult wide = Solve(CluesOfGrid(Widened(grid, extra)), options);
                // The verdicts have to be identical, so a puzzle solved by line logic when narrow
                // must not need the search when widened.
                ASSERT_EQ(wide.Verdict, narrow.Verdict);
                ASSERT_EQ(wide.Solutions.size(), narrow.Solutions.size());
                const Clues wideClues = CluesOfGrid(Widened(grid, extra));
                // An ambiguous puzzle may yield other pairs of solutions at another width, so
                // these are compared by clues; the unique case below can be compared cell for
                // cell.
                for (const Grid& s : wide.Solutions) {
                    EXPECT_EQ(CluesOfGrid(s).Rows, wideClues.Rows);
                    EXPECT_EQ(CluesOfGrid(s).Columns, wideClues.Columns);
                }
                if (narrow.Solutions.size() == 1) {
                    EXPECT_EQ(wide.Solutions[0], Widened(narrow.Solutions[0], extra));
                }
            }
        }
    }
}

TEST(SolverTest, LongColumnsAgreeWithARowByRowCount) {
    // Narrow puzzles with columns of one word to four, some with a clue number changed: the
    // verdicts and solutions against the count of every row pattern, with and without probing.
    std::mt19937_64 random(6565);
    int verdicts[5] = {};
    // The heights lie on and around the borders of 64-bit words: 64 cells fill one word, 65 to 128
    // need two, 129 needs three and 200 needs four.
    for (int height : {64, 65, 100, 127, 128, 129, 200}) {
        for (int round = 0; round < 6; ++round) {
            // At most four columns, so RowCounter has no more than 16 patterns to try in a row.
            const int width = 2 + static_cast<int>(random() % 3);
            Grid picture(width, height);
            for (auto& cell : picture.Cells)
                cell = random() % 5 < 3 ? LineCell::Filled : LineCell::Empty;
            Clues clues = CluesOfGrid(picture);
            if (round % 3 == 2) {
                LineClue& column = clues.Columns[random() % clues.Columns.size()];
                // Raises one column number by 1 in rounds 2 and 5 of each height. The columns then
                // ask for one cell more than the rows, which cannot be met; an empty column is
                // left as it is.
                if (!column.empty()) ++column[random() % column.size()];
            }
            const int expected = RowCounter(clues, 2).Count();
            for (bool probing : {true, false}) {
                SolveOptions options;
                options.Probing = probing;
                const SolveResult result = Solve(clues, options);
                ++verdicts[static_cast<int>(result.Verdict)];
                SCOPED_TRACE(::testing::Message() << width << " x " << height << ", round " << round
                                                  << ", probing " << probing);
                switch (expected) {
                    case 0:
                        EXPECT_EQ(result.Verdict, Verdict::NoSolution);
                        break;
                    case 1:
                        ASSERT_EQ(result.Solutions.size(), 1u);
                        EXPECT_TRUE(Satisfies(result.Solutions[0], clues));
                        // The picture is the expected answer only where the clues were not
                        // altered.
                        if (round % 3 != 2) {
                            EXPECT_EQ(result.Solutions[0], picture);
                        }
                        break;
                    default:
                        EXPECT_EQ(result.Verdict, Verdict::Multiple);
                        ASSERT_EQ(result.Solutions.size(), 2u);
                        for (const Grid& solution : result.Solutions)
                            EXPECT_TRUE(Satisfies(solution, clues));
                }
            }
        }
    }
    for (Verdict verdict : {Verdict::LineSolved, Verdict::Multiple, Verdict::NoSolution}) {
        EXPECT_GT(verdicts[static_cast<int>(verdict)], 0) << VerdictText(verdict);
    }
}

// Compares the work figures as well as the answers. State left over from an earlier puzzle could
// give the right grid and still change the number of cached line solves, probes or conflicts.
void ExpectSameResult(const SolveResult& reused, const SolveResult& fresh) {
    EXPECT_EQ(reused.Verdict, fresh.Verdict);
    EXPECT_EQ(reused.Solutions, fresh.Solutions);
    EXPECT_EQ(reused.LineLogic, fresh.LineLogic);
    EXPECT_EQ(reused.Stats.Passes, fresh.Stats.Passes);
    EXPECT_EQ(reused.Stats.LineSolves, fresh.Stats.LineSolves);
    EXPECT_EQ(reused.Stats.CachedLineSolves, fresh.Stats.CachedLineSolves);
    EXPECT_EQ(reused.Stats.Probes, fresh.Stats.Probes);
    EXPECT_EQ(reused.Stats.Nodes, fresh.Stats.Nodes);
    EXPECT_EQ(reused.Stats.Conflicts, fresh.Stats.Conflicts);
}

Clues CluesOfNon(const std::string& name) {
    std::ifstream in(std::string(SOURCE_DIR) + "/tests/data/webpbn/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseNon(text.str()).Clues;
}

// A random 25 x 25 picture (the 18th from seed 2024) whose clues take the search over a hundred
// branches: its random draws come into play.
Grid LongSearchPicture() {
    std::mt19937_64 random(2024);
    Grid picture(25, 25);
    // Fills the same grid 18 times and keeps the last filling. The first 17 rounds just move the
    // generator on by 17 * 625 draws, so changing the grid size or the draws per cell gives
    // another picture.
    for (int k = 0; k < 18; ++k) {
        for (auto& cell : picture.Cells) cell = random() % 2 ? LineCell::Filled : LineCell::Empty;
    }
    return picture;
}

TEST(SolverTest, AReusedSolverGivesWhatFreshOnesGive) {
    // One solver over puzzles of every verdict, of changing sizes and line lengths, with and
    // without probing and a time-out among them, forwards and then backwards: each result, its
    // figures included, is the one a fresh solver gives.
    std::mt19937_64 random(2024);
    // Shares one generator by reference. The case list below is evaluated from top to bottom, so
    // adding or moving a case that calls this changes the pictures of the cases after it.
    auto randomPicture = [&](int width, int height) {
        Grid picture(width, height);
        for (auto& cell : picture.Cells) cell = random() % 2 ? LineCell::Filled : LineCell::Empty;
        return picture;
    };
    Clues diagonalPairs{40, 40, {}, {}};
    // Ten single cells with gaps need 19 of the 40 cells, so every line has plenty of room to
    // shift.
    diagonalPairs.Columns.assign(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    diagonalPairs.Rows.assign(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    struct Case {
        const char* name;
        Clues clues;
        SolveOptions options;
    };
    const SolveOptions noProbing{.TimeLimitSeconds = std::nullopt, .Probing = false};
    const std::vector<Case> cases = {
        {"line logic", CluesOfGrid(PictureOf({"#.", "##", ".#", "#."})), {}},
        {"two diagonals", CluesOfGrid(PictureOf({"#..", ".#.", "..#"})), {}},
        {"search", CluesOfGrid(PictureOf({"...#.", "#....", ".#.##", ".#.##", "#...#"})), {}},
        {"search without probing",
         CluesOfGrid(PictureOf({"...#.", "#....", ".#.##", ".#.##", "#...#"})), noProbing},
        {"no solution", {3, 3, {{3}, {}, {3}}, {{1, 1}, {1, 1}, {2}}}, {}},
        {"a run longer than its line", {1, 1, {{2}}, {{2}}}, {}},
        {"timed out", diagonalPairs, {.TimeLimitSeconds = 0.0, .Probing = true}},
        {"random 20 x 20", CluesOfGrid(randomPicture(20, 20)), {}},
        {"a long search", CluesOfGrid(LongSearchPicture()), {}},
        {"random 20 x 20 without probing", CluesOfGrid(randomPicture(20, 20)), noProbing},
        {"rows of 70", CluesOfGrid(Widened(randomPicture(8, 5), 62)), {}},
        {"rows of 129 without probing", CluesOfGrid(Widened(randomPicture(8, 5), 121)), noProbing},
        {"rows of 200", CluesOfGrid(Widened(randomPicture(8, 5), 192)), {}},
        {"columns of 150", CluesOfGrid(randomPicture(3, 150)), {}},
        {"webpbn 1", CluesOfNon("1.non"), {}},
        {"webpbn 21", CluesOfNon("21.non"), {}},
        {"webpbn 26167", CluesOfNon("26167.non"), {}},
    };
    std::vector<SolveResult> fresh;
    // The reference results, one independent call for each case, taken before the shared solver
    // sees anything.
    for (const Case& c : cases) fresh.push_back(Solve(c.clues, c.options));
    Solver solver;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            // The second pass runs backwards, so a puzzle follows a different predecessor than in
            // the first. The last case is solved at the end of one pass and again at the start of
            // the next.
            const std::size_t at = pass == 0 ? k : cases.size() - 1 - k;
            SCOPED_TRACE(::testing::Message() << cases[at].name << ", pass " << pass);
            ExpectSameResult(solver.Solve(cases[at].clues, cases[at].options), fresh[at]);
            // Line logic alone on the same solver between two solves.
            SolveStats stats;
            const std::optional<Grid> lines = solver.SolveByLineLogic(cases[at].clues, &stats);
            // Passes has to match the figure of the full solve, even for puzzles that went on to a
            // search.
            EXPECT_EQ(stats.Passes, fresh[at].Stats.Passes);
            // For contradictory clues line logic may return nothing, so its grid is compared only
            // for the other verdicts.
            if (fresh[at].Verdict != Verdict::NoSolution) {
                ASSERT_TRUE(lines.has_value());
                EXPECT_EQ(*lines, fresh[at].LineLogic);
            }
        }
    }
    // Index 8 is the case "a long search"; the number has to follow if the list above is
    // reordered.
    EXPECT_GT(fresh[8].Stats.Nodes, 100) << cases[8].name;
    // The cases reach every verdict.
    for (Verdict verdict : {Verdict::LineSolved, Verdict::SearchSolved, Verdict::Multiple,
                            Verdict::NoSolution, Verdict::TimedOut}) {
        // Looks at the fresh results alone, which is enough because the reused ones were compared
        // with them.
        EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(), [&](const SolveResult& result) {
            return result.Verdict == verdict;
        })) << VerdictText(verdict);
    }
}

TEST(SolverTest, TimeLimitStopsAHardSearch) {
    // A large grid of diagonal-pair ambiguities cannot be decided in no time at all.
    Clues clues;
    clues.Width = 40;
    clues.Height = 40;
    // Forty columns and forty rows of ten cells agree on a total of 400, so the clues are not
    // refused for their sums.
    clues.Columns.assign(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    clues.Rows.assign(40, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    SolveOptions options;
    // A limit of 0.0 means no time at all, unlike an empty optional, which sets no limit.
    options.TimeLimitSeconds = 0.0;
    const SolveResult result = Solve(clues, options);
    EXPECT_EQ(result.Verdict, Verdict::TimedOut);
}

}  // namespace
}  // namespace nonogram
