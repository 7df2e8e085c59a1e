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

// The solving machinery for one puzzle. Lines 0..height-1 are the rows, the following width
// lines the columns.
class Engine {
public:
    Engine(const Clues& clues, const SolveOptions& options);

    // Line logic from every line; counts its rounds in stats.passes.
    bool PropagateAll(Grid& grid);
    // Line logic after cell `index` was set.
    bool PropagateFrom(Grid& grid, int index);
    // Probes every unknown cell until no probe teaches anything. False on a contradiction.
    bool Probe(Grid& grid, bool toFixpoint);
    // Backtracking search below `grid`, collecting up to two solutions.
    void Search(const Grid& grid, std::size_t depth);

    bool Stopped() const { return timedOut_ || solutions_.size() >= 2; }
    bool TimedOut() const { return timedOut_; }
    const std::vector<Grid>& Solutions() const { return solutions_; }
    SolveStats& Stats() { return stats_; }

private:
    bool Propagate(Grid& grid, bool countPasses);
    bool SolveLine(Grid& grid, int line);
    void Enqueue(int line);
    void ClearQueue();
    void Record(const Grid& solution);
    int ChooseCell(const Grid& grid);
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
    std::deque<Grid> pool_;  // trial grids; a deque keeps references valid while it grows
    std::vector<int> rowUnknown_;
    std::vector<int> columnUnknown_;
    std::vector<Grid> solutions_;
    SolveStats stats_;
    bool timedOut_ = false;
    bool unplaceable_ = false;  // some line's runs cannot fit its length: no solution
    long long learned_ = 0;  // cells that line logic has set, in total
    int bestBranch_ = -1;    // the cell whose two trials taught most in the last probing sweep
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
    line_.resize(static_cast<std::size_t>(std::max(width_, height_)));
    current_.reserve(static_cast<std::size_t>(lines));
    next_.reserve(static_cast<std::size_t>(lines));
    queued_.assign(static_cast<std::size_t>(lines), 0);
    rowUnknown_.resize(static_cast<std::size_t>(height_));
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

bool Engine::SolveLine(Grid& grid, int line) {
    const bool isRow = line < height_;
    const int length = isRow ? width_ : height_;
    const int start = isRow ? line * width_ : line - height_;
    const int step = isRow ? 1 : width_;
    const LineClue& runs = runs_[static_cast<std::size_t>(line)];
    std::uint8_t* cells = grid.cells.data();
    ++stats_.lineSolves;
    if (length <= LineSolver::kMaxMaskLength && 2 * runs.size() <= static_cast<std::size_t>(length) + 1) {
        std::uint64_t filled = 0;
        std::uint64_t empty = 0;
        for (int i = 0, at = start; i < length; ++i, at += step) {
            filled |= std::uint64_t{cells[at] == lcFilled} << i;
            empty |= std::uint64_t{cells[at] == lcEmpty} << i;
        }
        const std::uint64_t known = filled | empty;
        if (!LineSolver::SolveMasks(runs, length, filled, empty)) return false;
        for (std::uint64_t learned = (filled | empty) & ~known; learned; learned &= learned - 1) {
            const int i = std::countr_zero(learned);
            cells[start + i * step] = (filled >> i & 1) ? lcFilled : lcEmpty;
            Enqueue(isRow ? height_ + i : i);
            ++learned_;
        }
        return true;
    }
    for (int i = 0; i < length; ++i) line_[static_cast<std::size_t>(i)] = cells[start + i * step];
    const std::span<std::uint8_t> view(line_.data(), static_cast<std::size_t>(length));
    if (!solver_.Solve(runs, view)) return false;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t value = view[static_cast<std::size_t>(i)];
        if (cells[start + i * step] == value) continue;
        cells[start + i * step] = value;
        Enqueue(isRow ? height_ + i : i);
        ++learned_;
    }
    return true;
}

