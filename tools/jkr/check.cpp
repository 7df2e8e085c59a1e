// jkr check FILE: loads a puzzle (or a saved game, for names ending in .sav), runs the solution
// check and prints the runs it found and the number of mismatching positions.
#include <iostream>
#include <string>

#include "model/board.h"
#include "model/errors.h"
#include "model/null_board_view.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "rules/solution_check.h"
#include "tools/jkr/board_print.h"
#include "tools/jkr/command.h"

namespace {

bool IsSavedGame(const std::string& name) { return name.ends_with(".sav"); }

void Load(nonogram::Board& board, const std::string& name) {
    nonogram::NullBoardView view;
    nonogram::DialogFileNames names;
    if (IsSavedGame(name)) {
        names.OpenDialog = name;
        nonogram::ButtonOpenClick(board, view, names);
    } else {
        names.OpenDialogNew = name;
        nonogram::Button2Click(board, view, names);
    }
}

int Check(const jkr::Args& args) {
    if (args.size() != 1) return jkr::UsageError("check");
    nonogram::Board board;
    try {
        Load(board, args[0]);
    } catch (const nonogram::GameError& error) {
        std::cerr << "error: " << nonogram::ReportText(error.what()) << '\n';
        return jkr::kFailed;
    }
    const int mismatches = nonogram::CheckSolution(board);
    jkr::PrintClueTable(std::cout, "ColumnRuns", board.ColumnRuns);
    jkr::PrintClueTable(std::cout, "RowRuns", board.RowRuns);
    std::cout << "mismatches " << mismatches << '\n';
    return jkr::kOk;
}

}  // namespace

JKR_COMMAND("check", "FILE", Check);
