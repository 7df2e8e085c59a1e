/*
 * Runs jkr's check command on small files and compares exit code, output and error text exactly.
 * Inputs are built in memory as text, scrambled and written under relative names, so the scratch
 * directory has to exist before the first write. The tests split by outcome: a file that loads
 * ends with 0 and a mismatch count, a failed load ends with 1 and a usage error with 2, the last
 * two with nothing on the output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "model/board.h"
#include "model/work_file.h"
#include "tests/support/loading.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::ExamplePuzzle;
using testing::Lines;
using testing::RunJkr;
using testing::ScratchDir;
using testing::WriteBytes;

// One saved-game block: a line for every cell index 100..5000, the given cells filled or crossed.
std::string Block(const std::set<int>& filled, const std::set<int>& crossed = {}) {
    // A cell in both sets comes out filled, because filled is looked up first.
    std::string block;
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index)
        block += filled.count(index) ? "1\r\n" : crossed.count(index) ? "2\r\n" : "0\r\n";
    return block;
}

// The example puzzle's solution: column 1 in rows 1, 2 and 4, column 2 in rows 2 and 3.
const std::set<int> kSolution = {CellIndex(1, 1), CellIndex(1, 2), CellIndex(2, 2), CellIndex(2, 3),
                                 CellIndex(1, 4)};

TEST(JkrCheck, PrintsRunsAndMismatches) {
    ScratchDir dir;
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    // Cell (2, 1) is empty in the solution, so its cross has to leave the runs and the count of 0
    // unchanged.
    WriteBytes("solved.sav",
               testing::Scrambled(ExamplePuzzle() + Block(kSolution, {CellIndex(2, 1)})));
    WriteBytes("partial.sav", testing::Scrambled(ExamplePuzzle() + Block(kSolution) +
                                                 Block({CellIndex(1, 1)}, {CellIndex(2, 2)})));
    // The puzzle has three column numbers and four row numbers, so with no cell filled all 7
    // mismatch. Column runs are listed from the bottom up: column 1 reads 1 2.
    const struct {
        const char* args;
        const char* out;
    } cases[] = {
        {"check p.jkr", "mismatches 7\n"},
        {"check solved.sav",
         "ColumnRuns 1: 1 2\nColumnRuns 2: 2\n"
         "RowRuns 1: 1\nRowRuns 2: 2\nRowRuns 3: 1\nRowRuns 4: 1\n"
         "mismatches 0\n"},
        // The last block counts: column 1 lacks its upper run, column 2 and rows 2..4 are empty.
        {"check partial.sav", "ColumnRuns 1: 1\nRowRuns 1: 1\nmismatches 5\n"},
    };
    for (const auto& c : cases) {
        testing::JkrRun run = RunJkr(std::string("--work-dir . ") + c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
        EXPECT_FALSE(std::filesystem::exists(WorkFile)) << c.args;
    }
}

TEST(JkrCheck, FailedLoadsAndUsage) {
    ScratchDir dir;
    WriteBytes("bad.jkr",
               testing::Scrambled(Lines({"3", "2", "1", "1", "gorizontal", "4", "h", "x"})));
    // Two cell lines stand where a block needs 4901, so the next read past the end yields the
    // empty text quoted in the error.
    WriteBytes("short.sav", testing::Scrambled(ExamplePuzzle() + "0\r\n1\r\n"));
    const struct {
        const char* args;
        int exitCode;
        const char* err;
    } cases[] = {
        {"check missing.jkr", 1, "error: File not found.\n"},
        {"check bad.jkr", 1, "error: 'x' is not a valid integer value.\n"},
        {"check short.sav", 1, "error: '' is not a valid integer value.\n"},
        {"check", 2, "jkr: check: missing FILE\nTry 'jkr check --help' for more information.\n"},
        {"check a.jkr b.jkr", 2,
         "jkr: check: unexpected argument 'b.jkr'\nTry 'jkr check --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        testing::JkrRun run = RunJkr(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
}

}  // namespace
}  // namespace nonogram
