#include "rules/propagation.h"

#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>

namespace nonogram {

Propagation::Propagation(const Clues& clues) { Reset(clues); }

Propagation::Propagation(int width, int height, const std::vector<LineClue>& runs) {
    Reset(width, height, runs);
}

void Propagation::Reset(const Clues& clues) {
    if (clues.Width < 1 || clues.Height < 1 ||
        clues.Columns.size() != static_cast<std::size_t>(clues.Width) ||
        clues.Rows.size() != static_cast<std::size_t>(clues.Height)) {
        throw std::invalid_argument("the clues do not match the grid size");
    }
    width_ = clues.Width;
    height_ = clues.Height;
    runData_.clear();
    lines_.clear();
    // The rows' runs, then the columns', without zeros.
    for (const std::vector<LineClue>* lines : {&clues.Rows, &clues.Columns}) {
        for (const LineClue& clue : *lines) {
            BeginLine();
            for (int run : clue) {
                // A clue of 0 means a line without runs, and the solver expects runs of at least
                // 1.
                if (run != 0) runData_.push_back(run);
            }
        }
    }
    Prepare();
}

// Takes the runs as they are, unlike the other Reset: the caller has to give the rows' clues, then
// the columns', width + height in all and without zeros.
void Propagation::Reset(int width, int height, const std::vector<LineClue>& runs) {
    width_ = width;
    height_ = height;
    runData_.clear();
    lines_.clear();
    for (const LineClue& clue : runs) {
        BeginLine();
        runData_.insert(runData_.end(), clue.begin(), clue.end());
    }
    Prepare();
}

// Needs one entry in lines_ per line with its RunFrom set; the other fields are derived here.
void Propagation::Prepare() {
    const int lines = width_ + height_;
    unplaceable_ = false;
    for (int line = 0; line < lines; ++line) {
        LineInfo& info = lines_[static_cast<std::size_t>(line)];
        const bool isRow = line < height_;
        info.Start = isRow ? line * width_ : line - height_;
        info.Step = isRow ? 1 : width_;
        info.Length = isRow ? width_ : height_;
        // The runs of all lines lie end to end in runData_, so a line's runs stop where the next
        // line's begin.
        const int end = line + 1 < lines ? lines_[static_cast<std::size_t>(line) + 1].RunFrom
                                         : static_cast<int>(runData_.size());
        info.RunCount = end - info.RunFrom;
        info.Words = LineSolver::FitsMask(info.Length, static_cast<std::size_t>(info.RunCount))
                         ? LineSolver::WordsFor(info.Length)
                         : 0;
        // Whether the runs fit at all: no negative run, and the runs with one cell between each
        // two fit (summed wide, since a clue may hold any 32-bit number).
        const std::span<const int> runs = Runs(line);
        // Runs 3, 1, 2 need 2 gaps and 6 filled cells, 8 in all.
        long long needed = runs.empty() ? 0 : static_cast<long long>(runs.size()) - 1;
        for (int run : runs) {
            if (run < 0) unplaceable_ = true;
            needed += run;
        }
        if (needed > info.Length) unplaceable_ = true;
    }
    const int longest = std::max(width_, height_);
    // Bit sets are kept for the whole grid or not at all, with one stride for all lines taken from
    // the longer side: a 30 x 80 grid uses 2 words even for its rows of 30 cells.
    masked_ = longest <= LineSolver::kMaxMaskLength;
    words_ = LineSolver::WordsFor(std::min(longest, LineSolver::kMaxMaskLength));
    NumberClues();

    line_.resize(static_cast<std::size_t>(longest));
    current_.clear();
    next_.clear();
    current_.reserve(static_cast<std::size_t>(lines));
    next_.reserve(static_cast<std::size_t>(lines));
    queued_.assign(static_cast<std::size_t>(lines), 0);
    trail_.clear();
    trailLines_.clear();
    failedLine_ = -1;
    lineSolves_ = 0;
    cachedLineSolves_ = 0;
    // Clue numbers have just been given out anew, so answers stored under the old ones must go.
    cache_.Clear(words_, static_cast<std::size_t>(lines));
}

void Propagation::NumberClues() {
    // Lines of one length and the same runs share a number: a hash table of lines, probed
    // linearly.
    const auto lines = static_cast<std::size_t>(width_ + height_);
    // A power of two lets the mask replace a division, and at least twice as many slots as lines
    // means that probing meets a free one: 60 lines give 128 slots.
    const std::size_t size = std::bit_ceil(2 * lines);
    clueTable_.assign(size, -1);
    std::uint32_t clues = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        LineInfo& info = lines_[line];
        const std::span<const int> runs = Runs(static_cast<int>(line));
        std::uint64_t hash = static_cast<std::uint64_t>(info.Length) * 0x9E3779B97F4A7C15ULL;
        for (int run : runs)
            hash = (hash ^ static_cast<std::uint32_t>(run)) * 0xC2B2AE3D27D4EB4FULL;
        // The mask keeps just the low bits, so the high half is folded into them first. The hash
        // merely picks where to start; the comparison below decides.
        for (std::size_t at = static_cast<std::size_t>(hash ^ hash >> 32) & (size - 1);;
             at = (at + 1) & (size - 1)) {
            const int other = clueTable_[at];
            if (other < 0) {
                clueTable_[at] = static_cast<int>(line);
                info.Clue = clues++;
                break;
            }
            const LineInfo& otherInfo = lines_[static_cast<std::size_t>(other)];
            const std::span<const int> otherRuns = Runs(other);
            // A row and a column can share a number too, and with it their cached solutions.
            if (otherInfo.Length == info.Length &&
                std::equal(runs.begin(), runs.end(), otherRuns.begin(), otherRuns.end())) {
                info.Clue = otherInfo.Clue;
                break;
            }
        }
    }
}

