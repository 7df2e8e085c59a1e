// The puzzle files that jkr's solver and conversion commands read: the game's own (a puzzle file,
// or a saved game for its puzzle), which the Board limits to what the game can show, and puzzles
// of the plain .non and the XML format, which may be larger (see kMaxPuzzleSide).
#pragma once

#include <string>
#include <string_view>

#include "rules/non_format.h"

// What the help of a command that reads any puzzle file says about FILE.
#define JKR_PUZZLE_FILE_HELP                                                                 \
    "FILE is a puzzle file of the game, a saved game (its puzzle's clues), or a puzzle of\n" \
    "the plain .non format or of the XML format (<puzzleset>, black and white only), with\n" \
    "up to 200 x 200 cells and any number of runs a line. Its name's ending .jkr, .sav,\n"   \
    ".non or .xml tells which, else its content."

namespace jkr {

enum class PuzzleFileKind { GamePuzzle, SavedGame, Non, Xml };

// The kind that the name tells: ".jkr", ".sav", ".non" and ".xml" at its end. For any other
// name, the kind of the text: XML when it starts (after a byte order mark and blanks) with "<?",
// "<!" or "<puzzleset", .non when one of its lines is "rows" or "columns", else the game's
// puzzle file, whose scrambled bytes are never plain ASCII.
PuzzleFileKind KindOfPuzzleFile(std::string_view fileName, std::string_view text);

// The same, reading the file only when its name does not tell. Throws the game's FileError.
PuzzleFileKind KindOfPuzzleFile(const std::string& fileName);

bool IsGameFile(PuzzleFileKind kind);

// The puzzle of a file of any kind: a game file's clues through the game's loaders (using the
// work file), the others with what their text gives beside the clues. Throws the loaders'
// GameError, the game's FileError or NonFormatError.
nonogram::NonPuzzle ReadPuzzleFile(const std::string& fileName);

}  // namespace jkr
