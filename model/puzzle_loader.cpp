#include "model/puzzle_loader.h"

#include "model/puzzle_text.h"

namespace nonogram {
namespace {

// The steps of a puzzle load around reading the text, which `read` does.
template <typename Read>
void LoadPuzzle(Board& board, BoardView& view, DialogFileNames& dialogs, Read&& read) {
    ClearBoard(board);
    read();
    view.PlacePreview();
    view.RefreshPreview();
    LayOutAndShowBoard(board, view, FrameHeight(board));
    dialogs.OpenDialog.clear();
}

}  // namespace

void Button2Click(Board& board, BoardView& view, DialogFileNames& dialogs) {
    LoadPuzzle(board, view, dialogs,
               [&] { ReadScrambledGame(dialogs.OpenDialogNew, board, view, LoadKind::Puzzle); });
}

void LoadPuzzleText(std::string_view plainText, Board& board, BoardView& view,
                    DialogFileNames& dialogs) {
    LoadPuzzle(board, view, dialogs, [&] {
        TextReader text = TextReader::FromText(plainText);
        ReadGameText(text, board, view, LoadKind::Puzzle);
    });
}

}  // namespace nonogram
