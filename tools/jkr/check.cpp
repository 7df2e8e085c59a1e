// jkr check FILE: loads a puzzle (or a saved game, for names ending in .sav), runs the solution
// check and prints the runs it found and the number of mismatching positions.
#include <iostream>
#include <string>

#include "model/board.h"
#include "rules/solution_check.h"
#include "tools/jkr/board_print.h"
#include "tools/jkr/game_file.h"

namespace {

int Check(const jkr::Args& args) {
    if (args.size() != 1) return jkr::UsageError("check");
    nonogram::Board board;
    try {
        board = jkr::LoadGameFile(args[0]);
    } catch (const nonogram::GameError& error) {
        return jkr::ReportError(error.what());
    }
    const int mismatches = nonogram::CheckSolution(board);
    jkr::PrintClueTable(std::cout, "ColumnRuns", board.ColumnRuns);
    jkr::PrintClueTable(std::cout, "RowRuns", board.RowRuns);
    std::cout << "mismatches " << mismatches << '\n';
    return jkr::kOk;
}

}  // namespace

JKR_COMMAND("check", "FILE", Check);
