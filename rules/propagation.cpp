#include "rules/propagation.h"

#include <algorithm>
#include <bit>
#include <span>
#include <stdexcept>

namespace nonogram {
namespace {

// The longest line whose state fits one 64-bit word each, as this line logic keeps it.
constexpr int kOneWord = 63;

LineClue Normalized(const LineClue& clue) {
    LineClue runs;
    for (int run : clue) {
        if (run != 0) runs.push_back(run);
    }
    return runs;
}

// The rows' runs, then the columns', without zeros.
std::vector<LineClue> SolverLines(const Clues& clues) {
    if (clues.Width < 1 || clues.Height < 1 ||
        clues.Columns.size() != static_cast<std::size_t>(clues.Width) ||
        clues.Rows.size() != static_cast<std::size_t>(clues.Height)) {
        throw std::invalid_argument("the clues do not match the grid size");
    }
    std::vector<LineClue> lines;
    for (const LineClue& row : clues.Rows) lines.push_back(Normalized(row));
    for (const LineClue& column : clues.Columns) lines.push_back(Normalized(column));
    return lines;
}

}  // namespace

Propagation::Propagation(const Clues& clues)
    : Propagation(clues.Width, clues.Height, SolverLines(clues)) {}

Propagation::Propagation(int width, int height, std::vector<LineClue> runs)
    : width_(width), height_(height), runs_(std::move(runs)) {
    for (std::size_t line = 0; line < runs_.size(); ++line) {
        const int length = line < static_cast<std::size_t>(height_) ? width_ : height_;
        // Whether the runs fit at all: no negative run, and the runs with one cell between each
        // two fit (summed wide, since a clue may hold any 32-bit number).
        long long needed = runs_[line].empty() ? 0 : static_cast<long long>(runs_[line].size()) - 1;
        for (int run : runs_[line]) {
            if (run < 0) unplaceable_ = true;
            needed += run;
        }
        if (needed > length) unplaceable_ = true;
    }
    const int lines = width_ + height_;
    masked_ = width_ <= kOneWord && height_ <= kOneWord;
    line_.resize(static_cast<std::size_t>(std::max(width_, height_)));
    current_.reserve(static_cast<std::size_t>(lines));
    next_.reserve(static_cast<std::size_t>(lines));
    queued_.assign(static_cast<std::size_t>(lines), 0);
    cache_.resize(static_cast<std::size_t>(lines) * kCachedPerLine);
}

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

void Propagation::Set(Work& work, int index, std::uint8_t value) const {
    work.Grid.Cells[static_cast<std::size_t>(index)] = value;
    if (!masked_) return;
    const int row = index / width_;
    const int column = index % width_;
    const std::uint64_t rowBit = std::uint64_t{1} << column;
    const std::uint64_t columnBit = std::uint64_t{1} << row;
    const auto rowAt = static_cast<std::size_t>(row);
    const auto columnAt = static_cast<std::size_t>(height_ + column);
    if (value == LineCell::Unknown) {
        for (std::vector<std::uint64_t>* masks : {&work.Filled, &work.Empty}) {
            (*masks)[rowAt] &= ~rowBit;
            (*masks)[columnAt] &= ~columnBit;
        }
        return;
    }
    std::vector<std::uint64_t>& masks = value == LineCell::Filled ? work.Filled : work.Empty;
    masks[rowAt] |= rowBit;
    masks[columnAt] |= columnBit;
}

Work Propagation::WorkOf(const Grid& grid) const {
    Work work{Grid(width_, height_), {}, {}};
    const auto lines = static_cast<std::size_t>(width_ + height_);
    work.Filled.assign(lines, 0);
    work.Empty.assign(lines, 0);
    for (int index = 0; index < width_ * height_; ++index) {
        const std::uint8_t value = grid.Cells[static_cast<std::size_t>(index)];
        if (value != LineCell::Unknown) Set(work, index, value);
    }
    return work;
}

void Propagation::Learn(Work& work, int index, std::uint8_t value, int line) {
    Set(work, index, value);
    trail_.push_back(index);
    trailLines_.push_back(line);
    // The line that found the cell is at its fixpoint already: the line solver is exact.
    const int row = index / width_;
    const int column = height_ + index % width_;
    if (row != line) Enqueue(row);
    if (column != line) Enqueue(column);
}

bool Propagation::SolveLine(Work& work, int line) {
    const bool isRow = line < height_;
    const int length = isRow ? width_ : height_;
    const int start = isRow ? line * width_ : line - height_;
    const int step = isRow ? 1 : width_;
    const LineClue& runs = runs_[static_cast<std::size_t>(line)];
    const std::uint8_t* cells = work.Grid.Cells.data();
    ++lineSolves_;
    if (length <= kOneWord && LineSolver::FitsMask(length, runs.size())) {
        std::uint64_t filled = 0;
        std::uint64_t empty = 0;
        if (masked_) {
            filled = work.Filled[static_cast<std::size_t>(line)];
            empty = work.Empty[static_cast<std::size_t>(line)];
        } else {
            for (int i = 0, at = start; i < length; ++i, at += step) {
                filled |= std::uint64_t{cells[at] == LineCell::Filled} << i;
                empty |= std::uint64_t{cells[at] == LineCell::Empty} << i;
            }
        }
        const std::uint64_t known = filled | empty;
        if (!SolveMasksCached(line, length, filled, empty)) return false;
        for (std::uint64_t learned = (filled | empty) & ~known; learned; learned &= learned - 1) {
            const int i = std::countr_zero(learned);
            Learn(work, start + i * step, (filled >> i & 1) ? LineCell::Filled : LineCell::Empty,
                  line);
        }
        return true;
    }
    for (int i = 0; i < length; ++i) line_[static_cast<std::size_t>(i)] = cells[start + i * step];
    const std::span<std::uint8_t> view(line_.data(), static_cast<std::size_t>(length));
    if (!solver_.Solve(runs, view)) return false;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t value = view[static_cast<std::size_t>(i)];
        if (cells[start + i * step] != value) Learn(work, start + i * step, value, line);
    }
    return true;
}

