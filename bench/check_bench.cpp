// The solution check on the largest grid, 50 x 49, with a mixed picture.
#include <benchmark/benchmark.h>

#include "rules/solution_check.h"

namespace {

nonogram::Board LargestBoard() {
    nonogram::Board board;
    board.GridWidth = nonogram::kMaxColumns;
    board.GridHeight = nonogram::kMaxRows;
    board.TopDepth = nonogram::kCluePositions;
    board.LeftDepth = nonogram::kCluePositions;
    unsigned seed = 12345;
    for (int row = 1; row <= board.GridHeight; ++row)
        for (int column = 1; column <= board.GridWidth; ++column) {
            // The fixed seed and wrapping unsigned arithmetic give the same picture on every run.
            // The state is taken from bit 16 up because the low bits of such a generator repeat in
            // short cycles; % 3 brings it to 0, 1 or 2.
            seed = seed * 1103515245u + 12345u;
            board.Cells[nonogram::CellIndex(column, row)] = (seed >> 16) % 3;
        }
    return board;
}

void BM_CheckSolutionLargestGrid(benchmark::State& state) {
    nonogram::Board board = LargestBoard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nonogram::CheckSolution(board));
        benchmark::ClobberMemory();
    }
    // Items are cells: 50 * 49 = 2450 for each check.
    state.SetItemsProcessed(state.iterations() * board.GridWidth * board.GridHeight);
}
BENCHMARK(BM_CheckSolutionLargestGrid);

}  // namespace
