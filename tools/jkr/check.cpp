// jkr check FILE: loads a puzzle (or a saved game, for names ending in .sav), runs the solution
// check and prints the runs it found and the number of mismatching positions.
#include <iostream>

#include "model/board.h"
#include "rules/solution_check.h"
#include "tools/jkr/board_print.h"
#include "tools/jkr/game_file.h"

namespace {

int Check(const jkr::Args& args) {
    nonogram::Board board = jkr::LoadGameFile(args[0]);
    const int mismatches = nonogram::CheckSolution(board);
    jkr::PrintClueTable(std::cout, "ColumnRuns", board.ColumnRuns);
    jkr::PrintClueTable(std::cout, "RowRuns", board.RowRuns);
    std::cout << "mismatches " << mismatches << '\n';
    return jkr::kOk;
}

}  // namespace

JKR_COMMAND("check", "FILE", Check,
            "Runs the solution check on a puzzle or a saved game.\n\n"
            "Loads FILE (a saved game for a name ending in .sav, else a puzzle) the way the game\n"
            "does, and prints the runs of the filled cells and the number of positions where they\n"
            "differ from the clues (0: solved).");
