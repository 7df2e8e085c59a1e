// jkr show [--trace] FILE: loads a puzzle (or, for a name ending in ".sav", a saved game) the way
// the game does, through "1.lll" in the current directory, and prints the Board.
#include <iostream>

#include "model/errors.h"
#include "model/null_board_view.h"
#include "model/puzzle_loader.h"
#include "model/recording_board_view.h"
#include "model/saved_game.h"
#include "tools/jkr/board_print.h"
#include "tools/jkr/command.h"

namespace jkr {
namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int Show(const Args& args) {
    bool trace = args.size() == 2 && args[0] == "--trace";
    if ((args.size() != 1 && !trace) || args.back() == "--trace") return UsageError("show");
    const std::string& file = args.back();

    nonogram::Board board;
    nonogram::DialogFileNames dialogs;
    nonogram::RecordingBoardView recording;
    nonogram::NullBoardView silent;
    nonogram::BoardView& view = trace ? static_cast<nonogram::BoardView&>(recording) : silent;
    std::string error;
    try {
        if (EndsWith(file, ".sav")) {
            dialogs.OpenDialog = file;
            nonogram::ButtonOpenClick(board, view, dialogs);
        } else {
            dialogs.OpenDialogNew = file;
            nonogram::Button2Click(board, view, dialogs);
        }
    } catch (const nonogram::GameError& e) {
        error = e.what();
    }
    for (const std::string& line : recording.Lines()) std::cout << line << '\n';
    PrintBoard(std::cout, board);
    std::cout.flush();
    if (error.empty()) return kOk;
    std::cerr << "error: " << nonogram::ReportText(error) << '\n';
    return kFailed;
}

}  // namespace

JKR_COMMAND("show", "[--trace] FILE", Show);

}  // namespace jkr
