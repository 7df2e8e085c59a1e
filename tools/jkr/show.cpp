// jkr show [--trace] FILE: loads a puzzle (or, for a name ending in ".sav", a saved game) the way
// the game does, through "1.lll" in the work folder, and prints the Board.
#include <iostream>

#include "model/board_view.h"
#include "model/recording_board_view.h"
#include "tools/jkr/board_print.h"
#include "tools/jkr/game_file.h"

namespace jkr {
namespace {

JKR_OPTION("--trace", nullptr, "first print each step the loader hands to the display, one a line");

int Show(const Args& args) {
    const bool trace = args[0] == "--trace";
    const std::string& file = args.back();

    nonogram::Board board;
    nonogram::RecordingBoardView recording;
    nonogram::BoardView silent;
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

JKR_COMMAND("show", "[--trace] FILE", Show,
            "Loads a puzzle or a saved game the way the game does and prints the Board.\n\n"
            "FILE is a saved game for a name ending in .sav, else a puzzle. Printed are the\n"
            "Board's dimensions, depths, clue tables and cells (\".\" empty, \"#\" filled, \"x\"\n"
            "crossed, \"?\" any other value). After a failed load it prints the Board as the load\n"
            "left it, and the error as the last line of standard error (exit 1).");

}  // namespace jkr
