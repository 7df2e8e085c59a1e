#include "fuzz/fuzz_loads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/game_text_model.h"
#include "model/errors.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/work_file.h"
#include "tests/support/error_of.h"
#include "tests/support/text_loads.h"

namespace nonogram::fuzz {
namespace {

using testing::ErrorOf;

const std::string kPuzzleFile = "puzzle.jkr";
const std::string kSavedFile = "game.sav";
const std::string kOtherSavedFile = "other.sav";

// A Board as an earlier game may have left it: every field holds something.
Board MakeLeftovers(std::uint64_t seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    Board board;
    for (auto& cell : board.Cells) cell = static_cast<std::uint8_t>(random() % 3);
    board.GridWidth = static_cast<std::int32_t>(random() % 50 + 1);
    board.GridHeight = static_cast<std::int32_t>(random() % 49 + 1);
    board.TopDepth = static_cast<std::int32_t>(random() % 12 + 1);
    board.LeftDepth = static_cast<std::int32_t>(random() % 12 + 1);
    for (ClueTable* table :
         {&board.ColumnClues, &board.RowClues, &board.ColumnRuns, &board.RowRuns}) {
        for (auto& line : *table) {
            for (auto& n : line) n = static_cast<std::int32_t>(random() % 8);
        }
    }
    board.SourceKind = static_cast<TSourceKind>(random() % 3);
    return board;
}

// One of a few such Boards, made once.
const Board& Leftovers(std::uint64_t seed) {
    static const std::vector<Board> boards = [] {
        std::vector<Board> made;
        for (std::uint64_t n = 0; n < 16; ++n)
            made.push_back(MakeLeftovers(n * 0x9E3779B97F4A7C15ull));
        return made;
    }();
    return boards[seed % boards.size()];
}

// Writes the puzzle file through one descriptor kept for the whole process: the file the loader
// opens by name, without creating it again for every input.
void WritePuzzleFile(std::string_view bytes) {
    static const int fd = ::open(kPuzzleFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) Fail("cannot write " + kPuzzleFile);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put <= 0 && errno != EINTR) Fail("cannot write " + kPuzzleFile);
        if (put > 0) done += static_cast<std::size_t>(put);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) Fail("cannot write " + kPuzzleFile);
}

void RemoveIfThere(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
}

// Runs one load and checks it against the model and the work file.
enum class Loaded { No, Damaged, Whole };

// Whether the game loaded, and whether a save made from it must succeed and read back.
template <typename Load>
Loaded CheckLoad(std::string_view stored, const Board& before, FileKind kind, Board& board,
                 Load&& load) {
    HandOffLog view;
    board = before;
    const OpenDescriptors open;
    std::string error = ErrorOf([&] { load(board, view); });
    const std::string left = OpenDescriptors().OpenedSince(open);
    if (!left.empty()) Fail("a load left a file open: " + left);
    static ExpectedLoad expected;
    ExpectLoad(stored, before, kind, expected);
    CompareWithModel(expected, board, error, view.handOffs);
    Check(FileExists(WorkFile) == !error.empty(),
          "the work file must go after a load, and only then");
    if (!error.empty()) {
        RemoveIfThere(WorkFile);
        return Loaded::No;
    }
    return expected.savesWhole ? Loaded::Whole : Loaded::Damaged;
}

// Saves the game loaded from `source` to `target` and reads it back: the same game, with the cells
// saved. A save from a damaged source may instead be refused, leaving the target as it was.
void CheckRoundTrip(const Board& board, const std::string& source, const std::string& target,
                    Loaded loaded) {
    const bool existed = FileExists(target);
    const std::string old = existed ? ReadFile(target) : "";
    const OpenDescriptors open;
    std::string error = ErrorOf([&] { SaveGame(board, source, target); });
    const std::string left = OpenDescriptors().OpenedSince(open);
    if (!left.empty()) Fail("a save left a file open: " + left);
    if (!error.empty()) {
        if (loaded == Loaded::Whole) Fail("saving a game that loaded failed: " + error);
        if (error != kDamagedSourceText)
            Fail("a save from a damaged source failed with '" + error + "'");
        Check(FileExists(target) == existed && (!existed || ReadFile(target) == old),
              "a refused save changed its target");
        RemoveIfThere(WorkFile);
        return;
    }
    Check(!FileExists(WorkFile), "the work file is left after a save");

    Board back = Leftovers(~static_cast<std::uint64_t>(board.Cells[101]));
    back.SourceKind = board.SourceKind;
    HandOffLog view;
    error = ErrorOf([&] { LoadSavedGame(target, back, view); });
    if (!error.empty()) Fail("the saved game does not load again: " + error);
    std::string difference = BoardDifference(back, board);
    if (!difference.empty())
        Fail("the saved game reads back differently (read vs saved): " + difference);
}

// Marks some cells the way the player can: 0, 1 or 2 inside the grid.
void Play(Board& board, std::uint64_t seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed >> 32));
    for (int n = 0; n < 20; ++n) {
        int column = static_cast<int>(random() % static_cast<unsigned>(board.GridWidth)) + 1;
        int row = static_cast<int>(random() % static_cast<unsigned>(board.GridHeight)) + 1;
        board.Cells[CellIndex(column, row)] = static_cast<std::uint8_t>(random() % 3);
    }
}

