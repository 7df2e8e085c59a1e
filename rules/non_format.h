// The plain-text .non puzzle format: "key value" lines, the clues of the rows and of the columns
// one line each after "rows" and "columns", numbers separated by commas, first number at the left
// or at the top. Unknown lines are ignored.
#pragma once

#include <optional>
#include <string>

#include "model/errors.h"
#include "rules/solver.h"

namespace nonogram {

struct NonPuzzle {
    std::string Title;
    std::string By;
    std::string Copyright;
    std::string License;
    nonogram::Clues Clues;
    std::optional<Grid> Goal;  // the intended solution, when the file gives one
};

// A .non text that cannot be read, or a puzzle the Board cannot hold; the message says why.
class NonFormatError : public GameError {
  public:
    using GameError::GameError;
};

NonPuzzle ParseNon(const std::string& text);
std::string FormatNon(const NonPuzzle& puzzle);

// Refuses (NonFormatError) a puzzle that the game's Board cannot hold: more than 50 columns or
// 49 rows, more than 12 numbers in a line, or a number over 50.
void CheckFitsBoard(const Clues& clues);

}  // namespace nonogram
