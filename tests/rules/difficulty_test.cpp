#include "rules/difficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pictures.h"

namespace nonogram {
namespace {

using testing::PictureOf;

// A filled square with a one-cell frame left empty: one sweep of line logic finds it all.
Grid Block(int width, int height) {
    Grid grid(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            grid.At(c, r) = r > 0 && c > 0 && r < height - 1 && c < width - 1 ? LineCell::Filled
                                                                              : LineCell::Empty;
    return grid;
}

// A sword of one-cell diagonals: line logic stalls, one contradiction per open cell finishes it.
const std::vector<std::string> kSword = {
    "............##", "...........###", "..........###.", ".........###..", "........###...",
    ".......###....", "......###.....", "...#.###......", "....###.......", "...####.......",
    "..##..#.......", ".##...........", "##............",
};

// A victory hand of 14 x 16 cells: small enough to be easy, but line logic needs 10 sweeps.
const std::vector<std::string> kHand = {
    ".....#.##.....", ".##..#..#.....", "######..#.....", "#...##..#.....",
    "#...##..##....", ".#..##..####..", ".#...#..#..##.", ".##..#.......#",
    "..#..........#", "..#..........#", "..##.........#", "..##..........",
    "..##........#.", "..##........#.", "..##........#.", "...#########..",
};

TEST(Difficulty, GradesBySizeRoundsAndProbing) {
    struct Case {
        const char* name;
        Grid picture;
        Grade grade;
        bool lineSolved;
    };
    const Case cases[] = {
        {"5 x 5 block", Block(5, 5), Grade::Easy, true},
        {"15 x 15 block", Block(15, 15), Grade::Easy, true},
        {"16 x 15 block is past the easy size", Block(16, 15), Grade::Medium, true},
        {"30 x 30 block", Block(30, 30), Grade::Medium, true},
        {"31 x 30 block is past the medium size", Block(31, 30), Grade::Hard, true},
        {"50 x 49 block", Block(50, 49), Grade::Hard, true},
        {"sword needs probing", PictureOf(kSword), Grade::Hard, false},
        {"hand takes too many rounds for easy", PictureOf(kHand), Grade::Medium, true},
    };
    for (const Case& c : cases) {
        const Difficulty d = RateDifficulty(CluesOfGrid(c.picture));
        EXPECT_EQ(d.Grade, c.grade) << c.name << ": " << GradeWord(d.Grade);
        EXPECT_EQ(d.LineSolved, c.lineSolved) << c.name;
        EXPECT_TRUE(d.ProbeSolved) << c.name;
    }
}

TEST(Difficulty, CountsRoundsAndContradictions) {
    const Difficulty block = RateDifficulty(CluesOfGrid(Block(8, 8)));
    EXPECT_EQ(block.LineRounds, 1);
    EXPECT_EQ(block.ProbeRounds, 0);
    EXPECT_EQ(block.Contradictions, 0);

    EXPECT_EQ(RateDifficulty(CluesOfGrid(PictureOf(kHand))).LineRounds, 10);

    const Difficulty sword = RateDifficulty(CluesOfGrid(PictureOf(kSword)));
    EXPECT_GE(sword.ProbeRounds, 1);
    EXPECT_GE(sword.Contradictions, 1);
}

// The hand's clues with the last run of one column a cell longer: line logic meets a
// contradiction some rounds in.
Clues HandWithLongerColumn(std::size_t column) {
    Clues clues = CluesOfGrid(PictureOf(kHand));
    ++clues.Columns[column].back();
    return clues;
}

TEST(Difficulty, RoundsAreSweepsOverRowsThenColumnsNotThePassesOfLineLogic) {
    // The solver's line logic counts passes of its queue: the first over every line, then the
    // rows and the columns that changed in turn, and a last one that changes nothing.
    struct Case {
        const char* name;
        Clues clues;
        int rounds;
        int passes;
    };
    const Case cases[] = {
        {"hand", CluesOfGrid(PictureOf(kHand)), 10, 19},
        {"full 3 x 3: the rows find every cell", CluesOfGrid(PictureOf({"###", "###", "###"})), 1,
         1},
        {"two diagonals: nothing found", {2, 2, {{1}, {1}}, {{1}, {1}}}, 0, 1},
        {"contradiction in the first pass", {2, 2, {{2}, {}}, {{2}, {}}}, 0, 1},
        {"contradiction in a pass over rows", HandWithLongerColumn(0), 4, 8},
        {"contradiction in a pass over columns", HandWithLongerColumn(13), 7, 15},
    };
    for (const Case& c : cases) {
        SolveStats stats;
        SolveByLineLogic(c.clues, &stats);
        EXPECT_EQ(stats.Passes, c.passes) << c.name;
        EXPECT_EQ(RateDifficulty(c.clues).LineRounds, c.rounds) << c.name;
    }
}

TEST(Difficulty, PuzzlesProbingCannotFinishAreVeryHard) {
    // Two solutions (the two diagonals): no probe meets a contradiction.
    const Difficulty twoWays = RateDifficulty({2, 2, {{1}, {1}}, {{1}, {1}}});
    EXPECT_FALSE(twoWays.LineSolved);
    EXPECT_FALSE(twoWays.ProbeSolved);
    EXPECT_EQ(twoWays.Grade, Grade::VeryHard);
    // Clues that contradict each other.
    const Difficulty none = RateDifficulty({2, 2, {{2}, {}}, {{2}, {}}});
    EXPECT_FALSE(none.ProbeSolved);
    EXPECT_EQ(none.Grade, Grade::VeryHard);
}

TEST(Difficulty, BoardSizeFollowsTheGameLayout) {
    // 5 x 5 with two clue rows above and three clue columns left: 159 x 144, as the game lays it
    // out.
    Clues clues{5, 5, std::vector<LineClue>(5), std::vector<LineClue>(5)};
    clues.Columns[0] = {1, 1};
    clues.Rows[0] = {1, 1, 1};
    EXPECT_EQ(BoardWidth(clues), 159);
    EXPECT_EQ(BoardHeight(clues), 144);
    EXPECT_TRUE(FitsScreen(clues, 159 + 190, 144));
    EXPECT_FALSE(FitsScreen(clues, 158 + 190, 144));
    EXPECT_FALSE(FitsScreen(clues, 159 + 190, 143));
    // A line without runs still takes one clue row (its 0).
    const Clues empty{3, 2, std::vector<LineClue>(3), std::vector<LineClue>(2)};
    EXPECT_EQ(BoardWidth(empty), 15 * (1 + 3) + 39);
    EXPECT_EQ(BoardHeight(empty), 15 * (1 + 2) + 39);
}

TEST(Difficulty, OneSolverRatesPuzzleAfterPuzzleAsFreshOnes) {
    // Ratings on one solver, with solves of other puzzles between them, as a collection's
    // checks run: each is the rating of a fresh one.
    const std::vector<Clues> puzzles = {
        CluesOfGrid(PictureOf(kSword)), CluesOfGrid(Block(5, 5)),
        CluesOfGrid(PictureOf(kHand)),  HandWithLongerColumn(0),
        {2, 2, {{1}, {1}}, {{1}, {1}}}, CluesOfGrid(Block(50, 49)),
        {2, 2, {{2}, {}}, {{2}, {}}},   CluesOfGrid(PictureOf(kSword)),
        HandWithLongerColumn(13),
    };
    Solver solver;
    for (std::size_t k = 0; k < puzzles.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "puzzle " << k);
        solver.Solve(puzzles[(k + 1) % puzzles.size()]);
        const Difficulty reused = RateDifficulty(puzzles[k], solver);
        const Difficulty fresh = RateDifficulty(puzzles[k]);
        EXPECT_EQ(reused.LineRounds, fresh.LineRounds);
        EXPECT_EQ(reused.LineSolved, fresh.LineSolved);
        EXPECT_EQ(reused.ProbeRounds, fresh.ProbeRounds);
        EXPECT_EQ(reused.Contradictions, fresh.Contradictions);
        EXPECT_EQ(reused.ProbeSolved, fresh.ProbeSolved);
        EXPECT_EQ(reused.BoardWidth, fresh.BoardWidth);
        EXPECT_EQ(reused.BoardHeight, fresh.BoardHeight);
        EXPECT_EQ(reused.Grade, fresh.Grade);
    }
}

TEST(Difficulty, GradeWords) {
    EXPECT_STREQ(GradeWord(Grade::Easy), "лёгкий");
    EXPECT_STREQ(GradeWord(Grade::Medium), "средний");
    EXPECT_STREQ(GradeWord(Grade::Hard), "трудный");
    EXPECT_STREQ(GradeWord(Grade::VeryHard), "очень трудный");
}

}  // namespace
}  // namespace nonogram
