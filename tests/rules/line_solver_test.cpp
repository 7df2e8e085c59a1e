#include "rules/line_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nonogram {
namespace {

// Lines are written with '?' unknown, '#' filled and 'x' empty.
std::vector<std::uint8_t> Cells(const std::string& text) {
    std::vector<std::uint8_t> cells;
    for (char ch : text) cells.push_back(ch == '#' ? lcFilled : ch == 'x' ? lcEmpty : lcUnknown);
    return cells;
}

std::string Text(const std::vector<std::uint8_t>& cells) {
    std::string text;
    for (auto cell : cells) text += cell == lcFilled ? '#' : cell == lcEmpty ? 'x' : '?';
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
        {{2}, "#?#", ""},
        {{1}, "###", ""},
        {{}, "?#?", ""},
        {{4}, "???", ""},
        {{2, 2}, "????x", ""},
        {{1, 1}, "?xx", ""},
        {{3}, "#xx#???", ""},
    };
    LineSolver solver;
    for (const LineCase& c : cases) {
        auto cells = Cells(c.before);
        EXPECT_FALSE(solver.Solve(c.runs, cells)) << c.before;
        EXPECT_EQ(Text(cells), c.before);
    }
}

TEST(LineSolverTest, OneSolverServesLinesOfChangingSizes) {
    LineSolver solver;
    for (int length : {3, 40, 7, 64, 1}) {
        auto cells = Cells(std::string(static_cast<std::size_t>(length), '?'));
        ASSERT_TRUE(solver.Solve(std::vector<int>{length}, cells));
        EXPECT_EQ(Text(cells), std::string(static_cast<std::size_t>(length), '#'));
    }
}

}  // namespace
}  // namespace nonogram