// The load of a text in memory, checked against the model like a file load.
// `plain` is PlainTextOf(stored).
template <typename Load>
Loaded CheckTextLoad(const std::string& plain, const Board& before, FileKind kind, Board& board,
                     Load&& load) {
    // One log for every input: its storage is kept from one to the next.
    static HandOffLog view;
    view.handOffs.clear();
    board = before;
    std::string error = ErrorOf([&] { load(plain, board, view); });
    static ExpectedLoad expected;
    ExpectLoadOfPlainText(plain, before, kind, expected);
    CompareWithModel(expected, board, error, view.handOffs);
    if (!error.empty()) return Loaded::No;
    return expected.savesWhole ? Loaded::Whole : Loaded::Damaged;
}

// One input in kRoundTripShare (through files: in kRoundTripShareOfFiles) has its loaded game
// saved and read back: the round trip costs more than the load, and its paths are few.
constexpr std::uint64_t kRoundTripShare = 8;
constexpr std::uint64_t kRoundTripShareOfFiles = 8;

// Saves the loaded game into a text and reads that back: the same game, with the cells saved.
void CheckTextRoundTrip(const Board& board, std::string_view stored, const std::string& plain,
                        Loaded loaded) {
    std::string saved;
    std::string error = ErrorOf([&] { saved = SavedGameText(stored, board); });
    if (!error.empty()) {
        if (loaded == Loaded::Whole) Fail("saving a game that loaded failed: " + error);
        if (error != kDamagedSourceText)
            Fail("a save from a damaged source failed with '" + error + "'");
        return;
    }
    Check(saved.starts_with(plain), "a saved text does not begin with the source's text");
    Board back = Leftovers(~static_cast<std::uint64_t>(board.Cells[101]));
    back.SourceKind = board.SourceKind;
    static HandOffLog view;
    view.handOffs.clear();
    error = ErrorOf([&] { LoadSavedGameText(saved, back, view); });
    if (!error.empty()) Fail("the saved game does not load again: " + error);
    std::string difference = BoardDifference(back, board);
    if (!difference.empty())
        Fail("the saved game reads back differently (read vs saved): " + difference);
}

// The load of a text in memory checked against the model; for one input in kRoundTripShare the
// loaded game is then marked, saved into a text and read back.
void CheckTextLoadAndSave(std::string_view stored, std::uint64_t seed, FileKind kind,
                          void (*load)(std::string_view, Board&, BoardView&)) {
    const Board before = Leftovers(seed);
    Board board;
    // One buffer for every input: its storage is kept from one to the next.
    static std::string plain;
    PlainTextOf(stored, plain);
    const Loaded loaded = CheckTextLoad(plain, before, kind, board, load);
    if (loaded == Loaded::No) return;
    if ((seed >> 8) % kRoundTripShare != 0) return;
    board.SourceKind = kind == FileKind::Puzzle ? skPuzzle : skSavedGame;
    Play(board, seed);
    CheckTextRoundTrip(board, stored, plain, loaded);
}

}  // namespace

void CheckPuzzleText(std::string_view stored, std::uint64_t seed) {
    CheckTextLoadAndSave(stored, seed, FileKind::Puzzle, &LoadPuzzleText);
}

void CheckSavedGameText(std::string_view stored, std::uint64_t seed) {
    CheckTextLoadAndSave(stored, seed, FileKind::SavedGame, &LoadSavedGameText);
}

std::uint64_t Hash(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

void CheckPuzzleLoad(std::string_view stored, std::uint64_t seed) {
    WritePuzzleFile(stored);
    const Board before = Leftovers(seed);
    Board board;
    const Loaded loaded = CheckLoad(stored, before, FileKind::Puzzle, board,
                                    [](Board& b, BoardView& v) { LoadPuzzle(kPuzzleFile, b, v); });
    if (loaded == Loaded::No) return;

    // The round trip through files for one input in kRoundTripShareOfFiles.
    if ((seed >> 8) % kRoundTripShareOfFiles != 0) return;
    board.SourceKind = skPuzzle;
    Play(board, seed);
    CheckRoundTrip(board, kPuzzleFile, kSavedFile, loaded);
    Check(ReadFile(kPuzzleFile) == stored, "a save changed the puzzle file");
}

void CheckSavedGameLoad(std::string_view stored, std::uint64_t seed) {
    WriteFile(kSavedFile, stored);
    RemoveIfThere(kOtherSavedFile);
    const Board before = Leftovers(seed);
    Board board;
    const Loaded loaded =
        CheckLoad(stored, before, FileKind::SavedGame, board,
                  [](Board& b, BoardView& v) { LoadSavedGame(kSavedFile, b, v); });
    if (loaded == Loaded::No) return;

    board.SourceKind = skSavedGame;
    Play(board, seed);
    // Over its own file or to another one: either way the game must come back.
    CheckRoundTrip(board, kSavedFile, seed % 2 ? kSavedFile : kOtherSavedFile, loaded);
}

}  // namespace nonogram::fuzz
