#include "rules/solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <deque>
#include <stdexcept>

namespace nonogram {

bool Grid::Complete() const {
    return std::find(cells.begin(), cells.end(), lcUnknown) == cells.end();
}

namespace {

LineClue RunsOf(const Grid& grid, int start, int step, int count) {
    LineClue runs;
    int run = 0;
    for (int i = 0; i < count; ++i) {
        if (grid.cells[static_cast<std::size_t>(start + i * step)] == lcFilled) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0) runs.push_back(run);
    return runs;
}

LineClue Normalized(const LineClue& clue) {
    LineClue runs;
    for (int run : clue) {
        if (run != 0) runs.push_back(run);
    }
    return runs;
}

// Whether the runs can be placed in a line of `length` cells at all: no negative run, and the
// runs with one cell between each two fit (summed wide, since a clue may hold any 32-bit number).
bool Placeable(const LineClue& runs, int length) {
    long long needed = runs.empty() ? 0 : static_cast<long long>(runs.size()) - 1;
    for (int run : runs) {
        if (run < 0) return false;
        needed += run;
    }
    return needed <= length;
}

using Clock = std::chrono::steady_clock;

// A grid under search with the known cells of each line as bit masks beside it (bit i: cell i of
// the line in reading order), kept in step with the cells so that the line solver reads a line
// without gathering it. Lines 0..height-1 are the rows, the following width lines the columns.
// The masks are kept only while every line fits a mask (see Engine::masked_).
struct Work {
    Grid grid;
    std::vector<std::uint64_t> filled;
    std::vector<std::uint64_t> empty;
};

// The solving machinery for one puzzle. Lines 0..height-1 are the rows, the following width
// lines the columns.
class Engine {
public:
    Engine(const Clues& clues, const SolveOptions& options);

    // The work state of a grid, its line masks filled in.
    Work WorkOf(const Grid& grid) const;
    // Line logic from every line; counts its rounds in stats.passes.
    bool PropagateAll(Work& work);
    // Line logic after cell `index` was set.
    bool PropagateFrom(Work& work, int index);
    // Probes every unknown cell both ways, in one sweep or in sweeps until one teaches nothing,
    // and keeps what it learns. False on a contradiction.
    bool Probe(Work& work, bool toFixpoint);
    // Sets one cell and propagates, recording every change in the trail.
    bool Trial(Work& work, int index, std::uint8_t value);
    // Takes back every cell of the trail.
    void Undo(Work& work);
    // Backtracking search below `work`, collecting up to two solutions.
    void Search(const Work& work, std::size_t depth);

    // Searches below the probed root in runs of growing node budgets, each run breaking ties in
    // the choice of cell differently, until a run finishes within its budget (and so has seen
    // the whole tree), two solutions are known or the time is up.
    void SearchWithRestarts(const Work& root);

    bool Stopped() const { return timedOut_ || abandoned_ || solutions_.size() >= 2; }
    bool TimedOut() const { return timedOut_; }
    const std::vector<Grid>& Solutions() const { return solutions_; }
    SolveStats& Stats() { return stats_; }

private:
    // Sets an unknown cell to lcFilled or lcEmpty, or a known one back to lcUnknown.
    void Set(Work& work, int index, std::uint8_t value) const;
    bool Propagate(Work& work, bool countPasses);
    bool SolveLine(Work& work, int line);
    // The bit-parallel line solver behind a cache of recent results: probing meets the same
    // line states again and again.
    bool SolveMasksCached(int line, const LineClue& runs, int length, std::uint64_t& filled, std::uint64_t& empty);
    void Enqueue(int line);
    void ClearQueue();
    void Record(const Grid& solution);
    int ChooseCell(const Grid& grid);
    // 0..7 from a xorshift generator while restarts ask for noise, else 0.
    long long Noise();
    bool CheckClock();

