// Loading a puzzle whose first line is 1 MB, 20 MB or 200 MB long: the line is read through in
// bounded memory and quoted briefly in the error. Reports the time of one load and the peak
// memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/board_view.h"
#include "model/errors.h"
#include "model/puzzle_loader.h"
#include "model/scramble.h"

namespace {

using namespace nonogram;

void BM_LoadPuzzleWithALongFirstLine(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    std::string pattern =
        (std::filesystem::temp_directory_path() / "nonogram-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        std::FILE* out = std::fopen("long.jkr", "wb");
        const std::string piece(1 << 20, static_cast<char>('7' ^ ScrambleKey));
        for (std::size_t left = size; left > 0;) {
            std::size_t n = std::min(left, piece.size());
            std::fwrite(piece.data(), 1, n, out);
            left -= n;
        }
        std::fclose(out);
    }
    BoardView view;
    Board board;
    std::size_t errorLength = 0;
    for (auto _ : state) {
        try {
            LoadPuzzle("long.jkr", board, view);
        } catch (const GameError& error) {
            errorLength = std::string(error.what()).size();
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["error_chars"] = static_cast<double>(errorLength);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadPuzzleWithALongFirstLine)
    ->Arg(1 << 20)
    ->Arg(20 << 20)
    ->Arg(200 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
