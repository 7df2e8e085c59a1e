// The puzzle solver: line logic over all lines, probing, and a backtracking search that proves a
// solution unique or finds a second one. It works on plain clue lists, not on the Board's tables.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "rules/line_solver.h"

namespace nonogram {

// The runs of one line in reading order: a column from top to bottom, a row from left to right.
// An empty list is a line without runs.
using LineClue = std::vector<int>;

struct Clues {
    int Width = 0;
    int Height = 0;
    std::vector<LineClue> Columns;  // Width lines
    std::vector<LineClue> Rows;     // Height lines
};

// A grid of solver cells (LineCell values), row by row, both counted from 0.
struct Grid {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Cells;

    Grid() = default;
    Grid(int width, int height)
        : Width(width),
          Height(height),
          Cells(static_cast<std::size_t>(width * height), LineCell::Unknown) {}
    std::uint8_t At(int column, int row) const {
        return Cells[static_cast<std::size_t>(row * Width + column)];
    }
    std::uint8_t& At(int column, int row) {
        return Cells[static_cast<std::size_t>(row * Width + column)];
    }
    bool Complete() const;
    friend bool operator==(const Grid&, const Grid&) = default;
};

// The most runs of any of the lines, at least 1: how many clue positions the game shows for them.
int ClueDepth(const std::vector<LineClue>& lines);

// The runs of every line of a grid; only LineCell::Filled cells make up runs.
Clues CluesOfGrid(const Grid& grid);

enum class Verdict {
    LineSolved,    // line logic alone finds the one solution
    SearchSolved,  // one solution, but only probing or search finds it
    Multiple,      // at least two solutions
    NoSolution,    // no grid satisfies the clues
    TimedOut,      // the search ran out of time before it could decide
};

const char* VerdictText(Verdict verdict);

struct SolveStats {
    int Passes = 0;                  // rounds of line logic before the first probe
    long long LineSolves = 0;        // single-line solver runs, in total
    long long CachedLineSolves = 0;  // of those, the ones answered from the cache of line states
    long long Probes = 0;     // trial assignments: probing's, and the search's before a branch
    long long Nodes = 0;      // branching nodes of the search: its decisions
    long long Conflicts = 0;  // dead ends of the search, each of which teaches it a clause
};

struct SolveOptions {
    std::optional<double> TimeLimitSeconds;  // none: search as long as it takes
    bool Probing = true;                     // probe every cell to a fixpoint before the search
};

struct SolveResult {
    nonogram::Verdict Verdict = nonogram::Verdict::NoSolution;
    std::vector<Grid> Solutions;  // one, or two for Verdict::Multiple; none otherwise
    Grid LineLogic;               // what line logic alone determined (unknown cells remain)
    SolveStats Stats;
};

class Propagation;
class Prober;
struct Work;

// The solver of puzzle after puzzle: it keeps its buffers and tables from one call to the next,
// so that a caller that solves many puzzles (the generator, the repair of a picture, the rating
// of a collection) pays for the work each puzzle needs and not for setting up the solver again.
// Every call gives the same results as on a fresh solver.
class Solver {
  public:
    Solver();
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;

    // Solves the puzzle and decides whether its solution is unique. Throws std::invalid_argument
    // when the clues do not match a grid of at least one cell.
    SolveResult Solve(const Clues& clues, const SolveOptions& options = {});
    // Line logic only: the cells determined by propagating over all lines until nothing changes.
    // Returns no grid when the clues contradict each other.
    std::optional<Grid> SolveByLineLogic(const Clues& clues, SolveStats* stats = nullptr);

    // What line logic and probing run on, for a caller that follows the lines itself (the
    // rating): the solver's line logic set up for a puzzle, its work grid with every cell
    // unknown and its prober. They belong to the solver and hold until its next call.
    struct Parts {
        Propagation& Lines;
        nonogram::Work& Work;
        nonogram::Prober& Prober;
    };
    Parts SetUp(const Clues& clues);

  private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

// Solves the puzzle and decides whether its solution is unique, on a fresh solver.
SolveResult Solve(const Clues& clues, const SolveOptions& options = {});

// Line logic only, on a fresh solver (see Solver::SolveByLineLogic).
std::optional<Grid> SolveByLineLogic(const Clues& clues, SolveStats* stats = nullptr);

}  // namespace nonogram