// The flag keeps a line from standing in the queue twice, however many of its cells change. New
// lines go to next_, so current_ stays unchanged while Run walks it.
void Propagation::Enqueue(int line) {
    if (queued_[static_cast<std::size_t>(line)]) return;
    queued_[static_cast<std::size_t>(line)] = 1;
    next_.push_back(line);
}

void Propagation::ClearQueue() {
    for (int line : current_) queued_[static_cast<std::size_t>(line)] = 0;
    for (int line : next_) queued_[static_cast<std::size_t>(line)] = 0;
    current_.clear();
    next_.clear();
}

// Writes the cell to the grid and to the bit sets of its row and its column. In the row's set the
// bit is the column number, and the other way round: with 2 words a line, row 3, column 70 is bit
// 6 of word 3 * 2 + 1 = 7.
void Propagation::SetAt(Work& work, int index, int row, int column, std::uint8_t value) const {
    work.Grid.Cells[static_cast<std::size_t>(index)] = value;
    if (!masked_) return;
    // One word a line for short lines, the common case; else the cell's word of its line.
    const auto rowAt = static_cast<std::size_t>(words_ == 1 ? row : row * words_ + (column >> 6));
    const auto columnAt = static_cast<std::size_t>(
        words_ == 1 ? height_ + column : (height_ + column) * words_ + (row >> 6));
    const std::uint64_t rowBit = std::uint64_t{1} << (column & 63);
    const std::uint64_t columnBit = std::uint64_t{1} << (row & 63);
    // The old value is not looked up, so the bit is cleared in both sets.
    if (value == LineCell::Unknown) {
        work.Filled[rowAt] &= ~rowBit;
        work.Filled[columnAt] &= ~columnBit;
        work.Empty[rowAt] &= ~rowBit;
        work.Empty[columnAt] &= ~columnBit;
        return;
    }
    // The opposite set is left alone, so a cell must be Unknown before it gets a value; otherwise
    // it would count as filled and empty at once.
    std::vector<std::uint64_t>& masks = value == LineCell::Filled ? work.Filled : work.Empty;
    masks[rowAt] |= rowBit;
    masks[columnAt] |= columnBit;
}

