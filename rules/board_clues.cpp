#include "rules/board_clues.h"

#include <algorithm>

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

void AppendSection(std::vector<std::string>& text, const std::vector<LineClue>& lines) {
    for (std::size_t p = 0; p < lines.size(); ++p) {
        if (p > 0) text.push_back("h");
        if (lines[p].empty()) text.push_back("0");
        for (auto run = lines[p].rbegin(); run != lines[p].rend(); ++run)
            text.push_back(std::to_string(*run));
    }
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
    std::vector<std::string> text = {std::to_string(clues.Width), std::to_string(clues.Height),
                                     std::to_string(ClueDepth(clues.Columns)),
                                     std::to_string(ClueDepth(clues.Rows)), "gorizontal"};
    AppendSection(text, clues.Columns);
    text.push_back("vertical");
    AppendSection(text, clues.Rows);
    text.push_back("end");
    return text;
}

void WritePuzzleFile(const Clues& clues, const std::string& fileName) {
    TextWriter work = CreateWorkFile();
    for (const std::string& line : PuzzleLines(clues)) work.WriteLine(line);
    ScrambleWorkFileTo(work, fileName);
}

}  // namespace nonogram
