// Line logic over a whole grid for the solver's search: the grid with its line masks, the queue
// of lines to solve again, the cache of solved line states and the trail of the cells it set.
// Lines 0..height-1 are the rows, the following width lines the columns.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/line_solver.h"
#include "rules/solver.h"

namespace nonogram {

// A grid under search with the known cells of each line as bit masks beside it (bit i: cell i of
// the line in reading order), kept in step with the cells so that the line solver reads a line
// without gathering it. The masks are kept only while every row and every column is short enough
// for one.
struct Work {
    nonogram::Grid Grid;
    std::vector<std::uint64_t> Filled;
    std::vector<std::uint64_t> Empty;
};

// Line logic for one puzzle. Every cell it sets goes on the trail, which the caller clears or
// takes back; probing undoes each trial by it and the search backtracks along it.
class Propagation {
  public:
    // Throws std::invalid_argument when the clues do not match a grid of at least one cell.
    explicit Propagation(const Clues& clues);
    // `runs`: the rows' runs, then the columns', each without zeros.
    Propagation(int width, int height, std::vector<LineClue> runs);

    // The work state of a grid, its line masks filled in.
    Work WorkOf(const Grid& grid) const;
    // Sets an unknown cell to LineCell::Filled or LineCell::Empty, or a known one back to
    // LineCell::Unknown.
    void Set(Work& work, int index, std::uint8_t value) const;

    // Sets an unknown cell, records it in the trail and queues its row and column but `line`,
    // the line whose logic found it (-1: none).
    void Learn(Work& work, int index, std::uint8_t value, int line = -1);
    // Line logic from every line; clears the trail. Counts its passes in `passes`: the first goes
    // over every row and then every column, each later one over the lines across the cells that
    // the pass before set.
    bool PropagateAll(Work& work, int& passes);
    // Sets unknown cell `index`, records it and runs line logic from its row and column.
    bool Assign(Work& work, int index, std::uint8_t value);
    // Runs line logic over the queued lines. False on a contradiction (the queue is then empty
    // and FailedLine says which line had no placement).
    bool Propagate(Work& work);
    int FailedLine() const { return failedLine_; }
    // Forgets the queued lines.
    void ClearQueue();

    // The cells set since the trail was last cleared, in order, and for each the line whose
    // logic set it (-1: set by the caller).
    const std::vector<int>& Trail() const { return trail_; }
    const std::vector<int>& TrailLines() const { return trailLines_; }
    void ClearTrail() {
        trail_.clear();
        trailLines_.clear();
    }
    // Takes back every cell of the trail, or those from position `size` on.
    void Undo(Work& work) { UndoTo(work, 0); }
    void UndoTo(Work& work, std::size_t size);

    long long LineSolves() const { return lineSolves_; }

    // The cells of `line` that a deduction rests on. `cells`: the known cells of the line it may
    // rest on, the ones to drop first at the front; a known cell whose `levels` entry is 0 is
    // settled for good and belongs to no reason. The deduction is "cell `target` is `value`", or
    // for target -1 "the line has no placement". Keeps in `cells` a subset that with the settled
    // cells still gives the deduction and from which no single cell can be dropped (lines too
    // long for a mask keep every cell).
    void Explain(const Work& work, int line, int target, std::uint8_t value,
                 std::vector<int>& cells, const std::vector<int>& levels) const;

  private:
    bool Implies(int line, int length, std::uint64_t filled, std::uint64_t empty, int target,
                 std::uint8_t value) const;
    bool SolveLine(Work& work, int line);
    // The bit-parallel line solver behind a cache of recent results: probing meets the same
    // line states again and again.
    bool SolveMasksCached(int line, int length, std::uint64_t& filled, std::uint64_t& empty);
    void Enqueue(int line);
    bool Run(Work& work, int* passes);

    int width_;
    int height_;
    std::vector<LineClue> runs_;
    bool masked_ = false;       // every line fits a mask: the work state keeps line masks
    bool unplaceable_ = false;  // some line's runs cannot fit its length: no solution
    LineSolver solver_;
    std::vector<std::uint8_t> line_;
    std::vector<int> current_;
    std::vector<int> next_;
    std::vector<std::uint8_t> queued_;
    std::vector<int> trail_;
    std::vector<int> trailLines_;
    int failedLine_ = -1;
    long long lineSolves_ = 0;

    // One solved line state. The line's own slice of the cache says which line it belongs to;
    // a slot never filled holds a state no line can be in (a cell both filled and empty).
    struct CachedLine {
        std::uint64_t Filled = ~std::uint64_t{0};
        std::uint64_t Empty = ~std::uint64_t{0};
        std::uint64_t SolvedFilled = 0;  // the top bit: the line is inconsistent
        std::uint64_t SolvedEmpty = 0;
    };
    static constexpr std::uint64_t kInconsistent = std::uint64_t{1} << 63;
    static constexpr std::size_t kCachedPerLine = 512;  // a power of two
    std::vector<CachedLine> cache_;  // per line a direct-mapped slice of kCachedPerLine states
};

}  // namespace nonogram
