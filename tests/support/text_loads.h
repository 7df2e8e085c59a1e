// The game's loads and its save on texts held in memory, for the fuzz targets that check them
// without touching a disk: the same steps and hand-offs as the file operations, no work file.
#pragma once

#include <string>
#include <string_view>

#include "model/board.h"
#include "model/board_view.h"

namespace nonogram {

// LoadPuzzle, step for step and hand-off for hand-off, of a plain puzzle text.
void LoadPuzzleText(std::string_view plainText, Board& board, BoardView& view);

// LoadSavedGame, step for step and hand-off for hand-off, of a plain saved-game text.
void LoadSavedGameText(std::string_view plainText, Board& board, BoardView& view);

// The plain text that a save of the Board makes from the source file's stored (scrambled)
// bytes, through the same steps as SaveGame and with its errors, but without any file.
std::string SavedGameText(std::string_view storedSource, const Board& board);

}  // namespace nonogram
