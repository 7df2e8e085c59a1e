#include "model/puzzle_loader.h"

#include "model/puzzle_text.h"
#include "model/scramble.h"

namespace nonogram {

void Button2Click(Board& board, BoardView& view, DialogFileNames& dialogs) {
    board.GridWidth = 0;
    board.GridHeight = 0;
    ClearBoard(board);
    TextWriter work = DescrambleToWorkFile(dialogs.OpenDialogNew);
    TextReader text = ReopenWorkFile(work);
    ReadGameText(text, board, view, LoadKind::Puzzle);
    text.Close();
    EraseWorkFile();

    view.PlacePreview();
    view.RefreshPreview();
    view.LayoutBoard(board.GridWidth, board.GridHeight, board.TopDepth, board.LeftDepth,
                     FrameHeight(board));
    view.DrawMajorLines();
    view.ShowBoard();
    dialogs.OpenDialog.clear();
}

}  // namespace nonogram
