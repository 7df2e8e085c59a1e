#include "model/puzzle_loader.h"

#include "model/game_text.h"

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

void LayOutAndShowBoard(const Board& board, BoardView& view, std::int32_t bottom) {
    view.LayoutBoard(board.GridWidth, board.GridHeight, board.TopDepth, board.LeftDepth, bottom);
    view.DrawMajorLines();
    view.ShowBoard();
}

std::int32_t FrameHeight(const Board& board) {
    return ClueFrameExtent(board.TopDepth, board.GridHeight);
}

}  // namespace nonogram
