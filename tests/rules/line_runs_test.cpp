#include "rules/line_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace nonogram {
namespace {

using Runs = std::vector<std::pair<int, int>>;  // (start, size) in walking order

// The runs of a line drawn as text: '#' filled, anything else ('.', 'x', a raw digit) not.
Runs RunsOfText(const std::string& line) {
    Runs runs;
    ForEachRun(
        static_cast<int>(line.size()),
        [&](int i) { return line[static_cast<std::size_t>(i)] == '#'; },
        [&](int start, int size) { runs.emplace_back(start, size); });
    return runs;
}

TEST(LineRuns, FindsEveryMaximalStretchOfFilledCells) {
    const struct {
        std::string line;
        Runs runs;
    } cases[] = {
        {"", {}},
        {".....", {}},
        {"x.x2x", {}},  // crosses and stray values separate, they never make runs
        {"#", {{0, 1}}},
        {"#####", {{0, 5}}},
        {"..###", {{2, 3}}},  // a run that reaches the line's end
        {"###..", {{0, 3}}},
        {"#.#.#", {{0, 1}, {2, 1}, {4, 1}}},
        {"##x##", {{0, 2}, {3, 2}}},
        {"#3#", {{0, 1}, {2, 1}}},
        {".##..#...###.", {{1, 2}, {5, 1}, {9, 3}}},
        {"#.#.#.#.#.#.#.#", {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}, {14, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunsOfText(c.line), c.runs) << '"' << c.line << '"';
}

TEST(LineRuns, WalksTheCellsInTheCallersOrder) {
    // Read backwards, as the solution check reads a row from its right end.
    const std::string line = "##..###.#";
    Runs runs;
    ForEachRun(
        static_cast<int>(line.size()),
        [&](int i) { return line[line.size() - 1 - static_cast<std::size_t>(i)] == '#'; },
        [&](int start, int size) { runs.emplace_back(start, size); });
    EXPECT_EQ(runs, (Runs{{0, 1}, {2, 3}, {7, 2}}));
}

TEST(LineRuns, ReadsNoCellOutsideTheLength) {
    const std::string line = "##.#";
    std::vector<int> read;
    ForEachRun(
        3,
        [&](int i) {
            read.push_back(i);
            return line[static_cast<std::size_t>(i)] == '#';
        },
        [](int, int) {});
    EXPECT_EQ(read, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace nonogram
