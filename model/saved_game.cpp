#include "model/saved_game.h"

#include <filesystem>

#include "model/errors.h"
#include "model/game_files.h"
#include "model/puzzle_loader.h"
#include "model/puzzle_text.h"
#include "model/scramble.h"

namespace nonogram {
namespace {

// The steps of a saved-game read around reading the text, which `read` does.
template <typename Read>
void RunSavedGameLoad(Board& board, BoardView& view, Read&& read) {
    ClearBoard(board);
    view.ClearGrid();
    view.PaintAllTiles();
    read();
    view.RefreshPreview();
    LayOutAndShowBoard(board, view, FrameHeight(board) - 1);
}

}  // namespace

void WriteCellBlock(const Board& board, TextWriter& text) {
    // The whole block is put together first and written at once.
    constexpr std::size_t kMostBytes = 5 * (kLastCellIndex - kFirstCellIndex + 1);
    char block[kMostBytes];
    std::size_t size = 0;
    for (std::int32_t index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        // The decimal value of the byte, then CR LF.
        const unsigned value = board.Cells[index];
        if (value >= 100) block[size++] = static_cast<char>('0' + value / 100);
        if (value >= 10) block[size++] = static_cast<char>('0' + value / 10 % 10);
        block[size++] = static_cast<char>('0' + value % 10);
        block[size++] = '\r';
        block[size++] = '\n';
    }
    text.Write(std::string_view(block, size));
}

// The source text is copied byte for byte and the new block put right behind it. A damaged or
// foreign source (no line end after its last line, lines after its "end", a byte 26 inside, no
// closed row section) would make a saved game that fails to load or hides the new cells, so the
// work file is read back like a saved game first, and the save is refused unless the last block
// read is the one just written. The target is not touched then.
void CheckReadsBack(const Board& board, TextReader& text) {
    // Every cell starts different from the Board's, so a text whose blocks are never reached
    // cannot pass.
    Board back;
    back.Cells = board.Cells;
    for (std::int32_t index = kFirstCellIndex; index <= kLastCellIndex; ++index)
        back.Cells[index] ^= 1;
    BoardView view;
    try {
        ReadGameText(text, back, view, LoadKind::SavedGame);
    } catch (const FileError&) {
        throw;
    } catch (const GameError&) {
        throw GameError(kDamagedSourceText);
    }
    text.Close();
    if (back.Cells != board.Cells) throw GameError(kDamagedSourceText);
}

std::string SavedGameText(std::string_view storedSource, const Board& board) {
    std::string text;
    TextWriter work = TextWriter::IntoText(text);
    TextReader source = TextReader::FromText(storedSource);
    Transcode(source, work);
    WriteCellBlock(board, work);
    work.Close();
    TextReader back = TextReader::FromText(text);
    CheckReadsBack(board, back);
    return text;
}

void SaveGame(const Board& board, const std::string& source, const std::string& target) {
    TextWriter work = DescrambleToWorkFile(source);
    WriteCellBlock(board, work);
    TextReader back = ReopenWorkFile(work);
    CheckReadsBack(board, back);
    back.Close();
    ScrambleWorkFileTo(work, target);
}

void LoadSavedGame(const std::string& path, Board& board, BoardView& view) {
    RunSavedGameLoad(board, view,
                     [&] { ReadScrambledGame(path, board, view, LoadKind::SavedGame); });
}

void LoadSavedGameText(std::string_view plainText, Board& board, BoardView& view) {
    RunSavedGameLoad(board, view, [&] {
        TextReader text = TextReader::FromText(plainText);
        ReadGameText(text, board, view, LoadKind::SavedGame);
    });
}

std::string DefaultPuzzlePath(const std::string& programFolder) {
    std::filesystem::path relative = std::filesystem::path(kPuzzleFolder) / kDefaultPuzzle;
    return programFolder + relative.string();
}

void OpenSavedGame(const std::string& savedGame, const std::string& programFolder, Board& board,
                   BoardView& view) {
    LoadPuzzle(DefaultPuzzlePath(programFolder), board, view);
    LoadSavedGame(savedGame, board, view);
}

}  // namespace nonogram