    int width_;
    int height_;
    std::vector<LineClue> runs_;
    SolveOptions options_;
    Clock::time_point deadline_;
    LineSolver solver_;
    std::vector<std::uint8_t> line_;
    std::vector<int> current_;
    std::vector<int> next_;
    std::vector<std::uint8_t> queued_;
    bool masked_ = false;  // every line fits a mask: Work keeps the line masks
    std::deque<Work> pool_;  // one grid per search level; a deque keeps references valid as it grows
    std::vector<int> rowUnknown_;
    std::vector<int> columnUnknown_;
    std::vector<Grid> solutions_;
    SolveStats stats_;
    bool timedOut_ = false;
    bool unplaceable_ = false;  // some line's runs cannot fit its length: no solution
    bool abandoned_ = false;        // the current run used up its node budget
    long long nodeBudget_ = -1;     // nodes a run may still visit; negative: no limit
    std::uint64_t noise_ = 0;       // state of the tie-breaking noise; 0: none
    // The cells that line logic has set since the trail was last cleared, in order; probing
    // undoes its trials by this trail instead of copying grids.
    std::vector<int> trail_;
    std::vector<std::pair<int, std::uint8_t>> fillTrial_;  // the cells the filled trial set
    std::vector<int> emptyTrial_;                         // the cells the empty trial set
    std::vector<std::uint8_t> emptyTrialValue_;           // per cell: what the empty trial set
    int bestBranch_ = -1;    // the cell whose two trials taught most in the last probing sweep

    // One solved line state. The line's own slice of the cache says which line it belongs to;
    // a slot never filled holds a state no line can be in (a cell both filled and empty).
    struct CachedLine {
        std::uint64_t filled = ~std::uint64_t{0};
        std::uint64_t empty = ~std::uint64_t{0};
        std::uint64_t solvedFilled = 0;  // the top bit: the line is inconsistent
        std::uint64_t solvedEmpty = 0;
    };
    static constexpr std::uint64_t kInconsistent = std::uint64_t{1} << 63;
    static constexpr std::size_t kCachedPerLine = 512;  // a power of two
    std::vector<CachedLine> cache_;  // per line a direct-mapped slice of kCachedPerLine states
};

Engine::Engine(const Clues& clues, const SolveOptions& options)
    : width_(clues.width), height_(clues.height), options_(options) {
    if (width_ < 1 || height_ < 1 || clues.columns.size() != static_cast<std::size_t>(width_) ||
        clues.rows.size() != static_cast<std::size_t>(height_)) {
        throw std::invalid_argument("the clues do not match the grid size");
    }
    for (const LineClue& row : clues.rows) runs_.push_back(Normalized(row));
    for (const LineClue& column : clues.columns) runs_.push_back(Normalized(column));
    for (std::size_t line = 0; line < runs_.size(); ++line) {
        const int length = line < static_cast<std::size_t>(height_) ? width_ : height_;
        if (!Placeable(runs_[line], length)) unplaceable_ = true;
    }
    if (options.timeLimitSeconds) {
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(*options.timeLimitSeconds));
    }
    const int lines = width_ + height_;
    masked_ = width_ <= LineSolver::kMaxMaskLength && height_ <= LineSolver::kMaxMaskLength;
    line_.resize(static_cast<std::size_t>(std::max(width_, height_)));
    current_.reserve(static_cast<std::size_t>(lines));
    next_.reserve(static_cast<std::size_t>(lines));
    queued_.assign(static_cast<std::size_t>(lines), 0);
    cache_.resize(static_cast<std::size_t>(lines) * kCachedPerLine);
    rowUnknown_.resize(static_cast<std::size_t>(height_));
    emptyTrialValue_.assign(static_cast<std::size_t>(width_ * height_), lcUnknown);
    columnUnknown_.resize(static_cast<std::size_t>(width_));
}

void Engine::Enqueue(int line) {
    if (queued_[static_cast<std::size_t>(line)]) return;
    queued_[static_cast<std::size_t>(line)] = 1;
    next_.push_back(line);
}

void Engine::ClearQueue() {
    for (int line : current_) queued_[static_cast<std::size_t>(line)] = 0;
    for (int line : next_) queued_[static_cast<std::size_t>(line)] = 0;
    current_.clear();
    next_.clear();
}

void Engine::Set(Work& work, int index, std::uint8_t value) const {
    work.grid.cells[static_cast<std::size_t>(index)] = value;
    if (!masked_) return;
    const int row = index / width_;
    const int column = index % width_;
    const std::uint64_t rowBit = std::uint64_t{1} << column;
    const std::uint64_t columnBit = std::uint64_t{1} << row;
    const auto rowAt = static_cast<std::size_t>(row);
    const auto columnAt = static_cast<std::size_t>(height_ + column);
    if (value == lcUnknown) {
        for (std::vector<std::uint64_t>* masks : {&work.filled, &work.empty}) {
            (*masks)[rowAt] &= ~rowBit;
            (*masks)[columnAt] &= ~columnBit;
        }
        return;
    }
    std::vector<std::uint64_t>& masks = value == lcFilled ? work.filled : work.empty;
    masks[rowAt] |= rowBit;
    masks[columnAt] |= columnBit;
}

Work Engine::WorkOf(const Grid& grid) const {
    Work work{Grid(width_, height_), {}, {}};
    const auto lines = static_cast<std::size_t>(width_ + height_);
    work.filled.assign(lines, 0);
    work.empty.assign(lines, 0);
    for (int index = 0; index < width_ * height_; ++index) {
        const std::uint8_t value = grid.cells[static_cast<std::size_t>(index)];
        if (value != lcUnknown) Set(work, index, value);
    }
    return work;
}

bool Engine::SolveLine(Work& work, int line) {
    const bool isRow = line < height_;
    const int length = isRow ? width_ : height_;
    const int start = isRow ? line * width_ : line - height_;
    const int step = isRow ? 1 : width_;
    const LineClue& runs = runs_[static_cast<std::size_t>(line)];
    std::uint8_t* cells = work.grid.cells.data();
    ++stats_.lineSolves;
    if (length <= LineSolver::kMaxMaskLength && 2 * runs.size() <= static_cast<std::size_t>(length) + 1) {
        std::uint64_t filled = 0;
        std::uint64_t empty = 0;
        if (masked_) {
            filled = work.filled[static_cast<std::size_t>(line)];
            empty = work.empty[static_cast<std::size_t>(line)];
        } else {
            for (int i = 0, at = start; i < length; ++i, at += step) {
                filled |= std::uint64_t{cells[at] == lcFilled} << i;
                empty |= std::uint64_t{cells[at] == lcEmpty} << i;
            }
        }
        const std::uint64_t known = filled | empty;
        if (!SolveMasksCached(line, runs, length, filled, empty)) return false;
        for (std::uint64_t learned = (filled | empty) & ~known; learned; learned &= learned - 1) {
            const int i = std::countr_zero(learned);
            Set(work, start + i * step, (filled >> i & 1) ? lcFilled : lcEmpty);
            Enqueue(isRow ? height_ + i : i);
            trail_.push_back(start + i * step);
        }
        return true;
    }
    for (int i = 0; i < length; ++i) line_[static_cast<std::size_t>(i)] = cells[start + i * step];
    const std::span<std::uint8_t> view(line_.data(), static_cast<std::size_t>(length));
    if (!solver_.Solve(runs, view)) return false;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t value = view[static_cast<std::size_t>(i)];
        if (cells[start + i * step] == value) continue;
        Set(work, start + i * step, value);
        Enqueue(isRow ? height_ + i : i);
        trail_.push_back(start + i * step);
    }
    return true;
}

