// Reading saved games of 1, 100 and 1000 blocks through the work file, and saving one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "model/board_view.h"
#include "model/saved_game.h"
#include "tests/support/files.h"

namespace {

using namespace nonogram;

// The clue groups match the sizes at the top: 50 for the columns, then 49 for the rows, each of
// three clues closed by an h line.
std::string PuzzleText() {
    std::string text = "50\r\n49\r\n12\r\n12\r\ngorizontal\r\n";
    for (int column = 1; column <= 50; ++column) text += "3\r\n1\r\n4\r\nh\r\n";
    text += "vertical\r\n";
    for (int row = 1; row <= 49; ++row) text += "1\r\n5\r\n9\r\nh\r\n";
    return text + "end\r\n";
}

// A scratch folder made current for the whole benchmark run.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nonogram-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string.
        // Making the folder current lets the benchmarks use bare file names.
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~BenchFolder() {
        // Leaves the folder before deleting it; the error_code overloads keep a failed change or
        // removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(path_, ignored);
    }

  private:
    std::filesystem::path path_;
};

void WriteSavedGame(const std::string& name, int blocks) {
    std::string plain = PuzzleText();
    std::string block;
    // One block holds a state for each cell index in order, cycling through 0, 1 and 2.
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        block += std::to_string(index % 3) + "\r\n";
    }
    for (int i = 0; i < blocks; ++i) plain += block;
    testing::WriteScrambled(name, plain);
}

void BM_ReadSavedGame(benchmark::State& state) {
    BenchFolder folder;
    const int blocks = static_cast<int>(state.range(0));
    WriteSavedGame("game.sav", blocks);
    Board board;
    BoardView view;
    for (auto _ : state) {
        LoadSavedGame("game.sav", board, view);
        benchmark::DoNotOptimize(board.Cells.data());
    }
    state.counters["blocks"] = blocks;
    // An inverted rate: the run's time divided by blocks times iterations, so 100 blocks loaded in
    // 5 ms show as 50 microseconds.
    state.counters["time_per_block"] = benchmark::Counter(
        blocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadSavedGame)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SaveGame(benchmark::State& state) {
    BenchFolder folder;
    WriteSavedGame("game.sav", 1);
    Board board;
    BoardView view;
    // Loaded once outside the timed loop, so the figure covers SaveGame alone.
    LoadSavedGame("game.sav", board, view);
    board.SourceKind = skSavedGame;
    for (auto _ : state) SaveGame(board, "game.sav", "copy.sav");
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

}  // namespace
