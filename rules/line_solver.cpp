#include "rules/line_solver.h"

namespace nonogram {
namespace {

std::uint64_t Reverse(std::uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(x);
}

// Mirrors positions 0..n-1 of a line: bit p goes to bit n-1-p; bits from n on are dropped.
std::uint64_t Mirror(std::uint64_t x, int n) { return Reverse(x) >> (64 - n); }

// The positions reachable from a seed by stepping right over cells of `passable`: p is in the
// result when some seed q <= p has every cell q..p-1 passable. Every seed on a passable cell
// slides right up to the first cell it cannot pass (the subtraction borrows through the free
// cells); `passable` holds no bit from 63 on, so no slide leaves the word.
std::uint64_t Smear(std::uint64_t seeds, std::uint64_t passable) {
    const std::uint64_t sliders = seeds & passable;
    const std::uint64_t stops = ~passable | sliders;
    return seeds | (stops ^ (stops - (sliders << 1)));
}

// The starts s of a run of length r whose cells s..s+r-1 are all in `allowed`.
std::uint64_t RunStarts(std::uint64_t allowed, int r) {
    int covered = 1;
    while (covered * 2 <= r && allowed) {
        allowed &= allowed >> covered;
        covered *= 2;
    }
    return covered < r ? allowed & (allowed >> (r - covered)) : allowed;
}

// One left-to-right pass. gaps[j] (j = 0..k): the positions p such that runs 0..j-1 fit into
// cells [0, p) with every cell after the last run passable as empty. starts[j]: the starts of run
// j that fit after runs 0..j-1.
void ForwardPass(const int* runs, int k, int n, std::uint64_t filled, std::uint64_t empty,
                 std::uint64_t* gaps, std::uint64_t* starts) {
    const std::uint64_t full = (std::uint64_t{1} << n) - 1;
    const std::uint64_t canBeEmpty = ~filled & full;
    const std::uint64_t canBeFilled = ~empty & full;
    gaps[0] = Smear(1, canBeEmpty);
    for (int j = 0; j < k; ++j) {
        const int r = runs[j];
        const std::uint64_t fits = RunStarts(canBeFilled, r) & ~(filled >> r);
        const std::uint64_t startable = j == 0 ? gaps[0] : (gaps[j] & canBeEmpty) << 1;
        starts[j] = startable & fits;
        gaps[j + 1] = Smear(starts[j] << r, canBeEmpty);
    }
}

std::uint64_t Spread(std::uint64_t starts, int r) {
    std::uint64_t cover = 0;
    for (int t = 0; t < r; ++t) cover |= starts << t;
    return cover;
}

}  // namespace

bool LineSolver::Solve(std::span<const int> runs, std::span<std::uint8_t> cells) {
    const int n = static_cast<int>(cells.size());
    for (int run : runs) {
        if (run < 1 || run > n) return false;  // no placement; and no shift by such a length
    }
    if (!FitsMask(n, runs.size())) return SolveByTables(runs, cells);
    std::uint64_t filled = 0;
    std::uint64_t empty = 0;
    for (int i = 0; i < n; ++i) {
        if (cells[i] == LineCell::Filled) filled |= std::uint64_t{1} << i;
        if (cells[i] == LineCell::Empty) empty |= std::uint64_t{1} << i;
    }
    if (!SolveMasks(runs, n, filled, empty)) return false;
    for (int i = 0; i < n; ++i) {
        if (filled >> i & 1) cells[i] = LineCell::Filled;
        if (empty >> i & 1) cells[i] = LineCell::Empty;
    }
    return true;
}

bool LineSolver::Placeable(std::span<const int> runs, int n, std::uint64_t filled,
                           std::uint64_t empty) {
    const int k = static_cast<int>(runs.size());
    if (n < 1 || !FitsMask(n, runs.size())) return false;
    for (int run : runs) {
        if (run < 1 || run > n) return false;
    }
    std::uint64_t gaps[kMaxMaskRuns + 1];
    std::uint64_t starts[kMaxMaskRuns];
    ForwardPass(runs.data(), k, n, filled, empty, gaps, starts);
    return (gaps[k] >> n & 1) != 0;
}

bool LineSolver::SolveMasks(std::span<const int> runs, int n, std::uint64_t& filled,
                            std::uint64_t& empty) {
    const int k = static_cast<int>(runs.size());
    if (n < 1 || !FitsMask(n, runs.size())) return false;
    for (int run : runs) {
        if (run < 1 || run > n) return false;  // no placement; and no shift by such a length
    }
    std::uint64_t gaps[kMaxMaskRuns + 1];
    std::uint64_t starts[kMaxMaskRuns];
    std::uint64_t mirrorGaps[kMaxMaskRuns + 1];
    std::uint64_t mirrorStarts[kMaxMaskRuns];
    int mirrorRuns[kMaxMaskRuns];
    for (int j = 0; j < k; ++j) mirrorRuns[j] = runs[static_cast<std::size_t>(k - 1 - j)];
    ForwardPass(runs.data(), k, n, filled, empty, gaps, starts);
    if (!(gaps[k] >> n & 1)) return false;
    ForwardPass(mirrorRuns, k, n, Mirror(filled, n), Mirror(empty, n), mirrorGaps, mirrorStarts);

    const std::uint64_t full = (std::uint64_t{1} << n) - 1;
    std::uint64_t cover = 0;
    std::uint64_t gapCells = 0;
    for (int j = 0; j < k; ++j) {
        const int r = runs[static_cast<std::size_t>(j)];
        const std::uint64_t fromRight = Mirror(mirrorStarts[k - 1 - j], n) >> (r - 1);
        cover |= Spread(starts[j] & fromRight, r);
    }
    // Cell i is a gap before run j when runs 0..j-1 fit left of it and runs j.. right of it.
    for (int j = 0; j <= k; ++j) gapCells |= gaps[j] & Mirror(mirrorGaps[k - j], n);
    cover &= full;
    gapCells &= ~filled & full;
    const std::uint64_t unknown = full & ~filled & ~empty;
    filled |= unknown & cover & ~gapCells;
    empty |= unknown & gapCells & ~cover;
    return true;
}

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
        emptyBefore_[i + 1] = emptyBefore_[i] + (cells[i] == LineCell::Empty);
        filledBefore_[i + 1] = filledBefore_[i] + (cells[i] == LineCell::Filled);
    }
}

