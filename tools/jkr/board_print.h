// Printing a Board as text, the way `jkr show` and `jkr check` report it.
#pragma once

#include <ostream>
#include <string_view>

#include "model/board.h"

namespace jkr {

// Lines "NAME n: a b c" for lines 1..50 of the table that hold a non-zero position, with the
// positions 1..12 printed up to the last non-zero one.
void PrintClueTable(std::ostream& out, std::string_view name, const nonogram::ClueTable& table);

// Dimensions, depths, both clue tables and the grid rows ("." empty, "#" filled, "x" crossed,
// "?" any other value).
void PrintBoard(std::ostream& out, const nonogram::Board& board);

}  // namespace jkr
