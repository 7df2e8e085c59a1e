#include "rules/generator.h"

#include <limits>
#include <vector>

#include "rules/line_runs.h"

namespace nonogram {
namespace {

constexpr int kRepairsPerCell = 4;  // flips allowed per cell before a fresh start

struct LineRef {
    int start;
    int step;
    int length;
};

std::vector<LineRef> AllLines(const Grid& grid) {
    std::vector<LineRef> lines;
    for (int r = 0; r < grid.height; ++r) lines.push_back({r * grid.width, 1, grid.width});
    for (int c = 0; c < grid.width; ++c) lines.push_back({c, grid.width, grid.height});
    return lines;
}

bool Filled(const Grid& grid, const LineRef& line, int i) {
    return grid.cells[static_cast<std::size_t>(line.start + i * line.step)] == lcFilled;
}

struct Run {
    int Start;
    int Size;
};

std::vector<Run> RunsOf(const Grid& grid, const LineRef& line) {
    std::vector<Run> runs;
    ForEachRun(
        line.length, [&](int i) { return Filled(grid, line, i); },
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
        const int gap = runs[k - 1].Start + runs[k - 1].Size;
        if (runs[k].Start == gap + 1) gaps.push_back(gap);
    }
    auto cell = [&](int i) -> std::uint8_t& {
        return grid.cells[static_cast<std::size_t>(line.start + i * line.step)];
    };
    if (!gaps.empty()) {
        cell(gaps[random.Below(gaps.size())]) = lcFilled;
        return;
    }
    const Run& run = runs[random.Below(runs.size())];
    for (int i = run.Start; i < run.Start + run.Size; ++i) cell(i) = lcEmpty;
}

// Brings every line down to maxRuns runs; returns the number of changes.
int LimitRuns(Grid& grid, int maxRuns, PuzzleRandom& random) {
    int changes = 0;
    for (const LineRef& line : AllLines(grid)) {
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
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % n;
    std::uint64_t draw = engine_();
    while (draw >= limit) draw = engine_();
    return draw % n;
}

Grid RandomGrid(int width, int height, double density, PuzzleRandom& random) {
    Grid grid(width, height);
    for (auto& cell : grid.cells) cell = random.Uniform() < density ? lcFilled : lcEmpty;
    return grid;
}

GeneratedPuzzle GeneratePuzzle(int width, int height, double density, std::uint64_t seed,
                               int maxRuns) {
    PuzzleRandom random(seed);
    GeneratedPuzzle result;
    const int repairs = kRepairsPerCell * width * height;
    std::vector<int> unknown;
    for (;;) {
        result.picture = RandomGrid(width, height, density, random);
        result.flips = 0;
        for (int attempt = 0; attempt <= repairs; ++attempt) {
            result.flips += LimitRuns(result.picture, maxRuns, random);
            // The picture satisfies its own clues, so line logic never meets a contradiction.
            const Grid known = *SolveByLineLogic(CluesOfGrid(result.picture));
            unknown.clear();
            for (std::size_t i = 0; i < known.cells.size(); ++i) {
                if (known.cells[i] == lcUnknown) unknown.push_back(static_cast<int>(i));
            }
            if (unknown.empty()) return result;
            auto& cell =
                result.picture
                    .cells[static_cast<std::size_t>(unknown[random.Below(unknown.size())])];
            cell = cell == lcFilled ? lcEmpty : lcFilled;
            ++result.flips;
        }
        ++result.restarts;
    }
}

}  // namespace nonogram