bool Propagation::SolveMasksCached(int line, int length, std::uint64_t& filled,
                                   std::uint64_t& empty) {
    std::uint64_t hash = (filled * 0x9E3779B97F4A7C15ULL) ^ (empty * 0xC2B2AE3D27D4EB4FULL);
    hash ^= hash >> 29;
    CachedLine& entry =
        cache_[static_cast<std::size_t>(line) * kCachedPerLine + (hash & (kCachedPerLine - 1))];
    if (entry.Filled != filled || entry.Empty != empty) {
        entry.Filled = filled;
        entry.Empty = empty;
        entry.SolvedFilled = filled;
        entry.SolvedEmpty = empty;
        if (!LineSolver::SolveMasks(runs_[static_cast<std::size_t>(line)], length,
                                    entry.SolvedFilled, entry.SolvedEmpty)) {
            entry.SolvedFilled = kInconsistent;
        }
    }
    if (entry.SolvedFilled == kInconsistent) return false;
    filled = entry.SolvedFilled;
    empty = entry.SolvedEmpty;
    return true;
}

bool Propagation::Run(Work& work, int* passes) {
    while (!next_.empty()) {
        std::swap(current_, next_);
        if (passes) ++*passes;
        for (std::size_t k = 0; k < current_.size(); ++k) {
            const int line = current_[k];
            queued_[static_cast<std::size_t>(line)] = 0;
            if (!SolveLine(work, line)) {
                failedLine_ = line;
                current_.erase(current_.begin(),
                               current_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
                ClearQueue();
                return false;
            }
        }
        current_.clear();
    }
    return true;
}

bool Propagation::Propagate(Work& work) { return Run(work, nullptr); }

bool Propagation::PropagateAll(Work& work, int& passes) {
    if (unplaceable_) return false;
    for (int line = 0; line < width_ + height_; ++line) Enqueue(line);
    const bool consistent = Run(work, &passes);
    ClearTrail();
    return consistent;
}

bool Propagation::Assign(Work& work, int index, std::uint8_t value) {
    Learn(work, index, value);
    return Run(work, nullptr);
}

void Propagation::Explain(const Work& work, int line, int target, std::uint8_t value,
                          std::vector<int>& cells, const std::vector<int>& levels) const {
    const bool isRow = line < height_;
    const int length = isRow ? width_ : height_;
    if (length > kOneWord ||
        !LineSolver::FitsMask(length, runs_[static_cast<std::size_t>(line)].size()))
        return;
    const int start = isRow ? line * width_ : line - height_;
    const int step = isRow ? 1 : width_;
    auto bitOf = [&](int cell) { return std::uint64_t{1} << ((cell - start) / step); };
    std::uint64_t filled = 0;
    std::uint64_t empty = 0;
    for (int i = 0, cell = start; i < length; ++i, cell += step) {
        const std::uint8_t known = work.Grid.Cells[static_cast<std::size_t>(cell)];
        if (known == LineCell::Unknown || levels[static_cast<std::size_t>(cell)] != 0) continue;
        (known == LineCell::Filled ? filled : empty) |= std::uint64_t{1} << i;
    }
    std::uint64_t known[2] = {0, 0};  // the candidates: filled, empty
    for (int cell : cells) {
        known[work.Grid.Cells[static_cast<std::size_t>(cell)] == LineCell::Filled ? 0 : 1] |=
            bitOf(cell);
    }
    // A deduction about one cell mostly rests on the cells near it: look for the narrowest
    // window around it whose cells give it, and explain from those alone.
    std::uint64_t window = ~std::uint64_t{0};
    if (target >= 0) {
        const int t = (target - start) / step;
        for (int reach = 2; reach < length; reach *= 2) {
            const int low = std::max(0, t - reach);
            const int high = std::min(length - 1, t + reach);
            const std::uint64_t near =
                ((std::uint64_t{2} << high) - 1) & ~((std::uint64_t{1} << low) - 1);
            if (Implies(line, length, filled | (known[0] & near), empty | (known[1] & near), target,
                        value)) {
                window = near;
                break;
            }
        }
    }
    filled |= known[0] & window;
    empty |= known[1] & window;
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&](int cell) { return (bitOf(cell) & window) == 0; }),
                cells.end());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::uint64_t bit = bitOf(cells[k]);
        if (Implies(line, length, filled & ~bit, empty & ~bit, target, value)) {
            filled &= ~bit;
            empty &= ~bit;
        } else {
            cells[kept++] = cells[k];
        }
    }
    cells.resize(kept);
}

bool Propagation::Implies(int line, int length, std::uint64_t filled, std::uint64_t empty,
                          int target, std::uint8_t value) const {
    // The known cells give "target is value" when no placement has the other value there.
    if (target >= 0) {
        const bool isRow = line < height_;
        const std::uint64_t bit = std::uint64_t{1}
                                  << (isRow ? target - line * width_ : target / width_);
        (value == LineCell::Filled ? empty : filled) |= bit;
    }
    return !LineSolver::Placeable(runs_[static_cast<std::size_t>(line)], length, filled, empty);
}

void Propagation::UndoTo(Work& work, std::size_t size) {
    for (std::size_t k = size; k < trail_.size(); ++k) Set(work, trail_[k], LineCell::Unknown);
    trail_.resize(size);
    trailLines_.resize(size);
}

}  // namespace nonogram