bool Engine::SolveMasksCached(int line, const LineClue& runs, int length, std::uint64_t& filled, std::uint64_t& empty) {
    std::uint64_t hash = (filled * 0x9E3779B97F4A7C15ULL) ^ (empty * 0xC2B2AE3D27D4EB4FULL);
    hash ^= hash >> 29;
    CachedLine& entry = cache_[static_cast<std::size_t>(line) * kCachedPerLine + (hash & (kCachedPerLine - 1))];
    if (entry.filled != filled || entry.empty != empty) {
        entry.filled = filled;
        entry.empty = empty;
        entry.solvedFilled = filled;
        entry.solvedEmpty = empty;
        if (!LineSolver::SolveMasks(runs, length, entry.solvedFilled, entry.solvedEmpty)) entry.solvedFilled = kInconsistent;
    }
    if (entry.solvedFilled == kInconsistent) return false;
    filled = entry.solvedFilled;
    empty = entry.solvedEmpty;
    return true;
}

bool Engine::Propagate(Work& work, bool countPasses) {
    while (!next_.empty()) {
        std::swap(current_, next_);
        if (countPasses) ++stats_.passes;
        for (std::size_t k = 0; k < current_.size(); ++k) {
            const int line = current_[k];
            queued_[static_cast<std::size_t>(line)] = 0;
            if (!SolveLine(work, line)) {
                current_.erase(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                ClearQueue();
                return false;
            }
        }
        current_.clear();
    }
    return true;
}

bool Engine::PropagateAll(Work& work) {
    if (unplaceable_) return false;
    for (int line = 0; line < width_ + height_; ++line) Enqueue(line);
    const bool consistent = Propagate(work, true);
    trail_.clear();
    return consistent;
}

bool Engine::PropagateFrom(Work& work, int index) {
    Enqueue(index / width_);
    Enqueue(height_ + index % width_);
    return Propagate(work, false);
}

bool Engine::CheckClock() {
    if (options_.timeLimitSeconds && Clock::now() >= deadline_) timedOut_ = true;
    return timedOut_;
}

void Engine::Record(const Grid& solution) {
    if (std::find(solutions_.begin(), solutions_.end(), solution) == solutions_.end()) {
        solutions_.push_back(solution);
    }
}

bool Engine::Trial(Work& work, int index, std::uint8_t value) {
    trail_.clear();
    Set(work, index, value);
    trail_.push_back(index);
    return PropagateFrom(work, index);
}

void Engine::Undo(Work& work) {
    for (int cell : trail_) Set(work, cell, lcUnknown);
    trail_.clear();
}

bool Engine::Probe(Work& work, bool toFixpoint) {
    Grid& grid = work.grid;
    long long unknown = std::count(grid.cells.begin(), grid.cells.end(), lcUnknown);
    bool changed = true;
    while (changed && !Stopped()) {
        changed = false;
        bestBranch_ = -1;
        long long bestScore = -1;
        for (int index = 0; index < width_ * height_ && !Stopped(); ++index) {
            if (grid.cells[static_cast<std::size_t>(index)] != lcUnknown) continue;
            if ((stats_.probes & 63) == 0 && CheckClock()) return true;
            stats_.probes += 2;

            const bool fillWorks = Trial(work, index, lcFilled);
            const long long fillTaught = static_cast<long long>(trail_.size());
            if (fillWorks && fillTaught == unknown) Record(grid);
            fillTrial_.clear();
            for (int cell : trail_) fillTrial_.emplace_back(cell, grid.cells[static_cast<std::size_t>(cell)]);
            Undo(work);

            const bool emptyWorks = Trial(work, index, lcEmpty);
            const long long emptyTaught = static_cast<long long>(trail_.size());
            if (emptyWorks && emptyTaught == unknown) Record(grid);
            if (!fillWorks && !emptyWorks) return false;
            if (!fillWorks) {  // keep the empty trial
                unknown -= emptyTaught;
                trail_.clear();
                changed = true;
                continue;
            }
            emptyTrial_.assign(trail_.begin(), trail_.end());
            for (int cell : trail_) emptyTrialValue_[static_cast<std::size_t>(cell)] = grid.cells[static_cast<std::size_t>(cell)];
            Undo(work);
            if (!emptyWorks) {  // take the filled trial back
                for (int cell : emptyTrial_) emptyTrialValue_[static_cast<std::size_t>(cell)] = lcUnknown;
                for (const auto& [cell, value] : fillTrial_) Set(work, cell, value);
                unknown -= fillTaught;
                changed = true;
                continue;
            }
            // Both values are possible: whatever both trials agree on holds either way.
            for (const auto& [cell, value] : fillTrial_) {
                if (emptyTrialValue_[static_cast<std::size_t>(cell)] != value) continue;
                Set(work, cell, value);
                trail_.push_back(cell);
                Enqueue(cell / width_);
                Enqueue(height_ + cell % width_);
            }
            for (int cell : emptyTrial_) emptyTrialValue_[static_cast<std::size_t>(cell)] = lcUnknown;
            if (!trail_.empty()) {
                changed = true;
                if (!Propagate(work, false)) return false;
                unknown -= static_cast<long long>(trail_.size());
                trail_.clear();
            }
            // Branch later where both values teach much: both subtrees then start small.
            const long long score = (fillTaught + 1) * (emptyTaught + 1) * 8 + Noise();
            if (score > bestScore) {
                bestScore = score;
                bestBranch_ = index;
            }
        }
        if (!toFixpoint) break;
    }
    return true;
}

long long Engine::Noise() {
    if (noise_ == 0) return 0;
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 7;
    noise_ ^= noise_ << 17;
    return static_cast<long long>(noise_ & 7);
}

void Engine::SearchWithRestarts(const Work& root) {
    const int rootBranch = bestBranch_;
    Work start = root;
    // Short first runs: most puzzles with several solutions show two of them within a few dozen
    // nodes under some order, while an unlucky order can take thousands.
    for (long long budget = 32, run = 0;; budget *= 2, ++run) {
        abandoned_ = false;
        nodeBudget_ = budget;
        if (run > 0) {
            // A fresh sweep at the root with noise picks the first cell anew.
            noise_ = 0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(run);
            start = root;
            if (options_.probing && !Probe(start, false)) return;
        } else {
            bestBranch_ = rootBranch;
        }
        if (Stopped()) return;
        Search(start, 0);
        if (!abandoned_ || timedOut_ || solutions_.size() >= 2) return;
    }
}

int Engine::ChooseCell(const Grid& grid) {
    std::fill(rowUnknown_.begin(), rowUnknown_.end(), 0);
    std::fill(columnUnknown_.begin(), columnUnknown_.end(), 0);
    for (int r = 0; r < height_; ++r) {
        for (int c = 0; c < width_; ++c) {
            if (grid.At(c, r) != lcUnknown) continue;
            ++rowUnknown_[static_cast<std::size_t>(r)];
            ++columnUnknown_[static_cast<std::size_t>(c)];
        }
    }
    int best = -1;
    int bestScore = 0;
    for (int r = 0; r < height_; ++r) {
        for (int c = 0; c < width_; ++c) {
            if (grid.At(c, r) != lcUnknown) continue;
            const int score = rowUnknown_[static_cast<std::size_t>(r)] + columnUnknown_[static_cast<std::size_t>(c)];
            if (best < 0 || score < bestScore) {
                best = r * width_ + c;
                bestScore = score;
            }
        }
    }
    return best;
}

void Engine::Search(const Work& work, std::size_t depth) {
    const Grid& grid = work.grid;
    const bool probed = bestBranch_ >= 0 && grid.cells[static_cast<std::size_t>(bestBranch_)] == lcUnknown;
    const int index = probed ? bestBranch_ : ChooseCell(grid);
    if (index < 0) {
        Record(grid);
        return;
    }
    ++stats_.nodes;
    if ((stats_.nodes & 63) == 0 && CheckClock()) return;
    if (nodeBudget_ >= 0 && nodeBudget_-- == 0) {
        abandoned_ = true;
        return;
    }
    // One grid per level.
    if (pool_.size() < depth + 1) pool_.resize(depth + 1);
    // The first run tries "filled" first; the restarted runs draw the order at random.
    const bool fillFirst = noise_ == 0 || (Noise() & 1) != 0;
    for (std::uint8_t value : {fillFirst ? lcFilled : lcEmpty, fillFirst ? lcEmpty : lcFilled}) {
        Work& child = pool_[depth];
        child = work;
        Set(child, index, value);
        trail_.clear();
        if (PropagateFrom(child, index) && (!options_.probing || Probe(child, false))) Search(child, depth + 1);
        if (Stopped()) return;
    }
}

}  // namespace