bool Engine::Propagate(Grid& grid, bool countPasses) {
    while (!next_.empty()) {
        std::swap(current_, next_);
        if (countPasses) ++stats_.passes;
        for (std::size_t k = 0; k < current_.size(); ++k) {
            const int line = current_[k];
            queued_[static_cast<std::size_t>(line)] = 0;
            if (!SolveLine(grid, line)) {
                current_.erase(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                ClearQueue();
                return false;
            }
        }
        current_.clear();
    }
    return true;
}

bool Engine::PropagateAll(Grid& grid) {
    if (unplaceable_) return false;
    for (int line = 0; line < width_ + height_; ++line) Enqueue(line);
    return Propagate(grid, true);
}

bool Engine::PropagateFrom(Grid& grid, int index) {
    Enqueue(index / width_);
    Enqueue(height_ + index % width_);
    return Propagate(grid, false);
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

bool Engine::Probe(Grid& grid, bool toFixpoint) {
    if (pool_.size() < 2) pool_.resize(2);
    Grid& filled = pool_[0];
    Grid& empty = pool_[1];
    bool changed = true;
    while (changed && !Stopped()) {
        changed = false;
        bestBranch_ = -1;
        long long bestScore = -1;
        for (int index = 0; index < width_ * height_ && !Stopped(); ++index) {
            if (grid.cells[static_cast<std::size_t>(index)] != lcUnknown) continue;
            if ((stats_.probes & 63) == 0 && CheckClock()) return true;
            stats_.probes += 2;
            filled = grid;
            filled.cells[static_cast<std::size_t>(index)] = lcFilled;
            long long before = learned_;
            const bool fillWorks = PropagateFrom(filled, index);
            const long long fillTaught = learned_ - before;
            empty = grid;
            empty.cells[static_cast<std::size_t>(index)] = lcEmpty;
            before = learned_;
            const bool emptyWorks = PropagateFrom(empty, index);
            const long long emptyTaught = learned_ - before;
            if (!fillWorks && !emptyWorks) return false;
            if (fillWorks && filled.Complete()) Record(filled);
            if (emptyWorks && empty.Complete()) Record(empty);
            if (fillWorks != emptyWorks) {
                grid = fillWorks ? filled : empty;
                changed = true;
                continue;
            }
            // Both values are possible: whatever both trials agree on holds either way.
            for (std::size_t i = 0; i < grid.cells.size(); ++i) {
                if (grid.cells[i] == lcUnknown && filled.cells[i] != lcUnknown &&
                    filled.cells[i] == empty.cells[i]) {
                    grid.cells[i] = filled.cells[i];
                    Enqueue(static_cast<int>(i) / width_);
                    Enqueue(height_ + static_cast<int>(i) % width_);
                    changed = true;
                }
            }
            if (!Propagate(grid, false)) return false;
            // Branch later where both values teach much: both subtrees then start small.
            const long long score = (fillTaught + 1) * (emptyTaught + 1);
            if (score > bestScore) {
                bestScore = score;
                bestBranch_ = index;
            }
        }
        if (!toFixpoint) break;
    }
    return true;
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

void Engine::Search(const Grid& grid, std::size_t depth) {
    const bool probed = bestBranch_ >= 0 && grid.cells[static_cast<std::size_t>(bestBranch_)] == lcUnknown;
    const int index = probed ? bestBranch_ : ChooseCell(grid);
    if (index < 0) {
        Record(grid);
        return;
    }
    ++stats_.nodes;
    if ((stats_.nodes & 63) == 0 && CheckClock()) return;
    // One grid per level after the two probing trials.
    if (pool_.size() < depth + 3) pool_.resize(depth + 3);
    for (std::uint8_t value : {lcFilled, lcEmpty}) {
        Grid& child = pool_[depth + 2];
        child = grid;
        child.cells[static_cast<std::size_t>(index)] = value;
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
    Grid grid(clues.width, clues.height);
    const bool consistent = engine.PropagateAll(grid);
    if (stats) *stats = engine.Stats();
    if (!consistent) return std::nullopt;
    return grid;
}

SolveResult Solve(const Clues& clues, const SolveOptions& options) {
    Engine engine(clues, options);
    SolveResult result;
    Grid grid(clues.width, clues.height);
    const bool consistent = engine.PropagateAll(grid);
    result.lineLogic = grid;
    if (consistent && grid.Complete()) {
        result.verdict = TVerdict::vdLineSolved;
        result.solutions.push_back(grid);
    } else if (consistent) {
        if (!options.probing || engine.Probe(grid, true)) {
            if (!engine.Stopped()) engine.Search(grid, 0);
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
