// Between the Board's clue tables (position 1 nearest the grid) and the solver's clue lists
// (reading order), and the plain puzzle text that the puzzle loader reads.
#pragma once

#include <string>
#include <vector>

#include "model/board.h"
#include "rules/solver.h"

namespace nonogram {

// The clues of the loaded puzzle: for each grid line the positions 1..depth up to the first 0,
// reversed into reading order. A line with a number behind that 0 (within the depth), which no
// grid line can match, becomes a single run one cell longer than the line.
Clues CluesFromBoard(const Board& board);

// The plain puzzle text of the clues (PuzzleTextLines), one entry per line (without line ends),
// with the depths the most numbers of any column or row, at least 1.
std::vector<std::string> PuzzleLines(const Clues& clues);

// Writes the puzzle text scrambled into fileName, through the work file.
void WritePuzzleFile(const Clues& clues, const std::string& fileName);

}  // namespace nonogram
