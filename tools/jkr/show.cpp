// jkr show [--trace] FILE: loads a puzzle (or, for a name ending in ".sav", a saved game) the way
// the game does, through "1.lll" in the current directory, and prints the Board.
#include <iostream>

#include "model/null_board_view.h"
#include "model/recording_board_view.h"
#include "tools/jkr/board_print.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

int Show(const Args& args) {
    bool trace = args.size() == 2 && args[0] == "--trace";
    if ((args.size() != 1 && !trace) || args.back() == "--trace") return UsageError("show");
    const std::string& file = args.back();

    nonogram::Board board;
    nonogram::RecordingBoardView recording;
    nonogram::NullBoardView silent;
    nonogram::BoardView& view = trace ? static_cast<nonogram::BoardView&>(recording) : silent;
    std::string error;
    try {
        LoadGameFile(file, board, view);
    } catch (const nonogram::GameError& e) {
        error = e.what();
    }
    for (const std::string& line : recording.Lines()) std::cout << line << '\n';
    PrintBoard(std::cout, board);
    std::cout.flush();
    return error.empty() ? kOk : ReportError(error);
}

}  // namespace

JKR_COMMAND("show", "[--trace] FILE", Show);

}  // namespace jkr