// Writes without trail or queue, for undoing and for cells whose consequences are already known.
void Propagation::Set(Work& work, int index, std::uint8_t value) const {
    SetAt(work, index, index / width_, index % width_, value);
}

void Propagation::Clear(Work& work) const {
    work.Grid.Width = width_;
    work.Grid.Height = height_;
    work.Grid.Cells.assign(static_cast<std::size_t>(width_ * height_), LineCell::Unknown);
    const std::size_t words = masked_ ? static_cast<std::size_t>((width_ + height_) * words_) : 0;
    work.Filled.assign(words, 0);
    work.Empty.assign(words, 0);
}

// The grid must have this object's dimensions. No line is queued, so the consequences of the
// copied cells still have to be worked out with PropagateAll.
Work Propagation::WorkOf(const Grid& grid) const {
    Work work;
    Clear(work);
    for (int index = 0; index < width_ * height_; ++index) {
        const std::uint8_t value = grid.Cells[static_cast<std::size_t>(index)];
        if (value != LineCell::Unknown) Set(work, index, value);
    }
    return work;
}

// The trail and trailLines_ grow in step: entry k of the second names the line that gave cell k of
// the first.
void Propagation::Learn(Work& work, int index, std::uint8_t value, int line) {
    const int row = index / width_;
    const int column = index % width_;
    SetAt(work, index, row, column, value);
    trail_.push_back(index);
    trailLines_.push_back(line);
    // The line that found the cell is at its fixpoint already: the line solver is exact.
    if (row != line) Enqueue(row);
    if (height_ + column != line) Enqueue(height_ + column);
}

// Solves one line of W words, through the cache where it can, and learns the cells that are new.
// False means that no placement fits; the grid is then unchanged by this line.
template <int W>
bool Propagation::SolveLineOnBits(Work& work, int line, const LineInfo& info) {
    LineBits<W> filled = LineBits<W>::Zero();
    LineBits<W> empty = LineBits<W>::Zero();
    // The stride is words_ even when the line needs fewer words; the first W hold all its cells.
    if (masked_) {
        filled = LineBits<W>::Of(&work.Filled[static_cast<std::size_t>(line * words_)]);
        empty = LineBits<W>::Of(&work.Empty[static_cast<std::size_t>(line * words_)]);
    } else {
        // A grid with one side too long for bit sets can still have short lines, whose bits are
        // gathered from the grid.
        const std::uint8_t* cells = work.Grid.Cells.data();
        for (int i = 0, at = info.Start; i < info.Length; ++i, at += info.Step) {
            if (cells[at] == LineCell::Filled) filled |= LineBits<W>::Bit(i);
            if (cells[at] == LineCell::Empty) empty |= LineBits<W>::Bit(i);
        }
    }
    // Remembered now, because filled and empty hold the solved line further down and the
    // difference is what was learned.
    const LineBits<W> known = filled | empty;
    // The key is the clue number with the known cells, so equal clues in different places reuse
    // one answer.
    const std::size_t slot = cache_.Slot(info.Clue, filled, empty);
    switch (cache_.Find(slot, info.Clue, filled, empty)) {
        case LineCache::Answer::Inconsistent:
            ++cachedLineSolves_;
            return false;
        case LineCache::Answer::Consistent:
            ++cachedLineSolves_;
            break;
        case LineCache::Answer::Missing: {
            // Solved in copies, since Store needs the cells from before as the key and the solved
            // ones as the answer. Lines without a placement are stored as well.
            LineBits<W> solvedFilled = filled;
            LineBits<W> solvedEmpty = empty;
            const bool consistent =
                LineSolver::SolveBits(Runs(line), info.Length, solvedFilled, solvedEmpty);
            cache_.Store(slot, info.Clue, filled, empty, consistent, solvedFilled, solvedEmpty);
            if (!consistent) return false;
            filled = solvedFilled;
            empty = solvedEmpty;
        }
    }
    ((filled | empty) & ~known).ForEach([&](int i) {
        Learn(work, info.Start + i * info.Step, filled.Test(i) ? LineCell::Filled : LineCell::Empty,
              line);
    });
    return true;
}