bool LineSolver::PrefixAllowsStart(int j, int s) const {
    if (j == 0) return NoFilled(0, s);
    return s >= 1 && cells_[s - 1] != LineCell::Filled && Forward(j, s - 1);
}

bool LineSolver::SuffixAllowsEnd(int j, int e) const {
    if (j == count_ - 1) return NoFilled(e, length_);
    return e < length_ && cells_[e] != LineCell::Filled && Backward(j + 1, e + 1);
}

bool LineSolver::CanPlace(int j, int s) const {
    const int e = s + runs_[j];
    return e <= length_ && NoEmpty(s, e) && PrefixAllowsStart(j, s) && SuffixAllowsEnd(j, e);
}

bool LineSolver::SolveByTables(std::span<const int> runs, std::span<std::uint8_t> cells) {
    Prepare(runs, cells);
    const int n = length_;
    const int k = count_;

    for (int i = 0; i <= n; ++i) Forward(0, i) = NoFilled(0, i);
    for (int j = 1; j <= k; ++j) {
        const int r = runs[j - 1];
        Forward(j, 0) = 0;
        for (int i = 1; i <= n; ++i) {
            const bool gap = cells[i - 1] != LineCell::Filled && Forward(j, i - 1);
            Forward(j, i) = gap || (i >= r && NoEmpty(i - r, i) && PrefixAllowsStart(j - 1, i - r));
        }
    }
    if (!Forward(k, n)) return false;

    for (int i = 0; i <= n; ++i) Backward(k, i) = NoFilled(i, n);
    for (int j = k - 1; j >= 0; --j) {
        const int r = runs[j];
        Backward(j, n) = 0;
        for (int i = n - 1; i >= 0; --i) {
            const bool gap = cells[i] != LineCell::Filled && Backward(j, i + 1);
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
        if (cells[i] != LineCell::Unknown) continue;
        bool canEmpty = false;
        for (int j = 0; j <= k && !canEmpty; ++j) canEmpty = Forward(j, i) && Backward(j, i + 1);
        const bool canFill = cover > 0;
        if (canFill != canEmpty) cells[i] = canFill ? LineCell::Filled : LineCell::Empty;
    }
    return true;
}

}  // namespace nonogram
