#include "model/saved_game.h"

#include <filesystem>

#include "model/errors.h"
#include "model/game_files.h"
#include "model/game_text.h"
#include "model/puzzle_loader.h"
#include "model/work_file.h"

namespace nonogram {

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

void SaveGame(const Board& board, const std::string& source, const std::string& target) {
    TextWriter work = DescrambleToWorkFile(source);
    WriteCellBlock(board, work);
    TextReader back = ReopenWorkFile(work);
    CheckReadsBack(board, back);
    back.Close();
    ScrambleWorkFileTo(work, target);
}

void RunSavedGameLoad(Board& board, BoardView& view, const std::function<void()>& readText) {
    ClearBoard(board);
    view.ClearGrid();
    view.PaintAllTiles();
    readText();
    view.RefreshPreview();
    LayOutAndShowBoard(board, view, FrameHeight(board) - 1);
}

void LoadSavedGame(const std::string& path, Board& board, BoardView& view) {
    RunSavedGameLoad(board, view,
                     [&] { ReadScrambledGame(path, board, view, LoadKind::SavedGame); });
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
