// Solver speed: a fixed set of 1000 random 30x30 pictures at density 0.5 (their raw clues, often
// with several solutions), each solved and proven unique or not; two sets of large random
// pictures, 40x40 and 50x49, at densities 0.3 to 0.6 with every line brought down to the Board's
// 12 clue positions; the real webpbn puzzles, each solved cold (on a fresh solver) and warm (on
// one that has solved before); and a 50 x 70 puzzle that probing alone finishes. A set is solved
// on one solver, puzzle after puzzle. Besides Google Benchmark's own time, the random sets report
// per-puzzle figures as counters: median_ms, worst_ms, total_ms, search (puzzles that line logic
// alone cannot decide), several (puzzles with more than one solution), timed_out (puzzles not
// decided within the per-puzzle limit), and nodes, conflicts and line_solves (the search's
// branching nodes and dead ends and the single-line solver runs, in total).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "rules/generator.h"
#include "rules/line_runs.h"
#include "rules/non_format.h"
#include "rules/solver.h"

namespace nonogram {
namespace {

constexpr int kRandomPuzzles = 1000;
constexpr std::uint64_t kRandomSeed = 20261222;
constexpr double kPerPuzzleLimitSeconds = 10.0;
// The large sets: this many pictures per size and density, each given this long.
constexpr int kLargePerDensity = 5;
constexpr std::uint64_t kLargeSeed = 20261223;
constexpr double kLargeLimitSeconds = 60.0;  // NONOGRAM_BENCH_LIMIT: another limit, in seconds
constexpr int kMaxRuns = 12;

const std::vector<Clues>& RandomSet() {
    static const std::vector<Clues> set = [] {
        PuzzleRandom random(kRandomSeed);
        std::vector<Clues> clues;
        for (int i = 0; i < kRandomPuzzles; ++i)
            clues.push_back(CluesOfGrid(RandomGrid(30, 30, 0.5, random)));
        return clues;
    }();
    return set;
}

// Fills one random gap between two runs of the line (start, step, length) while it has more than
// kMaxRuns runs: the picture stays random, only denser where a line was too broken up. Returns
// whether it changed the line.
bool MergeRuns(Grid& grid, int start, int step, int length, PuzzleRandom& random) {
    auto filled = [&](int i) {
        return grid.Cells[static_cast<std::size_t>(start + i * step)] == LineCell::Filled;
    };
    for (bool changed = false;; changed = true) {
        std::vector<int> gaps;  // the first cell of each gap between two runs
        int runs = 0;
        int runEnd = 0;
        ForEachRun(length, filled, [&](int start, int size) {
            if (++runs > 1) gaps.push_back(runEnd);
            runEnd = start + size;
        });
        if (runs <= kMaxRuns) return changed;
        for (int i = gaps[random.Below(gaps.size())]; !filled(i); ++i) {
            grid.Cells[static_cast<std::size_t>(start + i * step)] = LineCell::Filled;
        }
    }
}

// The positive number an environment setting gives, else `fallback`.
double PositiveSetting(const char* name, double fallback) {
    const char* text = std::getenv(name);
    const double value = text ? std::atof(text) : 0;
    return value > 0 ? value : fallback;
}

// The large sets may be drawn afresh to see how a change fares beyond the fixed pictures:
// NONOGRAM_BENCH_SEED gives another seed, NONOGRAM_BENCH_PER_DENSITY another count per density.
std::vector<Clues> LargeSet(int width, int height) {
    const char* seed = std::getenv("NONOGRAM_BENCH_SEED");
    PuzzleRandom random(seed ? std::strtoull(seed, nullptr, 10)
                             : kLargeSeed + static_cast<std::uint64_t>(width));
    const int perDensity =
        static_cast<int>(PositiveSetting("NONOGRAM_BENCH_PER_DENSITY", kLargePerDensity));
    std::vector<Clues> set;
    for (double density : {0.3, 0.4, 0.5, 0.6}) {
        for (int i = 0; i < perDensity; ++i) {
            Grid grid = RandomGrid(width, height, density, random);
            // A filled gap may split a crossing line's gap in two: sweep until every line fits.
            for (bool changed = true; changed;) {
                changed = false;
                for (int r = 0; r < height; ++r)
                    changed |= MergeRuns(grid, r * width, 1, width, random);
                for (int c = 0; c < width; ++c)
                    changed |= MergeRuns(grid, c, width, height, random);
            }
            set.push_back(CluesOfGrid(grid));
        }
    }
    return set;
}

// Solves every puzzle of the set on one solver, as a check of a collection does.
void RunSet(benchmark::State& state, const std::vector<Clues>& set, double limitSeconds) {
    Solver solver;
    SolveOptions options;
    options.TimeLimitSeconds = limitSeconds;
    // NONOGRAM_BENCH_VERBOSE: one line per puzzle on stderr.
    const bool verbose = std::getenv("NONOGRAM_BENCH_VERBOSE") != nullptr;
    // NONOGRAM_BENCH_PUZZLE: solve only the puzzle of that number.
    const char* only = std::getenv("NONOGRAM_BENCH_PUZZLE");
    std::vector<double> seconds;
    int search = 0;
    int several = 0;
    int timedOut = 0;
    long long nodes = 0;
    long long conflicts = 0;
    long long lineSolves = 0;
    for (auto _ : state) {
        seconds.clear();
        search = several = timedOut = 0;
        nodes = conflicts = lineSolves = 0;
        for (const Clues& clues : set) {
            if (only && seconds.size() != static_cast<std::size_t>(std::atoi(only))) {
                seconds.push_back(0);
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = solver.Solve(clues, options);
            seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (verbose) {
                std::fprintf(stderr, "puzzle %zu: %.3f s, %s, %lld nodes, %lld conflicts\n",
                             seconds.size() - 1, seconds.back(), VerdictText(result.Verdict),
                             result.Stats.Nodes, result.Stats.Conflicts);
            }
            search += result.Verdict != Verdict::LineSolved;
            several += result.Verdict == Verdict::Multiple;
            timedOut += result.Verdict == Verdict::TimedOut;
            nodes += result.Stats.Nodes;
            conflicts += result.Stats.Conflicts;
            lineSolves += result.Stats.LineSolves;
            benchmark::DoNotOptimize(result.Solutions.data());
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["worst_ms"] = seconds.back() * 1e3;
    double total = 0;
    for (double s : seconds) total += s;
    state.counters["total_ms"] = total * 1e3;
    state.counters["search"] = search;
    state.counters["several"] = several;
    state.counters["timed_out"] = timedOut;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["conflicts"] = static_cast<double>(conflicts);
    state.counters["line_solves"] = static_cast<double>(lineSolves);
}

void BM_RandomSet(benchmark::State& state) { RunSet(state, RandomSet(), kPerPuzzleLimitSeconds); }
BENCHMARK(BM_RandomSet)->Unit(benchmark::kMillisecond)->Iterations(1);

double LargeLimitSeconds() { return PositiveSetting("NONOGRAM_BENCH_LIMIT", kLargeLimitSeconds); }

void BM_Random40x40(benchmark::State& state) {
    static const std::vector<Clues> set = LargeSet(40, 40);
    RunSet(state, set, LargeLimitSeconds());
}
BENCHMARK(BM_Random40x40)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Random50x49(benchmark::State& state) {
    static const std::vector<Clues> set = LargeSet(50, 49);
    RunSet(state, set, LargeLimitSeconds());
}
BENCHMARK(BM_Random50x49)->Unit(benchmark::kMillisecond)->Iterations(1);

// The webpbn puzzles: from the folder that NONOGRAM_WEBPBN names, else from the shared folder
// beside the source when present, else the copies among the test data.
std::filesystem::path WebpbnFolder() {
    if (const char* folder = std::getenv("NONOGRAM_WEBPBN")) return folder;
    const std::filesystem::path shared =
        std::filesystem::path(SOURCE_DIR) / ".." / "shared" / "puzzles" / "webpbn";
    if (std::filesystem::is_directory(shared)) return shared;
    return std::filesystem::path(SOURCE_DIR) / "tests" / "data" / "webpbn";
}

Clues CluesOfNonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseNon(text.str()).Clues;
}

void CountVerdict(benchmark::State& state, Verdict verdict) {
    state.counters["unique"] = verdict == Verdict::LineSolved || verdict == Verdict::SearchSolved;
    state.counters["line_solved"] = verdict == Verdict::LineSolved;
}

// One Solve from a cold start: a fresh solver, after the memory that the one before gave back
// has been returned to the system, so that its pages are fresh as in a new process.
void BM_WebpbnCold(benchmark::State& state, Clues clues) {
    Verdict verdict = Verdict::NoSolution;
    for (auto _ : state) {
        state.PauseTiming();
        ::malloc_trim(0);
        state.ResumeTiming();
        Solver solver;
        const SolveResult result = solver.Solve(clues);
        verdict = result.Verdict;
        benchmark::DoNotOptimize(result.Solutions.data());
    }
    CountVerdict(state, verdict);
}

// One Solve on a solver that has solved puzzles before: its buffers and tables are in place.
void BM_WebpbnWarm(benchmark::State& state, Clues clues) {
    Verdict verdict = Verdict::NoSolution;
    Solver solver;
    solver.Solve(clues);
    for (auto _ : state) {
        const SolveResult result = solver.Solve(clues);
        verdict = result.Verdict;
        benchmark::DoNotOptimize(result.Solutions.data());
    }
    CountVerdict(state, verdict);
}

const bool kWebpbnRegistered = [] {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(WebpbnFolder(), ignored)) {
        if (entry.path().extension() == ".non") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const Clues clues = CluesOfNonFile(file);
        const std::string name = file.stem().string();
        benchmark::RegisterBenchmark(("BM_WebpbnCold/" + name).c_str(), BM_WebpbnCold, clues)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_WebpbnWarm/" + name).c_str(), BM_WebpbnWarm, clues)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// A 50 x 70 picture (bench/data/probing-50x70.non: a random one at density 0.58, four cells
// flipped until probing finished it) whose clues line logic leaves open and probing finishes
// without a single branch, after several hundred trials; its columns are longer than 64 cells.
// Counters: probes, nodes (0 while probing alone decides it) and line_solves of one Solve.
void BM_Probing50x70(benchmark::State& state) {
    static const Clues clues =
        CluesOfNonFile(std::filesystem::path(SOURCE_DIR) / "bench" / "data" / "probing-50x70.non");
    Solver solver;
    SolveResult result;
    for (auto _ : state) {
        result = solver.Solve(clues);
        benchmark::DoNotOptimize(result.Solutions.data());
    }
    CountVerdict(state, result.Verdict);
    state.counters["probes"] = static_cast<double>(result.Stats.Probes);
    state.counters["nodes"] = static_cast<double>(result.Stats.Nodes);
    state.counters["line_solves"] = static_cast<double>(result.Stats.LineSolves);
    state.counters["cached_share"] = static_cast<double>(result.Stats.CachedLineSolves) /
                                     static_cast<double>(result.Stats.LineSolves);
}
BENCHMARK(BM_Probing50x70)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nonogram
