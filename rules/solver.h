// The puzzle solver: line logic over all lines, probing, and a backtracking search that proves a
// solution unique or finds a second one. It works on plain clue lists, not on the Board's tables.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/line_solver.h"

namespace nonogram {

// The runs of one line in reading order: a column from top to bottom, a row from left to right.
// An empty list is a line without runs.
using LineClue = std::vector<int>;

struct Clues {
    int width = 0;
    int height = 0;
    std::vector<LineClue> columns;  // width lines
    std::vector<LineClue> rows;     // height lines
};

// A grid of solver cells (lcUnknown, lcFilled, lcEmpty), row by row, both counted from 0.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;

    Grid() = default;
    Grid(int w, int h) : width(w), height(h), cells(static_cast<std::size_t>(w * h), lcUnknown) {}
    std::uint8_t At(int column, int row) const {
        return cells[static_cast<std::size_t>(row * width + column)];
    }
    std::uint8_t& At(int column, int row) {
        return cells[static_cast<std::size_t>(row * width + column)];
    }
    bool Complete() const;
    friend bool operator==(const Grid&, const Grid&) = default;
};

// The runs of every line of a grid whose filled cells are lcFilled (anything else is empty).
Clues CluesOfGrid(const Grid& grid);

enum class TVerdict {
    vdLineSolved,    // line logic alone finds the one solution
    vdSearchSolved,  // one solution, but only probing or search finds it
    vdMultiple,      // at least two solutions
    vdNoSolution,    // no grid satisfies the clues
    vdTimedOut,      // the search ran out of time before it could decide
};

const char* VerdictText(TVerdict verdict);

struct SolveStats {
    int passes = 0;            // rounds of line logic before the first probe
    long long lineSolves = 0;  // single-line solver runs, in total
    long long probes = 0;      // trial assignments: probing's, and the search's before a branch
    long long nodes = 0;       // branching nodes of the search: its decisions
    long long conflicts = 0;   // dead ends of the search, each of which teaches it a clause
};

struct SolveOptions {
    std::optional<double> timeLimitSeconds;  // none: search as long as it takes
    bool probing = true;                     // probe every cell to a fixpoint before the search
};

struct SolveResult {
    TVerdict verdict = TVerdict::vdNoSolution;
    std::vector<Grid> solutions;  // one, or two for vdMultiple; none otherwise
    Grid lineLogic;               // what line logic alone determined (unknown cells remain)
    SolveStats stats;
};

// Solves the puzzle and decides whether its solution is unique.
SolveResult Solve(const Clues& clues, const SolveOptions& options = {});

// Line logic only: the cells determined by propagating over all lines until nothing changes.
// Returns no grid when the clues contradict each other.
std::optional<Grid> SolveByLineLogic(const Clues& clues, SolveStats* stats = nullptr);

}  // namespace nonogram
