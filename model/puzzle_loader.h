// The puzzle loader: reads a puzzle file into the Board and hands each step to the display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/board.h"
#include "model/board_view.h"

namespace nonogram {

// Loads the puzzle file `path` through the work file; on success the work file is erased and the
// board is laid out and shown. The first error ends the load and is thrown; the Board then keeps
// what had been read. SourceKind is left alone.
void LoadPuzzle(const std::string& path, Board& board, BoardView& view);

// The same load, step for step and hand-off for hand-off, of a plain puzzle text at hand
// instead of a file: no work file is involved.
void LoadPuzzleText(std::string_view plainText, Board& board, BoardView& view);

// The last steps of a load, a saved game's too: the board laid out with the clue frame's bottom at
// `bottom`, the major grid lines drawn and the board shown.
void LayOutAndShowBoard(const Board& board, BoardView& view, std::int32_t bottom);

// The height of the clue frame: 15 * (TopDepth + GridHeight) + 39 pixels.
std::int32_t FrameHeight(const Board& board);

}  // namespace nonogram
