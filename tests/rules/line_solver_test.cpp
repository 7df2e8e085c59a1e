/*
 * Checks the line solver by comparing its ways of solving with each other and, where the list
 * stays short enough, with every placement of the runs written out in full. Most random tests draw
 * a picture, take its runs, hide most cells and solve what is left, so the picture itself is a
 * valid answer unless a run was lengthened on purpose. Lines travel as text for reading and are
 * converted to cell values for the solver, which changes them in place. A contradiction must
 * return false and leave the line as it was, and the tests compare the cells after failures as
 * well as after successes.
 */
#include "rules/line_solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace nonogram {
namespace {

// Lines are written with '?' unknown, '#' filled and 'x' empty.
std::vector<std::uint8_t> Cells(const std::string& text) {
    // Any character other than '#' and 'x' becomes an unknown cell, so a typing slip in a case
    // loosens the line instead of failing.
    std::vector<std::uint8_t> cells;
    for (char ch : text)
        cells.push_back(ch == '#'   ? LineCell::Filled
                        : ch == 'x' ? LineCell::Empty
                                    : LineCell::Unknown);
    return cells;
}

std::string Text(const std::vector<std::uint8_t>& cells) {
    // The inverse of Cells for the three states; any other cell value is written as '?' too.
    std::string text;
    for (auto cell : cells)
        text += cell == LineCell::Filled ? '#' : cell == LineCell::Empty ? 'x' : '?';
    return text;
}

struct LineCase {
    std::vector<int> runs;
    std::string before;
    std::string after;  // empty: the line contradicts its runs
};

TEST(LineSolverTest, FindsTheCellsEveryPlacementAgreesOn) {
    const std::vector<LineCase> cases = {
        {{3}, "?????", "??#??"},
        {{5}, "?????", "#####"},
        {{}, "???", "xxx"},
        {{1, 1}, "???", "#x#"},
        {{2, 1}, "????", "##x#"},
        {{1}, "??#??", "xx#xx"},
        {{3}, "?#???", "?##?x"},
        {{1, 2}, "?x???", "#x?#?"},
        {{3}, "??x????", "xxx?##?"},
        {{1}, "x#x", "x#x"},
        {{2, 2}, "??????", "?#??#?"},
        {{4, 1}, "?????????", "???#?????"},
        {{1, 1, 1}, "?????", "#x#x#"},
        {{2}, "?????#????", "xxxx?#?xxx"},
        {{1, 3}, "#???????", "#x??????"},
    };
    LineSolver solver;
    for (const LineCase& c : cases) {
        auto cells = Cells(c.before);
        ASSERT_TRUE(solver.Solve(c.runs, cells)) << c.before;
        EXPECT_EQ(Text(cells), c.after) << "runs of " << c.before;
    }
}

TEST(LineSolverTest, DetectsContradictionsAndLeavesTheLineAlone) {
    const std::vector<LineCase> cases = {
        {{2}, "#?#", ""},      {{1}, "###", ""},    {{}, "?#?", ""},      {{4}, "???", ""},
        {{2, 2}, "????x", ""}, {{1, 1}, "?xx", ""}, {{3}, "#xx#???", ""},
    };
    LineSolver solver;
    for (const LineCase& c : cases) {
        auto cells = Cells(c.before);
        EXPECT_FALSE(solver.Solve(c.runs, cells)) << c.before;
        // A solver that wrote its partial findings before noticing the contradiction would fail
        // here.
        EXPECT_EQ(Text(cells), c.before);
    }
}

// Every placement of the runs in a line of n cells, as strings of '#' and 'x'.
void Placements(const std::vector<int>& runs, std::size_t j, std::string prefix, int n,
                std::vector<std::string>& out) {
    // With all runs placed, the rest of the line is padded with empty cells, so each string has
    // exactly n characters and can be compared cell by cell.
    if (j == runs.size()) {
        if (static_cast<int>(prefix.size()) <= n)
            out.push_back(prefix + std::string(n - prefix.size(), 'x'));
        return;
    }
    // The first run may start at once, but later ones need an empty cell before them, or two runs
    // would merge into one. Runs 2 and 1 in five cells give "##x#x", "##xx#" and "x##x#". For k
    // runs with s filled cells in total there are (n - s + 1) choose k placements, so callers must
    // keep lines short or runs few.
    for (int gap = j == 0 ? 0 : 1; static_cast<int>(prefix.size()) + gap + runs[j] <= n; ++gap) {
        Placements(runs, j + 1,
                   prefix + std::string(static_cast<std::size_t>(gap), 'x') +
                       std::string(static_cast<std::size_t>(runs[j]), '#'),
                   n, out);
    }
}

// What the line must become: the cells every placement that respects the known cells agrees on.
std::string Expected(const std::vector<int>& runs, const std::string& line) {
    // An empty result means that no placement fits. Callers can tell it from an answer because
    // their lines have at least one cell.
    std::vector<std::string> all;
    Placements(runs, 0, "", static_cast<int>(line.size()), all);
    std::string agreed;
    bool any = false;
    for (const std::string& p : all) {
        bool fits = true;
        for (std::size_t i = 0; i < line.size(); ++i)
            fits = fits && (line[i] == '?' || line[i] == p[i]);
        if (!fits) continue;
        // The first fitting placement is taken whole and the later ones only blank out cells where
        // they differ. A cell that has become '?' stays so, because placements contain only '#'
        // and 'x'.
        if (!any) agreed = p;
        for (std::size_t i = 0; i < line.size(); ++i)
            if (agreed[i] != p[i]) agreed[i] = '?';
        any = true;
    }
    return any ? agreed : "";
}

TEST(LineSolverTest, BothSolversAgreeWithEveryPlacementOnRandomLines) {
    // This engine yields the same sequence on every platform for a given seed, and plain
    // remainders keep it that way, so a failing round can be reproduced.
    std::mt19937_64 random(99);
    LineSolver solver;
    for (int round = 0; round < 3000; ++round) {
        // Lengths of 1 to 14 keep the list of placements small enough for 3000 rounds.
        const int n = 1 + static_cast<int>(random() % 14);
        std::string picture;
        for (int i = 0; i < n; ++i) picture += random() % 2 ? '#' : 'x';
        std::vector<int> runs;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            if (picture[i] == '#' && (i == 0 || picture[i - 1] == 'x')) runs.push_back(0);
            if (picture[i] == '#') ++runs.back();
        }
        // The line still shows the old picture while one run is a cell longer. It may fit all the
        // same if enough cells are hidden, so the expected answer comes from the placements and
        // not from the round number.
        if (round % 5 == 0 && !runs.empty())
            ++runs[random() % runs.size()];  // some lines contradict
        std::string line = picture;
        for (char& ch : line)
            if (random() % 3 != 0) ch = '?';
        const std::string expected = Expected(runs, line);
        auto byMasks = Cells(line);
        auto byTables = Cells(line);
        EXPECT_EQ(solver.Solve(runs, byMasks), !expected.empty()) << line;
        EXPECT_EQ(solver.SolveByTables(runs, byTables), !expected.empty()) << line;
        EXPECT_EQ(Text(byMasks), expected.empty() ? line : expected) << line;
        EXPECT_EQ(Text(byTables), expected.empty() ? line : expected) << line;
        // Cell i is bit i. One word is enough, as the lines here have at most 14 cells.
        std::uint64_t filled = 0;
        std::uint64_t empty = 0;
        for (int i = 0; i < n; ++i) {
            if (line[static_cast<std::size_t>(i)] == '#') filled |= std::uint64_t{1} << i;
            if (line[static_cast<std::size_t>(i)] == 'x') empty |= std::uint64_t{1} << i;
        }
        EXPECT_EQ(LineSolver::Placeable(runs, n, filled, empty), !expected.empty()) << line;
    }
}

