#include "rules/board_clues.h"

#include <algorithm>

#include "model/scramble.h"
#include "model/text_file.h"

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

int Depth(const std::vector<LineClue>& lines) {
    std::size_t depth = 1;
    for (const LineClue& line : lines) depth = std::max(depth, line.size());
    return static_cast<int>(depth);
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
    clues.width = std::clamp(board.GridWidth, 0, kMaxColumns);
    clues.height = std::clamp(board.GridHeight, 0, kMaxRows);
    for (int c = 1; c <= clues.width; ++c)
        clues.columns.push_back(LineFromTable(board.ColumnClues, c, board.TopDepth, clues.height));
    for (int r = 1; r <= clues.height; ++r)
        clues.rows.push_back(LineFromTable(board.RowClues, r, board.LeftDepth, clues.width));
    return clues;
}

std::vector<std::string> PuzzleLines(const Clues& clues) {
    std::vector<std::string> text = {std::to_string(clues.width), std::to_string(clues.height),
                                     std::to_string(Depth(clues.columns)),
                                     std::to_string(Depth(clues.rows)), "gorizontal"};
    AppendSection(text, clues.columns);
    text.push_back("vertical");
    AppendSection(text, clues.rows);
    text.push_back("end");
    return text;
}

void WritePuzzleFile(const Clues& clues, const std::string& fileName) {
    TextWriter work(WorkFile);
    for (const std::string& line : PuzzleLines(clues)) work.WriteLine(line);
    ScrambleWorkFileTo(work, fileName);
}

}  // namespace nonogram
