// Saved games: the source's plain text followed by one block of 4901 cell lines per save, in the
// text format of model/game_text.h.
#pragma once

#include <functional>
#include <string>

#include "model/board.h"
#include "model/board_view.h"
#include "model/text_file.h"

namespace nonogram {

// The error of a save whose source text would not give the saved cells back.
inline constexpr const char* kDamagedSourceText =
    "Cannot save: the file this game came from is damaged";

// Writes the game to the file `target`: the current text of the file `source` the game came from
// (a puzzle or a saved game; an empty name is not found) and one block of the Board's cells. The
// target is replaced only once the new text is complete; a failed save keeps it as it was. A save
// that would not read back (a damaged source) fails with kDamagedSourceText. The Board is not
// changed.
void SaveGame(const Board& board, const std::string& source, const std::string& target);

// A step of a save between the source and the target: the whole text, the source's with one block
// of the Board's cells behind it (see WriteCellBlock), read back like a saved game, which must give
// exactly these cells (else GameError kDamagedSourceText; file errors pass through).
void CheckReadsBack(const Board& board, TextReader& text);

// Replaces the Board with the saved game in the file `path` and draws it; the cells of the last
// block count. SourceKind is left alone.
void LoadSavedGame(const std::string& path, Board& board, BoardView& view);

// The steps of every saved-game read around reading its text, which `readText` does: the Board
// cleared and the grid cleared and tiled first, then the preview refreshed and the board laid out
// and shown. LoadSavedGame reads the file; the tests' library also reads a text held in memory.
void RunSavedGameLoad(Board& board, BoardView& view, const std::function<void()>& readText);

// The default puzzle that every opening of a saved game loads first.
std::string DefaultPuzzlePath(const std::string& programFolder);

// Opens the saved game in the file `savedGame`: loads the default puzzle beside the program
// (programFolder ends with a separator), then reads the saved game over it. An error of the
// default puzzle ends the sequence before the saved game is read. The caller sets SourceKind.
void OpenSavedGame(const std::string& savedGame, const std::string& programFolder, Board& board,
                   BoardView& view);

}  // namespace nonogram
