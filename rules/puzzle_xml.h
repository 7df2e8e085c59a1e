// The XML puzzle format in which puzzle collections export their puzzles: a <puzzleset> holding a
// <puzzle type="grid"> with its <title>, <author> and <copyright>, the <color>s it paints with,
// <clues type="columns"> and <clues type="rows"> of <line>s of <count>s (first count at the top
// or at the left), and optionally a <solution type="goal"> whose <image> gives the rows of cells,
// one character a cell, between "|" signs. Only black-and-white puzzles are read: counts in the
// puzzle's default colour on its background colour.
#pragma once

#include <string>
#include <string_view>

#include "rules/non_format.h"

namespace nonogram {

// The most bytes and elements of a text that ParsePuzzleXml reads; a puzzle of 200 x 200 cells
// needs far less.
inline constexpr std::size_t kMaxPuzzleXmlBytes = 8 << 20;
inline constexpr std::size_t kMaxPuzzleXmlElements = 200'000;

// Reads the one puzzle of a puzzle set. Throws NonFormatError, saying why, for text that is not
// well-formed XML or declares entities (they are never expanded), for a set of no puzzle or of
// several, for a puzzle that is not a grid or has more than two colours or a count of another
// colour than its default, for missing or repeated clue blocks, for a count that is not a whole
// number or longer than its line, for a goal image that does not match the clues' size or has
// characters of no colour, and for a puzzle larger than kMaxPuzzleSide either way. Unknown
// elements and attributes are ignored.
NonPuzzle ParsePuzzleXml(std::string_view text);

// The puzzle as a set of one black-and-white puzzle (UTF-8), with its goal when it has one. The
// licence has no element of its own and is left out.
std::string FormatPuzzleXml(const NonPuzzle& puzzle);

}  // namespace nonogram
