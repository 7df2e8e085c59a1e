// Saved games: the source's plain text followed by one block of 4901 cell lines per save.
#pragma once

#include <string>
#include <string_view>

#include "model/board.h"
#include "model/board_view.h"
#include "model/dialog_file_names.h"
#include "model/text_file.h"

namespace nonogram {

// Lines of one cell block: one for each cell index 100..5000.
inline constexpr int kBlockLines = kLastCellIndex - kFirstCellIndex + 1;

// The error of a save whose source text would not give the saved cells back.
inline constexpr const char* kDamagedSourceText =
    "Cannot save: the file this game came from is damaged";

// Writes the game to dialogs.SaveDialog: the current text of the source file (OpenDialogNew for
// a puzzle, OpenDialog for a saved game) and one block of the Board's cells. The target is
// replaced only once the new text is complete; a failed save keeps it as it was. A save that
// would not read back (a damaged source) fails with kDamagedSourceText. On success the
// save dialog's name becomes "*.sav". The Board is not changed.
void ButtonSaveClick(const Board& board, DialogFileNames& dialogs);

// The steps of a save between the source and the target: one block of the Board's cells written
// behind the source text, and the whole text then read back like a saved game, which must give
// exactly these cells (else GameError kDamagedSourceText; file errors pass through).
void WriteCellBlock(const Board& board, TextWriter& text);
void CheckReadsBack(const Board& board, TextReader& text);

// The plain text that a save of the Board makes from the source file's stored (scrambled)
// bytes, through the same steps as ButtonSaveClick and with its errors, but without any file.
std::string SavedGameText(std::string_view storedSource, const Board& board);

// Replaces the Board with the game in dialogs.OpenDialog and draws it; the cells of the last
// block count. SourceKind is left alone.
void ButtonOpenClick(Board& board, BoardView& view, DialogFileNames& dialogs);

// The same read, step for step and hand-off for hand-off, of a plain saved-game text at hand
// instead of a file: no work file is involved.
void LoadSavedGameText(std::string_view plainText, Board& board, BoardView& view);

// The default puzzle that every opening of a saved game loads first.
std::string DefaultPuzzlePath(const std::string& programFolder);

// Opens the saved game named in dialogs.OpenDialog: loads the default puzzle beside the program
// (programFolder ends with a separator), then reads the saved game over it. An error of the
// default puzzle ends the sequence before the saved game is read. The caller sets SourceKind.
void OpenSavedGame(Board& board, BoardView& view, DialogFileNames& dialogs,
                   const std::string& programFolder);

}  // namespace nonogram
