/*
 * Checks generated puzzles against independent code: the generator's picture is turned into clues,
 * the line solver works from those clues alone, and its result must be the same picture. Two calls
 * with one seed must agree, while different seeds must give different pictures. The last test
 * draws from one random source throughout, so adding or removing a draw changes every value after
 * it.
 */
#include "rules/generator.h"

#include <gtest/gtest.h>

#include <set>

namespace nonogram {
namespace {

int MostRuns(const Clues& clues) {
    // An empty clue counts as zero runs, so a board without filled cells gives 0.
    std::size_t most = 0;
    for (const LineClue& line : clues.Rows) most = std::max(most, line.size());
    for (const LineClue& line : clues.Columns) most = std::max(most, line.size());
    return static_cast<int>(most);
}

TEST(GeneratorTest, PuzzlesAreLineSolvableAndFitTheBoard) {
    struct Case {
        int width, height;
        double density;
    };
    for (const Case& c : {Case{1, 1, 0.5}, Case{5, 5, 0.0}, Case{7, 3, 1.0}, Case{15, 20, 0.5},
                          Case{50, 49, 0.5}, Case{30, 30, 0.3}}) {
        for (std::uint64_t seed : {1u, 2u}) {
            const GeneratedPuzzle puzzle = GeneratePuzzle(c.width, c.height, c.density, seed);
            ASSERT_EQ(puzzle.Picture.Width, c.width);
            ASSERT_EQ(puzzle.Picture.Height, c.height);
            const Clues clues = CluesOfGrid(puzzle.Picture);
            // A line of 50 cells could hold 25 separate runs, so 12 is a real limit on the 50x49
            // and 30x30 boards; lines of 20 cells hold 10 at most.
            EXPECT_LE(MostRuns(clues), 12);
            const auto solved = SolveByLineLogic(clues);
            // This has to stop the test on failure, because the next line dereferences the result.
            ASSERT_TRUE(solved.has_value());
            EXPECT_EQ(*solved, puzzle.Picture) << c.width << "x" << c.height << " seed " << seed;
        }
    }
}

TEST(GeneratorTest, TheSeedDecidesThePuzzle) {
    std::set<std::vector<std::uint8_t>> seen;
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
        const GeneratedPuzzle first = GeneratePuzzle(20, 15, 0.5, seed);
        const GeneratedPuzzle again = GeneratePuzzle(20, 15, 0.5, seed);
        EXPECT_EQ(first.Picture, again.Picture);
        EXPECT_EQ(first.Flips, again.Flips);
        seen.insert(first.Picture.Cells);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(GeneratorTest, RandomNumbersStayInRange) {
    PuzzleRandom random(7);
    std::set<std::uint64_t> values;
    for (int i = 0; i < 2000; ++i) {
        const double u = random.Uniform();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        const std::uint64_t v = random.Below(6);
        EXPECT_LT(v, 6u);
        values.insert(v);
        EXPECT_EQ(random.Below(1), 0u);
    }
    EXPECT_EQ(values.size(), 6u);
    // Density decides the share of filled cells of a raw random picture.
    const Grid grid = RandomGrid(100, 100, 0.25, random);
    const auto filled = std::count(grid.Cells.begin(), grid.Cells.end(), LineCell::Filled);
    // With independent cells the share has a standard deviation of about 0.0043, so 0.02 leaves
    // more than four deviations.
    EXPECT_NEAR(static_cast<double>(filled) / 10000.0, 0.25, 0.02);
}

}  // namespace
}  // namespace nonogram
