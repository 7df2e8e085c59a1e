// Helpers shared by the jkr commands: loading a puzzle or saved game the way the game does,
// reporting an error, reading a whole file, printing a solver grid, and running a solver command.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "model/board.h"
#include "model/board_view.h"
#include "model/errors.h"
#include "rules/solver.h"
#include "tools/jkr/command.h"

namespace jkr {

// Loads a puzzle, or for a name ending in ".sav" a saved game, into board through view, using
// "1.lll" in the current directory (the run's work folder). Throws the loaders' GameError; board
// then holds what the failed load left in it.
void LoadGameFile(const std::string& fileName, nonogram::Board& board, nonogram::BoardView& view);

// The same into a fresh Board, drawing nothing.
nonogram::Board LoadGameFile(const std::string& fileName);

// The one error printer of jkr: prints "error: " and the game's error report text of the
// message on standard error, its control bytes shown as \xNN when that is a terminal (see
// ShownOn); returns kFailed. An error that ends a command (a GameError, which
// the .non reader's and the picture reader's errors are too) reaches it.
int ReportError(const std::string& message);

// The bytes of a file, read the way the game reads text files (up to a byte 26). Throws the
// game's FileError.
std::string ReadWholeFile(const std::string& fileName);

// The grid in the form of the Board's cells: "#" filled, "." empty ("?" still unknown).
void PrintGrid(std::ostream& out, const nonogram::Grid& grid);

// Takes "--limit SECONDS" out of args (anywhere). False when the value is missing or not a
// non-negative number.
bool TakeLimit(Args& args, std::optional<double>& limit);

// A solver command "NAME [--limit SECONDS] FILE": solves the clues of a puzzle file of any kind
// (see puzzle_files.h) and hands the result to print. Exit kOk when a solution was found (unique or
// not), kFailed when the file does not load, there is no solution or the time ran out, kUsage for
// wrong arguments.
using SolverReport = void (*)(const nonogram::Clues& clues, const nonogram::SolveResult& result);
int RunSolverCommand(const char* name, const Args& arguments, SolverReport print);

}  // namespace jkr