Clues CluesOfGrid(const Grid& grid) {
    Clues clues;
    clues.width = grid.width;
    clues.height = grid.height;
    for (int c = 0; c < grid.width; ++c) clues.columns.push_back(RunsOf(grid, c, grid.width, grid.height));
    for (int r = 0; r < grid.height; ++r) clues.rows.push_back(RunsOf(grid, r * grid.width, 1, grid.width));
    return clues;
}

const char* VerdictText(TVerdict verdict) {
    switch (verdict) {
        case TVerdict::vdLineSolved: return "solved by line logic";
        case TVerdict::vdSearchSolved: return "solved uniquely, needs search";
        case TVerdict::vdMultiple: return "several solutions";
        case TVerdict::vdNoSolution: return "no solution";
        case TVerdict::vdTimedOut: return "timed out";
    }
    return "";
}

std::optional<Grid> SolveByLineLogic(const Clues& clues, SolveStats* stats) {
    Engine engine(clues, {});
    Work work = engine.WorkOf(Grid(clues.width, clues.height));
    const bool consistent = engine.PropagateAll(work);
    if (stats) *stats = engine.Stats();
    if (!consistent) return std::nullopt;
    return work.grid;
}

SolveResult Solve(const Clues& clues, const SolveOptions& options) {
    Engine engine(clues, options);
    SolveResult result;
    Work work = engine.WorkOf(Grid(clues.width, clues.height));
    const bool consistent = engine.PropagateAll(work);
    result.lineLogic = work.grid;
    if (consistent && work.grid.Complete()) {
        result.verdict = TVerdict::vdLineSolved;
        result.solutions.push_back(work.grid);
    } else if (consistent) {
        if (!options.probing || engine.Probe(work, true)) {
            if (!engine.Stopped()) engine.SearchWithRestarts(work);
        }
        result.solutions = engine.Solutions();
        if (result.solutions.size() >= 2) {
            result.verdict = TVerdict::vdMultiple;
            result.solutions.resize(2);
        } else if (engine.TimedOut()) {
            result.verdict = TVerdict::vdTimedOut;
        } else {
            result.verdict = result.solutions.empty() ? TVerdict::vdNoSolution : TVerdict::vdSearchSolved;
        }
    }
    result.stats = engine.Stats();
    return result;
}

}  // namespace nonogram