TEST(LineSolverTest, MasksAndTablesAgreeOnLongLines) {
    std::mt19937_64 random(4242);
    LineSolver solver;
    for (int round = 0; round < 3000; ++round) {
        const int n = 40 + static_cast<int>(random() % 24);   // up to the longest masked line, 63
        // A cell is filled with a chance of fill in fill + 1, from one half up to four fifths.
        const int fill = 1 + static_cast<int>(random() % 4);  // longer runs as fill grows
        std::string picture;
        for (int i = 0; i < n; ++i) picture += random() % (fill + 1) != 0 ? '#' : 'x';
        std::vector<int> runs;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            if (picture[i] == '#' && (i == 0 || picture[i - 1] == 'x')) runs.push_back(0);
            if (picture[i] == '#') ++runs.back();
        }
        if (round % 7 == 0 && !runs.empty()) ++runs[random() % runs.size()];
        std::string line = picture;
        for (char& ch : line)
            if (random() % 4 != 0) ch = '?';
        auto byMasks = Cells(line);
        auto byTables = Cells(line);
        // Listing the placements would take far too long at these lengths, so the two methods
        // check each other. An error shared by both would show only in the rounds that must fit.
        const bool masksFit = solver.Solve(runs, byMasks);
        EXPECT_EQ(masksFit, solver.SolveByTables(runs, byTables)) << line;
        EXPECT_EQ(Text(byMasks), Text(byTables)) << line;
        // Without a lengthened run the hidden picture is itself a placement, so the line must be
        // solvable.
        if (round % 7 != 0) {
            EXPECT_TRUE(masksFit) << line;
        }
    }
}

