#include "rules/board_clues.h"

#include <algorithm>

#include "model/game_text.h"
#include "model/text_file.h"
#include "model/work_file.h"

namespace nonogram {
namespace {

// The check compares every position up to the depth, and a grid line has no run after its first
// empty position: a number behind a 0 can never be matched. Such a line becomes one run a cell
// longer than the line, which no grid fits either.
LineClue LineFromTable(const ClueTable& table, int line, int depth, int length) {
    const auto& positions = table[static_cast<std::size_t>(line)];
    const int compared = std::clamp(depth, 0, kCluePositions);
    LineClue runs;
    int q = 1;
    for (; q <= compared && positions[static_cast<std::size_t>(q)] != 0; ++q) {
        runs.push_back(positions[static_cast<std::size_t>(q)]);
    }
    for (; q <= compared; ++q) {
        if (positions[static_cast<std::size_t>(q)] != 0) return {length + 1};
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

}  // namespace

Clues CluesFromBoard(const Board& board) {
    Clues clues;
    clues.Width = std::clamp(board.GridWidth, 0, kMaxColumns);
    clues.Height = std::clamp(board.GridHeight, 0, kMaxRows);
    for (int c = 1; c <= clues.Width; ++c)
        clues.Columns.push_back(LineFromTable(board.ColumnClues, c, board.TopDepth, clues.Height));
    for (int r = 1; r <= clues.Height; ++r)
        clues.Rows.push_back(LineFromTable(board.RowClues, r, board.LeftDepth, clues.Width));
    return clues;
}

std::vector<std::string> PuzzleLines(const Clues& clues) {
    const PuzzleTextHead head = {.Width = clues.Width,
                                 .Height = clues.Height,
                                 .TopDepth = ClueDepth(clues.Columns),
                                 .LeftDepth = ClueDepth(clues.Rows)};
    return PuzzleTextLines(head, clues.Columns, clues.Rows);
}

void WritePuzzleFile(const Clues& clues, const std::string& fileName) {
    TextWriter work = CreateWorkFile();
    for (const std::string& line : PuzzleLines(clues)) work.WriteLine(line);
    ScrambleWorkFileTo(work, fileName);
}

}  // namespace nonogram
