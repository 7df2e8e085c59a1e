// Helpers of the solver commands: loading a puzzle or saved game the way the game does, printing
// a solver grid, and reading the common options.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "model/board.h"
#include "rules/solver.h"
#include "tools/jkr/command.h"

namespace jkr {

// Loads a puzzle, or for a name ending in ".sav" a saved game, through "1.lll" in the current
// directory. Throws the loaders' GameError.
nonogram::Board LoadGameFile(const std::string& fileName);

// The grid in the form of the Board's cells: "#" filled, "." empty ("?" still unknown).
void PrintGrid(std::ostream& out, const nonogram::Grid& grid);

// Takes "--limit SECONDS" out of args (anywhere). False when the value is missing or not a
// non-negative number.
bool TakeLimit(Args& args, std::optional<double>& limit);

}  // namespace jkr
