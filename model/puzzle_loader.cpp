/*
 * Fixes the order of a load: clear, read, place and refresh the preview, lay out, show. The frame
 * height is computed after reading because it needs the depth and height just read.
 */
#include "model/puzzle_loader.h"

#include "model/game_text.h"
#include "model/screen_layout.h"

namespace nonogram {

void RunPuzzleLoad(Board& board, BoardView& view, const std::function<void()>& readText) {
    ClearBoard(board);
    // An exception here skips every step below, so the board is not shown.
    readText();
    view.PlacePreview();
    view.RefreshPreview();
    LayOutAndShowBoard(board, view, FrameHeight(board));
}

void LoadPuzzle(const std::string& path, Board& board, BoardView& view) {
    RunPuzzleLoad(board, view, [&] { ReadScrambledGame(path, board, view, LoadKind::Puzzle); });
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
