/*
 * Writes four puzzle files of differing difficulty, runs jkr rate on each and looks for selected
 * lines of the report. The example comes as ready text, the ambiguous puzzle as bare clues, and
 * the other two as pictures that CluesOfRows turns into clues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/board_clues.h"
#include "tests/support/loading.h"
#include "tests/support/pictures.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::RunJkr;
using testing::ScratchDir;

// Clues taken from a picture have at least one solution, the picture itself. Whether it is the
// only one is left to jkr to find out.
Clues CluesOfRows(const std::vector<std::string>& rows) {
    return CluesOfGrid(testing::PictureOf(rows));
}

TEST(JkrRate, PrintsTheGradeAndWhatItRestsOn) {
    ScratchDir dir;
    testing::WriteBytes("example.jkr", testing::Scrambled(testing::ExamplePuzzle()));
    // One cell in each row and column: the 3 x 3 grid can be filled in 3 * 2 * 1 = 6 ways.
    WritePuzzleFile({3, 3, {{1}, {1}, {1}}, {{1}, {1}, {1}}}, "ambiguous.jkr");
    // A sword of one-cell diagonals: line logic finds nothing, probing finishes it after many
    // contradictions.
    WritePuzzleFile(
        CluesOfRows({"............##", "...........###", "..........###.", ".........###..",
                     "........###...", ".......###....", "......###.....", "...#.###......",
                     "....###.......", "...####.......", "..##..#.......", ".##...........",
                     "##............"}),
        "sword.jkr");
    // Line logic finds 28 of the 36 cells, one contradiction the rest.
    WritePuzzleFile(CluesOfRows({".#..##", "..##..", "##.#.#", ".#....", "...##.", "..#..#"}),
                    "foothold.jkr");
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    };
    // The foothold is the share of cells found by line logic: 28 of 36 is 77.8 %, and 0 of 14 * 13
    // = 182 is 0.0 %.
    const Case cases[] = {
        {"example.jkr",
         {"size: 2 x 4\n", "board: 84 x 129 pixels\n", "line-solvable: yes\n",
          "foothold: 100.0 %\n", "probing solves: yes\n", "grade: лёгкий\n"}},
        {"sword.jkr",
         {"size: 14 x 13\n", "line-solvable: no\n", "cells by line logic: 0 of 182\n",
          "foothold: 0.0 %\n", "probing solves: yes\n", "grade: очень трудный\n"}},
        {"foothold.jkr",
         {"size: 6 x 6\n", "line-solvable: no\n", "cells by line logic: 28 of 36\n",
          "foothold: 77.8 %\n", "contradictions: 1\n", "probes tried: 2\n", "grade: трудный\n"}},
        {"ambiguous.jkr", {"verdict: several solutions\n", "grade: not a proper puzzle\n"}},
    };
    for (const Case& c : cases) {
        const testing::JkrRun run = RunJkr(std::string("rate ") + c.file);
        // Rating an ambiguous puzzle still counts as success; the report carries the bad news.
        EXPECT_EQ(run.exitCode, 0) << c.file;
        // Lines are searched one by one, so their order and any further lines are not tested.
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << c.file << ": " << line << run.out;
    }
}

}  // namespace
}  // namespace nonogram