// The runs of a picture line written with '#' and 'x'.
std::vector<int> RunsOf(const std::string& picture) {
    // A filled cell at the start or after an 'x' opens a run at zero, and each filled cell then
    // adds one to the latest run: "##x#" gives 2 and 1. A picture without filled cells gives no
    // runs.
    std::vector<int> runs;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] == '#' && (i == 0 || picture[i - 1] == 'x')) runs.push_back(0);
        if (picture[i] == '#') ++runs.back();
    }
    return runs;
}

// A random line of `n` cells with `runs` runs at most, mostly long ones, and the picture it
// comes from.
std::string RandomPicture(std::mt19937_64& random, int n, int runs) {
    std::string picture(static_cast<std::size_t>(n), 'x');
    for (int r = 0; r < runs; ++r) {
        // For n = 64 the lengths go from 1 to 22. Stretches are cut off at the line's end, and
        // those that overlap or touch become one run, so the caller must count the runs from the
        // finished picture.
        const int length = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(n / 3 + 1));
        const int start = static_cast<int>(random() % static_cast<std::uint64_t>(n));
        for (int i = start; i < std::min(n, start + length); ++i)
            picture[static_cast<std::size_t>(i)] = '#';
    }
    return picture;
}

TEST(LineSolverTest, LongLinesOfFewRunsAgreeWithEveryPlacement) {
    // Lines past one word (64 cells and more), two words (128 and more) and three, where the
    // bit sets carry their slides and shifts from word to word, against the list of every
    // placement; few runs keep that list short.
    std::mt19937_64 random(6464);
    LineSolver solver;
    for (int n : {64, 65, 100, 127, 128, 129, 191, 192, 200, 255}) {
        for (int round = 0; round < 30; ++round) {
            // One or two runs. Even two single cells in a line of 255 have only 32131 placements,
            // which can still be listed.
            const std::string picture = RandomPicture(random, n, 1 + round % 2);
            std::vector<int> runs = RunsOf(picture);
            // Five is odd, so the lengthened rounds 4, 9, 14 and so on alternate between pictures
            // drawn from one and from two stretches.
            if (round % 5 == 4 && !runs.empty()) ++runs[random() % runs.size()];
            std::string line = picture;
            for (char& ch : line)
                if (random() % 8 != 0) ch = '?';
            const std::string expected = Expected(runs, line);
            auto cells = Cells(line);
            SCOPED_TRACE(testing::Message() << n << " cells: " << line);
            EXPECT_EQ(solver.Solve(runs, cells), !expected.empty());
            EXPECT_EQ(Text(cells), expected.empty() ? line : expected);
        }
    }
}

