// The puzzle loader: reads a puzzle file into the Board and hands each step to the display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/board.h"
#include "model/board_view.h"

namespace nonogram {

// Loads the puzzle file `path` through the work file; on success the work file is erased and the
// board is laid out and shown. The first error ends the load and is thrown; the Board then keeps
// what had been read. SourceKind is left alone.
void LoadPuzzle(const std::string& path, Board& board, BoardView& view);

// The steps of every puzzle load around reading its text, which `readText` does: the Board
// cleared first, then the preview placed and refreshed, and the board laid out and shown.
// LoadPuzzle reads the text from the file; the tests' library also reads one held in memory.
void RunPuzzleLoad(Board& board, BoardView& view, const std::function<void()>& readText);

// The last steps of a load, a saved game's too: the board laid out with the clue frame's bottom at
// `bottom`, the major grid lines drawn and the board shown.
void LayOutAndShowBoard(const Board& board, BoardView& view, std::int32_t bottom);

// The height of the clue frame: 15 * (TopDepth + GridHeight) + 39 pixels.
std::int32_t FrameHeight(const Board& board);

}  // namespace nonogram
