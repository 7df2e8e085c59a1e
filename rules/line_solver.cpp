#include "rules/line_solver.h"

namespace nonogram {

void LineSolver::Prepare(std::span<const int> runs, std::span<const std::uint8_t> cells) {
    runs_ = runs;
    cells_ = cells;
    length_ = static_cast<int>(cells.size());
    count_ = static_cast<int>(runs.size());
    const auto table = static_cast<std::size_t>((count_ + 1) * (length_ + 1));
    if (forward_.size() < table) {
        forward_.resize(table);
        backward_.resize(table);
    }
    const auto points = static_cast<std::size_t>(length_ + 1);
    if (emptyBefore_.size() < points) {
        emptyBefore_.resize(points);
        filledBefore_.resize(points);
        fillCover_.resize(points);
    }
    emptyBefore_[0] = 0;
    filledBefore_[0] = 0;
    for (int i = 0; i < length_; ++i) {
        emptyBefore_[i + 1] = emptyBefore_[i] + (cells[i] == lcEmpty);
        filledBefore_[i + 1] = filledBefore_[i] + (cells[i] == lcFilled);
    }
}

bool LineSolver::PrefixAllowsStart(int j, int s) const {
    if (j == 0) return NoFilled(0, s);
    return s >= 1 && cells_[s - 1] != lcFilled && Forward(j, s - 1);
}

bool LineSolver::SuffixAllowsEnd(int j, int e) const {
    if (j == count_ - 1) return NoFilled(e, length_);
    return e < length_ && cells_[e] != lcFilled && Backward(j + 1, e + 1);
}

bool LineSolver::CanPlace(int j, int s) const {
    const int e = s + runs_[j];
    return e <= length_ && NoEmpty(s, e) && PrefixAllowsStart(j, s) && SuffixAllowsEnd(j, e);
}

bool LineSolver::Solve(std::span<const int> runs, std::span<std::uint8_t> cells) {
    Prepare(runs, cells);
    const int n = length_;
    const int k = count_;

    for (int i = 0; i <= n; ++i) Forward(0, i) = NoFilled(0, i);
    for (int j = 1; j <= k; ++j) {
        const int r = runs[j - 1];
        Forward(j, 0) = 0;
        for (int i = 1; i <= n; ++i) {
            const bool gap = cells[i - 1] != lcFilled && Forward(j, i - 1);
            Forward(j, i) = gap || (i >= r && NoEmpty(i - r, i) && PrefixAllowsStart(j - 1, i - r));
        }
    }
    if (!Forward(k, n)) return false;

    for (int i = 0; i <= n; ++i) Backward(k, i) = NoFilled(i, n);
    for (int j = k - 1; j >= 0; --j) {
        const int r = runs[j];
        Backward(j, n) = 0;
        for (int i = n - 1; i >= 0; --i) {
            const bool gap = cells[i] != lcFilled && Backward(j, i + 1);
            Backward(j, i) = gap || (i + r <= n && NoEmpty(i, i + r) && SuffixAllowsEnd(j, i + r));
        }
    }

    for (int i = 0; i <= n; ++i) fillCover_[i] = 0;
    for (int j = 0; j < k; ++j) {
        for (int s = 0; s + runs[j] <= n; ++s) {
            if (!CanPlace(j, s)) continue;
            ++fillCover_[s];
            --fillCover_[s + runs[j]];
        }
    }

    int cover = 0;
    for (int i = 0; i < n; ++i) {
        cover += fillCover_[i];
        if (cells[i] != lcUnknown) continue;
        bool canEmpty = false;
        for (int j = 0; j <= k && !canEmpty; ++j) canEmpty = Forward(j, i) && Backward(j, i + 1);
        const bool canFill = cover > 0;
        if (canFill != canEmpty) cells[i] = canFill ? lcFilled : lcEmpty;
    }
    return true;
}

}  // namespace nonogram
