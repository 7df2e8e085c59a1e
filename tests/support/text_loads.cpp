/*
 * Runs the load and save steps on texts in memory. A load hands its reading step to the shared
 * load routine as a callback; a save writes into a string and then reads that string back for
 * checking.
 */
#include "tests/support/text_loads.h"

#include "model/game_text.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/scramble.h"
#include "model/text_file.h"

namespace nonogram {
namespace {

// The reading step of a load, from the text instead of the work file.
void ReadPlainText(std::string_view plainText, Board& board, BoardView& view, LoadKind kind) {
    TextReader text = TextReader::FromText(plainText);
    ReadGameText(text, board, view, kind);
}

}  // namespace

void LoadPuzzleText(std::string_view plainText, Board& board, BoardView& view) {
    RunPuzzleLoad(board, view, [&] { ReadPlainText(plainText, board, view, LoadKind::Puzzle); });
}

void LoadSavedGameText(std::string_view plainText, Board& board, BoardView& view) {
    RunSavedGameLoad(board, view,
                     [&] { ReadPlainText(plainText, board, view, LoadKind::SavedGame); });
}

std::string SavedGameText(std::string_view storedSource, const Board& board) {
    std::string text;
    TextWriter work = TextWriter::IntoText(text);
    TextReader source = TextReader::FromText(storedSource);
    Transcode(source, work);
    WriteCellBlock(board, work);
    work.Close();
    // The check gets a reader of its own, which starts at the beginning of the finished text;
    // Close therefore comes first.
    TextReader back = TextReader::FromText(text);
    CheckReadsBack(board, back);
    return text;
}

}  // namespace nonogram
