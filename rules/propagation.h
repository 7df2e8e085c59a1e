// Line logic over a whole grid for the solver's search: the grid with its line masks, the queue
// of lines to solve again, the cache of solved line states and the trail of the cells it set.
// Lines 0..height-1 are the rows, the following width lines the columns.
//
// One Propagation serves puzzle after puzzle (Reset): it keeps its buffers and its cache, so a
// puzzle costs what its lines cost, not a set-up of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rules/line_cache.h"
#include "rules/line_solver.h"
#include "rules/solver.h"

namespace nonogram {

// A grid under search with the known cells of each line as bit masks beside it (bit i: cell i of
// the line in reading order), kept in step with the cells so that the line solver reads a line
// without gathering it. Each line has the same number of words there, enough for the longest
// line (Propagation::MaskWords), line after line. The masks are kept only while every row and
// every column is short enough for the bit-parallel line solver.
struct Work {
    nonogram::Grid Grid;
    std::vector<std::uint64_t> Filled;
    std::vector<std::uint64_t> Empty;
};

// Line logic for one puzzle. Every cell it sets goes on the trail, which the caller clears or
// takes back; probing undoes each trial by it and the search backtracks along it.
class Propagation {
  public:
    Propagation() = default;
    // Throws std::invalid_argument when the clues do not match a grid of at least one cell.
    explicit Propagation(const Clues& clues);
    // `runs`: the rows' runs, then the columns', each without zeros.
    Propagation(int width, int height, const std::vector<LineClue>& runs);

    // Starts over on another puzzle, as the constructors do, keeping the buffers and forgetting
    // the cached line states.
    void Reset(const Clues& clues);
    void Reset(int width, int height, const std::vector<LineClue>& runs);

    // The work state of a grid, its line masks filled in.
    Work WorkOf(const Grid& grid) const;
    // The same in place: `work` becomes the puzzle's grid with every cell unknown.
    void Clear(Work& work) const;
    // The words of each line in Work's masks (0: no masks).
    int MaskWords() const { return masked_ ? words_ : 0; }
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
    // Of those, the ones the cache of solved line states answered.
    long long CachedLineSolves() const { return cachedLineSolves_; }

    // The cells of `line` that a deduction rests on. `cells`: the known cells of the line it may
    // rest on, the ones to drop first at the front; a known cell whose `levels` entry is 0 is
    // settled for good and belongs to no reason. The deduction is "cell `target` is `value`", or
    // for target -1 "the line has no placement". Keeps in `cells` a subset that with the settled
    // cells still gives the deduction and from which no single cell can be dropped (lines too
    // long for the bit-parallel line solver keep every cell).
    void Explain(const Work& work, int line, int target, std::uint8_t value,
                 std::vector<int>& cells, const std::vector<int>& levels) const;

  private:
    // What the line logic needs to know of one line, worked out once per puzzle.
    struct LineInfo {
        int Start = 0;  // the grid index of its first cell
        int Step = 0;   // from one of its cells to the next
        int Length = 0;
        int Words = 0;           // the bit-parallel line solver's words for it; 0: the tables
        std::uint32_t Clue = 0;  // the number of its clue
        int RunFrom = 0;         // where its runs begin in runData_
        int RunCount = 0;
    };
    std::span<const int> Runs(int line) const {
        const LineInfo& info = lines_[static_cast<std::size_t>(line)];
        return {runData_.data() + info.RunFrom, static_cast<std::size_t>(info.RunCount)};
    }
    // Begins a line's runs, for Reset.
    void BeginLine() {
        LineInfo info;
        info.RunFrom = static_cast<int>(runData_.size());
        lines_.push_back(info);
    }
    // Works out the lines' facts after Reset has read their runs.
    void Prepare();
    // Numbers the clues: lines of the same length and runs share a number, and so their cached
    // states.
    void NumberClues();
    // Set, for a cell whose row and column are known.
    void SetAt(Work& work, int index, int row, int column, std::uint8_t value) const;
    bool SolveLine(Work& work, int line);
    // The bit-parallel line solver on W words, behind the cache.
    template <int W>
    bool SolveLineOnBits(Work& work, int line, const LineInfo& info);
    void Enqueue(int line);
    bool Run(Work& work, int* passes);

    int width_ = 0;
    int height_ = 0;
    std::vector<int> runData_;  // the runs of every line, line after line
    std::vector<LineInfo> lines_;
    std::vector<int> clueTable_;  // NumberClues' hash table of lines, -1: free
    int words_ = 1;               // WordsFor the longest line
    bool masked_ = false;         // every line fits the bit-parallel solver: Work keeps line masks
    bool unplaceable_ = false;    // some line's runs cannot fit its length: no solution
    LineSolver solver_;
    std::vector<std::uint8_t> line_;
    std::vector<int> current_;
    std::vector<int> next_;
    std::vector<std::uint8_t> queued_;
    std::vector<int> trail_;
    std::vector<int> trailLines_;
    int failedLine_ = -1;
    long long lineSolves_ = 0;
    long long cachedLineSolves_ = 0;
    LineCache cache_;
};

}  // namespace nonogram
