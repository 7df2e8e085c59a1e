// Solver speed: a fixed set of 1000 random 30x30 pictures at density 0.5 (their raw clues, often
// with several solutions), each solved and proven unique or not; and the real webpbn puzzles.
// Besides Google Benchmark's own time, the random set reports per-puzzle figures as counters:
// median_ms, worst_ms, search (puzzles that line logic alone cannot decide), several (puzzles
// with more than one solution), timed_out (puzzles not decided within the per-puzzle limit), and
// nodes and line_solves (the search's branching nodes and single-line solver runs, in total).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "rules/generator.h"
#include "rules/non_format.h"
#include "rules/solver.h"

namespace nonogram {
namespace {

constexpr int kRandomPuzzles = 1000;
constexpr std::uint64_t kRandomSeed = 20261222;
constexpr double kPerPuzzleLimitSeconds = 10.0;

const std::vector<Clues>& RandomSet() {
    static const std::vector<Clues> set = [] {
        PuzzleRandom random(kRandomSeed);
        std::vector<Clues> clues;
        for (int i = 0; i < kRandomPuzzles; ++i) clues.push_back(CluesOfGrid(RandomGrid(30, 30, 0.5, random)));
        return clues;
    }();
    return set;
}

void BM_RandomSet(benchmark::State& state) {
    const std::vector<Clues>& set = RandomSet();
    SolveOptions options;
    options.timeLimitSeconds = kPerPuzzleLimitSeconds;
    std::vector<double> seconds;
    int search = 0;
    int several = 0;
    int timedOut = 0;
    long long nodes = 0;
    long long lineSolves = 0;
    for (auto _ : state) {
        seconds.clear();
        search = several = timedOut = 0;
        nodes = lineSolves = 0;
        for (const Clues& clues : set) {
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = Solve(clues, options);
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            search += result.verdict != TVerdict::vdLineSolved;
            several += result.verdict == TVerdict::vdMultiple;
            timedOut += result.verdict == TVerdict::vdTimedOut;
            nodes += result.stats.nodes;
            lineSolves += result.stats.lineSolves;
            benchmark::DoNotOptimize(result.solutions.data());
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["worst_ms"] = seconds.back() * 1e3;
    state.counters["search"] = search;
    state.counters["several"] = several;
    state.counters["timed_out"] = timedOut;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["line_solves"] = static_cast<double>(lineSolves);
}
BENCHMARK(BM_RandomSet)->Unit(benchmark::kMillisecond)->Iterations(1);

// The webpbn puzzles: from the folder that NONOGRAM_WEBPBN names, else from the shared folder
// beside the source when present, else the copies among the test data.
std::filesystem::path WebpbnFolder() {
    if (const char* folder = std::getenv("NONOGRAM_WEBPBN")) return folder;
    const std::filesystem::path shared = std::filesystem::path(SOURCE_DIR) / ".." / "shared" / "puzzles" / "webpbn";
    if (std::filesystem::is_directory(shared)) return shared;
    return std::filesystem::path(SOURCE_DIR) / "tests" / "data" / "webpbn";
}

void BM_Webpbn(benchmark::State& state, Clues clues) {
    TVerdict verdict = TVerdict::vdNoSolution;
    for (auto _ : state) {
        const SolveResult result = Solve(clues);
        verdict = result.verdict;
        benchmark::DoNotOptimize(result.solutions.data());
    }
    state.counters["unique"] = verdict == TVerdict::vdLineSolved || verdict == TVerdict::vdSearchSolved;
    state.counters["line_solved"] = verdict == TVerdict::vdLineSolved;
}

const bool kWebpbnRegistered = [] {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(WebpbnFolder(), ignored)) {
        if (entry.path().extension() == ".non") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const Clues clues = ParseNon(text.str()).clues;
        benchmark::RegisterBenchmark(("BM_Webpbn/" + file.stem().string()).c_str(), BM_Webpbn, clues)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace nonogram
