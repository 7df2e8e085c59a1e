// The game's text format, read and written in one place. A puzzle text is a line each, ending in
// CR LF: the grid width, the grid height, the top and the left clue depth, "gorizontal", the
// column clues, "vertical", the row clues, "end". A clue section gives each grid line's numbers
// nearest the grid first, one a line, with "h" between two grid lines and "0" for a line without
// runs. A saved game is the plain text of the file it came from followed by one block of cell
// lines per save: the state of every cell index 100..5000.
#pragma once

#include <string>
#include <vector>

#include "model/board.h"
#include "model/board_view.h"
#include "model/text_file.h"

namespace nonogram {

enum class LoadKind { Puzzle, SavedGame };

// Reads lines 1 to 5 and the two clue sections into the Board, handing each step to the view;
// for a saved game also the cell blocks behind the "end" that closes the row section. Throws
// ConvertError for a line that must be a number and is not, and GameError for a dimension or
// depth outside the tables: grid width 1..50, grid height 1..49, depths 1..12. Grid lines beyond
// 50 and numbers beyond position 12 are ignored: neither stored nor drawn.
void ReadGameText(TextReader& text, Board& board, BoardView& view, LoadKind kind);

// Descrambles the named file into the work file and reads it with ReadGameText. The work file is
// erased once the text has been read; an error leaves it behind and is thrown.
void ReadScrambledGame(const std::string& fileName, Board& board, BoardView& view, LoadKind kind);

// The first lines of a puzzle text: the grid's size and the clue depths.
struct PuzzleTextHead {
    int Width = 0;
    int Height = 0;
    int TopDepth = 0;
    int LeftDepth = 0;
};

// The lines of a puzzle text, without line ends. `columns` and `rows` hold each grid line's runs
// in reading order (a column from the top, a row from the left; none for a line without runs),
// which the text gives in reverse.
std::vector<std::string> PuzzleTextLines(const PuzzleTextHead& head,
                                         const std::vector<std::vector<int>>& columns,
                                         const std::vector<std::vector<int>>& rows);

// Lines of one cell block: one for each cell index 100..5000.
inline constexpr int kBlockLines = kLastCellIndex - kFirstCellIndex + 1;

// Writes one cell block of the Board's cells: each cell's decimal value followed by CR LF.
void WriteCellBlock(const Board& board, TextWriter& text);

}  // namespace nonogram
