// The puzzle loader: reads the puzzle named in the puzzle dialog into the Board and hands each
// step to the display.
#pragma once

#include <string_view>

#include "model/board.h"
#include "model/board_view.h"
#include "model/dialog_file_names.h"

namespace nonogram {

// Loads dialogs.OpenDialogNew through the work file; on success the work file is erased, the
// board is laid out and shown, and dialogs.OpenDialog is emptied. The first error ends the
// load and is thrown; the Board then keeps what had been read. SourceKind is left alone.
void Button2Click(Board& board, BoardView& view, DialogFileNames& dialogs);

// The same load, step for step and hand-off for hand-off, of a plain puzzle text at hand
// instead of a file: no work file is involved.
void LoadPuzzleText(std::string_view plainText, Board& board, BoardView& view,
                    DialogFileNames& dialogs);

}  // namespace nonogram
