/*
 * Draws a random picture and changes it until line logic alone recovers every cell from its clues.
 * GeneratePuzzle runs the loop: LimitRuns thins out lines with too many runs, the solver works
 * from the picture's clues, and one cell it left unknown is flipped before the next try. When the
 * tries run out, a new picture is drawn. One PuzzleRandom feeds all these choices, so adding,
 * dropping or moving a draw changes the puzzle a seed gives.
 */
#include "rules/generator.h"

#include <limits>
#include <vector>

#include "rules/line_runs.h"

namespace nonogram {
namespace {

constexpr int kRepairsPerCell = 4;  // flips allowed per cell before a fresh start

// Cell i of a line is grid cell Start + i * Step, so rows and columns share the same code. In a
// grid 5 wide, column 1 has Start 1 and Step 5, and its cell 2 is grid cell 11.
struct LineRef {
    int Start;
    int Step;
    int Length;
};

std::vector<LineRef> AllLines(const Grid& grid) {
    std::vector<LineRef> lines;
    for (int r = 0; r < grid.Height; ++r) lines.push_back({r * grid.Width, 1, grid.Width});
    for (int c = 0; c < grid.Width; ++c) lines.push_back({c, grid.Width, grid.Height});
    return lines;
}

bool Filled(const Grid& grid, const LineRef& line, int i) {
    return grid.Cells[static_cast<std::size_t>(line.Start + i * line.Step)] == LineCell::Filled;
}

struct Run {
    int Start;
    int Size;
};

std::vector<Run> RunsOf(const Grid& grid, const LineRef& line) {
    std::vector<Run> runs;
    ForEachRun(
        line.Length, [&](int i) { return Filled(grid, line, i); },
        [&](int start, int size) {
            runs.push_back({start, size});
        });
    return runs;
}

// Takes one run away from the line: fills a one-cell gap between two runs when there is one,
// else empties a whole run.
void MergeOneRun(Grid& grid, const LineRef& line, const std::vector<Run>& runs,
                 PuzzleRandom& random) {
    std::vector<int> gaps;
    for (std::size_t k = 1; k < runs.size(); ++k) {
        // The first cell after run k - 1. Runs at 0 (size 2) and at 3 give gap 2, and 3 == 2 + 1
        // shows that it is a single cell.
        const int gap = runs[k - 1].Start + runs[k - 1].Size;
        if (runs[k].Start == gap + 1) gaps.push_back(gap);
    }
    auto cell = [&](int i) -> std::uint8_t& {
        return grid.Cells[static_cast<std::size_t>(line.Start + i * line.Step)];
    };
    if (!gaps.empty()) {
        cell(gaps[random.Below(gaps.size())]) = LineCell::Filled;
        return;
    }
    const Run& run = runs[random.Below(runs.size())];
    for (int i = run.Start; i < run.Start + run.Size; ++i) cell(i) = LineCell::Empty;
}

// Brings every line down to maxRuns runs; returns the number of changes.
int LimitRuns(Grid& grid, int maxRuns, PuzzleRandom& random) {
    int changes = 0;
    for (const LineRef& line : AllLines(grid)) {
        // The runs are read afresh after each merge because it changes their starts and sizes.
        // Each merge lowers their number by one, so the loop ends.
        for (std::vector<Run> runs = RunsOf(grid, line); static_cast<int>(runs.size()) > maxRuns;
             runs = RunsOf(grid, line)) {
            MergeOneRun(grid, line, runs, random);
            ++changes;
        }
    }
    return changes;
}

}  // namespace

std::uint64_t PuzzleRandom::Below(std::uint64_t n) {
    // The largest multiple of n that fits, so each remainder is equally likely below it. For n =
    // 10 the maximum ends in 615 and the limit in 610; draws from there on are repeated.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return draw % n;
}

Grid RandomGrid(int width, int height, double density, PuzzleRandom& random) {
    Grid grid(width, height);
    for (auto& cell : grid.Cells)
        cell = random.Uniform() < density ? LineCell::Filled : LineCell::Empty;
    return grid;
}

GeneratedPuzzle GeneratePuzzle(int width, int height, double density, std::uint64_t seed,
                               int maxRuns) {
    PuzzleRandom random(seed);
    GeneratedPuzzle result;
    // A 10 x 10 picture gets 400 repairs; the loop below solves up to 401 times, so the last
    // repair is checked too.
    const int repairs = kRepairsPerCell * width * height;
    std::vector<int> unknown;
    Solver solver;  // one for every repair step
    for (;;) {
        result.Picture = RandomGrid(width, height, density, random);
        result.Flips = 0;
        for (int attempt = 0; attempt <= repairs; ++attempt) {
            // Repeated on each attempt, because the flip below can split a run or start a new one.
            result.Flips += LimitRuns(result.Picture, maxRuns, random);
            // The picture satisfies its own clues, so line logic never meets a contradiction.
            const Grid known = *solver.SolveByLineLogic(CluesOfGrid(result.Picture));
            unknown.clear();
            for (std::size_t i = 0; i < known.Cells.size(); ++i) {
                if (known.Cells[i] == LineCell::Unknown) unknown.push_back(static_cast<int>(i));
            }
            if (unknown.empty()) return result;
            auto& cell =
                result.Picture
                    .Cells[static_cast<std::size_t>(unknown[random.Below(unknown.size())])];
            cell = cell == LineCell::Filled ? LineCell::Empty : LineCell::Filled;
            ++result.Flips;
        }
        ++result.Restarts;
    }
}

}  // namespace nonogram
