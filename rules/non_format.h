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

// A puzzle text that cannot be read (.non here, the XML format in puzzle_xml.h), or a puzzle the
// Board cannot hold; the message says why.
class NonFormatError : public GameError {
  public:
    using GameError::GameError;
};

// The most columns and rows of a puzzle read from a .non or XML text: the solver takes any
// number of runs a line, the game's Board far less (see CheckFitsBoard).
inline constexpr int kMaxPuzzleSide = 200;

// Refuses (NonFormatError) a width or height over kMaxPuzzleSide.
void CheckPuzzleSize(int width, int height);

// Reads a puzzle of up to kMaxPuzzleSide x kMaxPuzzleSide cells.
NonPuzzle ParseNon(const std::string& text);
std::string FormatNon(const NonPuzzle& puzzle);

// Why the game's Board cannot hold the puzzle: more than 50 columns or 49 rows, more than 12
// numbers in a line, or a number over 50 ("width 51 is more than the game's 50 columns"); empty
// when it can.
std::string WhyNotOnBoard(const Clues& clues);

// Refuses (NonFormatError, with the text of WhyNotOnBoard) a puzzle that the Board cannot hold.
void CheckFitsBoard(const Clues& clues);

}  // namespace nonogram
