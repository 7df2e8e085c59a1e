#include "model/puzzle_loader.h"

#include "model/puzzle_text.h"

namespace nonogram {
namespace {

// The steps of a puzzle load around reading the text, which `read` does.
template <typename Read>
void RunPuzzleLoad(Board& board, BoardView& view, Read&& read) {
    ClearBoard(board);
    read();
    view.PlacePreview();
    view.RefreshPreview();
    LayOutAndShowBoard(board, view, FrameHeight(board));
}

}  // namespace

void LoadPuzzle(const std::string& path, Board& board, BoardView& view) {
    RunPuzzleLoad(board, view, [&] { ReadScrambledGame(path, board, view, LoadKind::Puzzle); });
}

void LoadPuzzleText(std::string_view plainText, Board& board, BoardView& view) {
    RunPuzzleLoad(board, view, [&] {
        TextReader text = TextReader::FromText(plainText);
        ReadGameText(text, board, view, LoadKind::Puzzle);
    });
}

}  // namespace nonogram
