#include "rules/probing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pictures.h"

namespace nonogram {
namespace {

using testing::PictureOf;

// A puzzle at its line-logic fixpoint, ready to probe.
struct Fixpoint {
    explicit Fixpoint(const Clues& clues)
        : lines(clues), work(lines.WorkOf(Grid(clues.Width, clues.Height))) {
        int passes = 0;
        consistent = lines.PropagateAll(work, passes);
    }
    Propagation lines;
    Work work;
    bool consistent = false;
};

// Every known cell of `grid` as in `picture`, and how many are known.
int KnownAsIn(const Grid& grid, const Grid& picture) {
    int known = 0;
    for (std::size_t i = 0; i < grid.Cells.size(); ++i) {
        if (grid.Cells[i] == LineCell::Unknown) continue;
        EXPECT_EQ(grid.Cells[i], picture.Cells[i]) << "cell " << i;
        ++known;
    }
    return known;
}

// A sword of one-cell diagonals: line logic stalls, contradictions finish it.
const std::vector<std::string> kSword = {
    "............##", "...........###", "..........###.", ".........###..", "........###...",
    ".......###....", "......###.....", "...#.###......", "....###.......", "...####.......",
    "..##..#.......", ".##...........", "##............",
};

TEST(Probing, ContradictionsFinishWhatLineLogicLeaves) {
    const Grid sword = PictureOf(kSword);
    for (ProbeKeep keep : {ProbeKeep::Nothing, ProbeKeep::Agreement}) {
        Fixpoint puzzle(CluesOfGrid(sword));
        ASSERT_TRUE(puzzle.consistent);
        ASSERT_FALSE(puzzle.work.Grid.Complete());
        Prober prober(sword.Width * sword.Height);
        ProbeWatch toTheEnd;
        EXPECT_TRUE(prober.Run(puzzle.lines, puzzle.work, keep, toTheEnd));
        EXPECT_EQ(puzzle.work.Grid, sword);
        // The second round completes the grid, and no third begins on it.
        EXPECT_EQ(prober.Rounds(), 2);
        EXPECT_EQ(prober.Contradictions(), 35);
        EXPECT_TRUE(puzzle.lines.Trail().empty());
    }
}

TEST(Probing, KeepingWhatBothTrialsAgreeOnFindsMoreThanContradictionsAlone) {
    // Several solutions; every one has the cells that probing finds.
    const Grid picture = PictureOf({"#.#..", "..#..", ".#..#", ".#.#."});
    int known[2] = {0, 0};
    for (ProbeKeep keep : {ProbeKeep::Nothing, ProbeKeep::Agreement}) {
        Fixpoint puzzle(CluesOfGrid(picture));
        ASSERT_TRUE(puzzle.consistent);
        Prober prober(picture.Width * picture.Height);
        ProbeWatch toTheEnd;
        EXPECT_TRUE(prober.Run(puzzle.lines, puzzle.work, keep, toTheEnd));
        known[keep == ProbeKeep::Agreement] = KnownAsIn(puzzle.work.Grid, picture);
    }
    EXPECT_EQ(known[0], 3);
    EXPECT_EQ(known[1], 4);
}

TEST(Probing, ACellWithoutAValueThatSurvivesMeansNoSolution) {
    // Columns of 6 cells against rows of 8: line logic alone does not see it.
    Fixpoint puzzle({4, 4, {{1}, {1}, {1, 1}, {2}}, {{2}, {1, 1}, {1, 1}, {1, 1}}});
    ASSERT_TRUE(puzzle.consistent);
    Prober prober(16);
    ProbeWatch toTheEnd;
    EXPECT_FALSE(prober.Run(puzzle.lines, puzzle.work, ProbeKeep::Nothing, toTheEnd));
    EXPECT_EQ(prober.Contradictions(), 1);
}

// Hears everything; stops after `stopAfter` solutions or when TimeUp has been asked `timeUpAt`
// times.
struct RecordingWatch : ProbeWatch {
    bool Stopped() const override { return solutions.size() >= stopAfter; }
    bool TimeUp(long long trials) override {
        askedAt.push_back(trials);
        return askedAt.size() == timeUpAt;
    }
    void Completed(const Grid& solution) override { solutions.push_back(solution); }
    void Taught(int cell, long long filledTaught, long long emptyTaught) override {
        taught.push_back({cell, static_cast<int>(filledTaught), static_cast<int>(emptyTaught)});
    }

    std::size_t stopAfter = 100;
    std::size_t timeUpAt = 0;
    std::vector<long long> askedAt;
    std::vector<Grid> solutions;
    std::vector<std::vector<int>> taught;
};

TEST(Probing, TheWatchHearsSolutionsAndTrialsAndMayStopProbing) {
    // Two diagonals: line logic finds nothing; each trial completes one diagonal.
    const Clues diagonals{2, 2, {{1}, {1}}, {{1}, {1}}};
    const Grid falling = PictureOf({"#.", ".#"});
    const Grid rising = PictureOf({".#", "#."});
    // To the end, or cut short after the first cell: by the two solutions it showed, or by the
    // time before the second cell, whose trials are then not made.
    const struct {
        const char* name;
        std::size_t stopAfter;
        std::size_t timeUpAt;
        std::vector<long long> askedAt;
        std::size_t solutions;
        std::size_t taught;  // cells whose both values survived
    } cases[] = {
        {"to the end", 100, 0, {0, 2, 4, 6}, 8, 4},
        {"stopped after two solutions", 2, 0, {0}, 2, 1},
        {"time up before the second cell", 100, 2, {0, 2}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixpoint puzzle(diagonals);
        Prober prober(4);
        RecordingWatch watch;
        watch.stopAfter = c.stopAfter;
        watch.timeUpAt = c.timeUpAt;
        EXPECT_TRUE(prober.Run(puzzle.lines, puzzle.work, ProbeKeep::Agreement, watch));
        EXPECT_EQ(watch.askedAt, c.askedAt);
        EXPECT_EQ(prober.Trials(), static_cast<long long>(c.solutions));  // each shows one
        EXPECT_EQ(prober.Rounds(), 1);
        ASSERT_EQ(watch.solutions.size(), c.solutions);
        EXPECT_EQ(watch.solutions[0], falling);  // cell 0 filled
        EXPECT_EQ(watch.solutions[1], rising);   // cell 0 empty
        ASSERT_EQ(watch.taught.size(), c.taught);
        EXPECT_EQ(watch.taught[0], (std::vector<int>{0, 4, 4}));
        EXPECT_EQ(puzzle.work.Grid, Grid(2, 2));  // nothing found
    }
}

}  // namespace
}  // namespace nonogram