// Picks the solver for the line: bit sets when Words is above 0, otherwise the tables. The count
// includes lines that the cache answers.
bool Propagation::SolveLine(Work& work, int line) {
    const LineInfo& info = lines_[static_cast<std::size_t>(line)];
    ++lineSolves_;
    if (info.Words > 0) {
        // Turns the word count known at run time into the template argument of SolveLineOnBits.
        return WithWords(info.Words, [&](auto words) {
            return SolveLineOnBits<decltype(words)::value>(work, line, info);
        });
    }
    const std::uint8_t* cells = work.Grid.Cells.data();
    // The solver wants the cells side by side, while those of a column lie width_ apart in the
    // grid.
    for (int i = 0; i < info.Length; ++i)
        line_[static_cast<std::size_t>(i)] = cells[info.Start + i * info.Step];
    const std::span<std::uint8_t> view(line_.data(), static_cast<std::size_t>(info.Length));
    if (!solver_.Solve(Runs(line), view)) return false;
    for (int i = 0; i < info.Length; ++i) {
        const std::uint8_t value = view[static_cast<std::size_t>(i)];
        const int at = info.Start + i * info.Step;
        if (cells[at] != value) Learn(work, at, value, line);
    }
    return true;
}

// Works in passes: the lines queued during one pass form the next. True leaves an empty queue and
// every queued line at its fixpoint. On false the cells learned so far stay in the grid and on the
// trail, for the caller to undo.
bool Propagation::Run(Work& work, int* passes) {
    while (!next_.empty()) {
        std::swap(current_, next_);
        if (passes) ++*passes;
        for (std::size_t k = 0; k < current_.size(); ++k) {
            const int line = current_[k];
            // Cleared before solving, so that a crossing line later in this pass can queue the
            // line again.
            queued_[static_cast<std::size_t>(line)] = 0;
            if (!SolveLine(work, line)) {
                failedLine_ = line;
                current_.erase(current_.begin(),
                               current_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                // Lines left in the queue would otherwise be solved at the next call, after their
                // changes had been undone.
                ClearQueue();
                return false;
            }
        }
        current_.clear();
    }
    return true;
}

bool Propagation::Propagate(Work& work) { return Run(work, nullptr); }

// The starting point for a fresh Work: it solves every line at least once unless a contradiction
// comes first. The trail is forgotten at the end, so a later undo does not reach these cells. When
// the runs of some line cannot fit, it returns before touching the grid and failedLine_ keeps its
// old value.
bool Propagation::PropagateAll(Work& work, int& passes) {
    if (unplaceable_) return false;
    for (int line = 0; line < width_ + height_; ++line) Enqueue(line);
    const bool consistent = Run(work, &passes);
    ClearTrail();
    return consistent;
}

// Expects an unknown cell and an empty queue, so that just the consequences of this value are
// followed. They land on the trail behind the cell itself.
bool Propagation::Assign(Work& work, int index, std::uint8_t value) {
    Learn(work, index, value);
    return Run(work, nullptr);
}

namespace {

// Explain on the bit-parallel line solver's W words; `at(i)`: the grid index of the line's cell i.
template <int W>
void ExplainOnBits(std::span<const int> runs, int length, int start, int step,
                   const std::vector<std::uint8_t>& grid, int target, std::uint8_t value,
                   std::vector<int>& cells, const std::vector<int>& levels) {
    using Bits = LineBits<W>;
    // The inverse of start + i * step, from grid index to the cell's place in the line.
    auto bitOf = [&](int cell) { return Bits::Bit((cell - start) / step); };
    // The known cells give "target is value" when no placement has the other value there.
    auto implies = [&](Bits filled, Bits empty) {
        // Puts the opposite value at the target and asks whether a placement remains. A negative
        // target asks instead whether the known cells alone contradict the runs.
        if (target >= 0) (value == LineCell::Filled ? empty : filled) |= bitOf(target);
        return !LineSolver::PlaceableBits(runs, length, filled, empty);
    };
    Bits filled = Bits::Zero();
    Bits empty = Bits::Zero();
    for (int i = 0, cell = start; i < length; ++i, cell += step) {
        const std::uint8_t known = grid[static_cast<std::size_t>(cell)];
        // Cells of level 0 go into every test and are not listed in the explanation. Other known
        // cells count only if they are among the candidates.
        if (known == LineCell::Unknown || levels[static_cast<std::size_t>(cell)] != 0) continue;
        (known == LineCell::Filled ? filled : empty) |= Bits::Bit(i);
    }
    Bits known[2] = {Bits::Zero(), Bits::Zero()};  // the candidates: filled, empty
    for (int cell : cells) {
        known[grid[static_cast<std::size_t>(cell)] == LineCell::Filled ? 0 : 1] |= bitOf(cell);
    }
    // A deduction about one cell mostly rests on the cells near it: look for the narrowest
    // window around it whose cells give it, and explain from those alone.
    Bits window = ~Bits::Zero();
    if (target >= 0) {
        const int t = (target - start) / step;
        // The reach doubles, so few windows are tried: for cell 10 of a line of 20 they are 8 to
        // 12, 6 to 14, 2 to 18 and then the whole line. If none suffices, all candidates stay.
        for (int reach = 2; reach < length; reach *= 2) {
            const int low = std::max(0, t - reach);
            const int high = std::min(length - 1, t + reach);
            const Bits near = Bits::Low(high + 1) & ~Bits::Low(low);
            if (implies(filled | (known[0] & near), empty | (known[1] & near))) {
                window = near;
                break;
            }
        }
    }
    filled |= known[0] & window;
    empty |= known[1] & window;
    // Cells outside the window are not needed, so they go before the costlier test of one cell at
    // a time.
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&](int cell) { return !(bitOf(cell) & window).Any(); }),
                cells.end());
    // Drops each cell without which the rest still give the deduction. Taking cells away can only
    // allow more placements, so a cell found necessary stays necessary. The result has no spare
    // cell, but it depends on the order and need not be the smallest.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const Bits other = ~bitOf(cells[k]);
        if (implies(filled & other, empty & other)) {
            filled &= other;
            empty &= other;
        } else {
            cells[kept++] = cells[k];
        }
    }
    cells.resize(kept);
}

}  // namespace

// Shrinks `cells`, known cells of the line that together give the target its value or, with a
// negative target, rule out every placement.
void Propagation::Explain(const Work& work, int line, int target, std::uint8_t value,
                          std::vector<int>& cells, const std::vector<int>& levels) const {
    const LineInfo& info = lines_[static_cast<std::size_t>(line)];
    const std::span<const int> runs = Runs(line);
    const std::vector<std::uint8_t>& grid = work.Grid.Cells;
    const int n = info.Length;
    // Lines too long for bit sets keep all their cells, a longer explanation but still a valid
    // one.
    if (info.Words == 0) return;
    WithWords(info.Words, [&](auto words) {
        ExplainOnBits<decltype(words)::value>(runs, n, info.Start, info.Step, grid, target, value,
                                              cells, levels);
    });
}

// Takes back the cells learned after the trail had `size` entries, so a caller can note the size
// before a step and return to it. The queue is not touched.
void Propagation::UndoTo(Work& work, std::size_t size) {
    for (std::size_t k = size; k < trail_.size(); ++k) Set(work, trail_[k], LineCell::Unknown);
    trail_.resize(size);
    trailLines_.resize(size);
}

}  // namespace nonogram
