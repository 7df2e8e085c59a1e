#include "model/puzzle_loader.h"

#include "model/puzzle_text.h"

namespace nonogram {

void Button2Click(Board& board, BoardView& view, DialogFileNames& dialogs) {
    ClearBoard(board);
    ReadScrambledGame(dialogs.OpenDialogNew, board, view, LoadKind::Puzzle);
    view.PlacePreview();
    view.RefreshPreview();
    LayOutAndShowBoard(board, view, FrameHeight(board));
    dialogs.OpenDialog.clear();
}

}  // namespace nonogram
