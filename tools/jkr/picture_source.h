// Puzzle pictures: the plain source format of the shipped puzzles ('#' filled, '.' empty, one
// line per grid row) and the puzzle text the game's loader reads, computed from a picture.
#pragma once

#include <string>
#include <string_view>

#include "model/errors.h"
#include "rules/solver.h"

namespace jkr {

// A picture: its filled cells are LineCell::Filled, the others LineCell::Empty.
struct Picture {
    nonogram::Grid Grid;
    int Width() const { return Grid.Width; }
    int Height() const { return Grid.Height; }
};

// Thrown for a picture the game cannot show; what() says what is wrong and where.
class PictureError : public nonogram::GameError {
  public:
    using GameError::GameError;
};

// Reads a picture. Lines end with LF (a CR before it is dropped); a last line without LF is
// allowed. Refuses an empty picture, other characters, ragged lines, more than 50 columns or 49
// rows, and lines with more than 12 runs (the clue tables hold 12 numbers a line).
Picture ParsePicture(std::string_view text);

// The plain puzzle text of the picture's clues, every line ending with CR LF, the last line
// "end". The depths are the longest clue lists; a line without runs has the single clue 0.
std::string PuzzleText(const Picture& picture);

// The name of the puzzle in the program's maps folder, N being the number that starts the
// source's file name "NNN-slug.txt": "NNN (W X H).jkr", the number in three digits at least so
// that a folder lists its puzzles in play order; the default puzzle, number 1, keeps the name
// the game loads it by, "(W X H) - 1.jkr".
std::string MapsName(std::string_view sourceFileName, const Picture& picture);

}  // namespace jkr