TEST(LineSolverTest, BitSetsAndTablesAgreeOnLinesOfEveryWordCount) {
    // From one word to four, the borders of each word among them, with many runs; the tables
    // take every line over 255 cells.
    std::mt19937_64 random(128);
    LineSolver solver;
    for (int n : {63, 64, 65, 90, 127, 128, 129, 160, 191, 192, 193, 200, 254, 255}) {
        for (int round = 0; round < 100; ++round) {
            const int fill = 1 + static_cast<int>(random() % 4);
            std::string picture;
            for (int i = 0; i < n; ++i) picture += random() % (fill + 1) != 0 ? '#' : 'x';
            std::vector<int> runs = RunsOf(picture);
            if (round % 7 == 0 && !runs.empty()) ++runs[random() % runs.size()];
            std::string line = picture;
            for (char& ch : line)
                if (random() % 4 != 0) ch = '?';
            auto byBits = Cells(line);
            auto byTables = Cells(line);
            SCOPED_TRACE(testing::Message() << n << " cells: " << line);
            const bool fits = solver.Solve(runs, byBits);
            EXPECT_EQ(fits, solver.SolveByTables(runs, byTables));
            EXPECT_EQ(Text(byBits), Text(byTables));
            if (round % 7 != 0) {
                EXPECT_TRUE(fits);
            }
            // The word form gives the same, and says whether the known cells leave a placement.
            std::vector<std::uint64_t> filled(static_cast<std::size_t>(LineSolver::WordsFor(n)));
            // A cell left clear in both sets is unknown, so both vectors must start at zero and
            // have the same number of words.
            std::vector<std::uint64_t> empty(filled.size());
            for (int i = 0; i < n; ++i) {
                const char ch = line[static_cast<std::size_t>(i)];
                if (ch == '#')
                    filled[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
                if (ch == 'x')
                    empty[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
            }
            // The call updates both sets in place. Their contents are compared only after a
            // success, since this test expects nothing of them after a contradiction.
            EXPECT_EQ(LineSolver::SolveWords(runs, n, filled.data(), empty.data()), fits);
            if (!fits) continue;
            for (int i = 0; i < n; ++i) {
                const bool isFilled = filled[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1;
                const bool isEmpty = empty[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1;
                // Checking both bits against the table answer also proves that an undecided cell
                // stays clear in both sets.
                const char ch = Text(byTables)[static_cast<std::size_t>(i)];
                EXPECT_EQ(isFilled, ch == '#') << "cell " << i;
                EXPECT_EQ(isEmpty, ch == 'x') << "cell " << i;
            }
        }
    }
}

TEST(LineSolverTest, LinesFullOfRunsFillTheBitSetsTables) {
    // As many runs as the words of the line can take (32 a word), one cell to spare or none, and
    // one run too many for the cells: the bit sets keep a row of gaps and starts per run. A line
    // without a cell to spare has one placement, the picture itself.
    struct Case {
        int length;
        int runs;
        int known;  // every known-th cell of the picture revealed, 0: none
    };
    LineSolver solver;
    // Single-cell runs with one gap between them need 2 * runs - 1 cells: 32 runs fill 63 cells
    // exactly, 100 runs leave one of 200 spare, and 101 runs would need 201.
    for (const Case c : {Case{63, 32, 0}, Case{127, 64, 0}, Case{200, 100, 0}, Case{200, 100, 7},
                         Case{255, 128, 0}, Case{254, 127, 3}, Case{200, 101, 0}}) {
        const std::vector<int> runs(static_cast<std::size_t>(c.runs), 1);
        std::string picture;
        // Runs sit on the even cells from the left, which is the leftmost placement; a spare cell
        // ends up at the right end.
        for (int i = 0; i < c.length; ++i) picture += i % 2 == 0 && i / 2 < c.runs ? '#' : 'x';
        std::string line(static_cast<std::size_t>(c.length), '?');
        for (int i = 0; c.known > 0 && i < c.length; i += c.known)
            line[static_cast<std::size_t>(i)] = picture[static_cast<std::size_t>(i)];
        auto byBits = Cells(line);
        auto byTables = Cells(line);
        SCOPED_TRACE(testing::Message() << c.runs << " runs in " << c.length << " cells");
        // Revealed cells come from a valid placement, so they never turn a fitting case into a
        // contradiction and the length alone decides.
        const bool fits = 2 * c.runs - 1 <= c.length;
        EXPECT_EQ(solver.Solve(runs, byBits), fits);
        EXPECT_EQ(solver.SolveByTables(runs, byTables), fits);
        EXPECT_EQ(Text(byBits), Text(byTables));
        if (2 * c.runs - 1 == c.length) {
            EXPECT_EQ(Text(byBits), picture);
        }
    }
}

TEST(LineSolverTest, OneSolverServesLinesOfChangingSizes) {
    // Lengths jump up and down across the word borders and past 255 on one solver, so anything
    // left over from a longer line would spoil a shorter one. A single run as long as the line has
    // one placement, which makes the answer obvious.
    LineSolver solver;
    for (int length : {3, 40, 7, 64, 63, 1, 80, 128, 255, 256, 300, 129}) {
        auto cells = Cells(std::string(static_cast<std::size_t>(length), '?'));
        ASSERT_TRUE(solver.Solve(std::vector<int>{length}, cells));
        EXPECT_EQ(Text(cells), std::string(static_cast<std::size_t>(length), '#'));
    }
}

}  // namespace
}  // namespace nonogram
