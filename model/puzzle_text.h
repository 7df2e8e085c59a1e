// Reading a puzzle text from the open work file: the part that the puzzle loader and the
// saved-game reader share, each with its own hand-offs to the display.
#pragma once

#include <cstdint>
#include <string>

#include "model/board.h"
#include "model/board_view.h"
#include "model/text_file.h"

namespace nonogram {

enum class LoadKind { Puzzle, SavedGame };

// Reads lines 1 to 5 and the two clue sections into the Board; for a saved game also the cell
// blocks behind the "end" that closes the row section. Throws ConvertError for a line that must
// be a number and is not, and GameError for a dimension or depth outside the tables:
// grid width 1..50, grid height 1..49, depths 1..12. Grid lines beyond 50 and numbers beyond
// position 12 are ignored: neither stored nor drawn.
void ReadGameText(TextReader& text, Board& board, BoardView& view, LoadKind kind);

// Descrambles the named file into the work file and reads it with ReadGameText. The work file is
// erased once the text has been read; an error leaves it behind and is thrown.
void ReadScrambledGame(const std::string& fileName, Board& board, BoardView& view, LoadKind kind);

// The last steps of a load: the board laid out with the clue frame's bottom at `bottom`, the
// major grid lines drawn and the board shown.
void LayOutAndShowBoard(const Board& board, BoardView& view, std::int32_t bottom);

// The height of the clue frame: 15 * (TopDepth + GridHeight) + 39 pixels.
std::int32_t FrameHeight(const Board& board);

}  // namespace nonogram
