/*
 * Finds the cells of one line that have the same value in every placement of its runs. Solve packs
 * the cells into bit sets and goes through SolveWords to SolveBits, or uses SolveByTables when
 * FitsMask turns the line down. Both methods work out what fits from the left and what fits from
 * the right, then combine the two for each cell. A cell that can be both filled and empty stays
 * unknown, and a line without a placement gives false with its cells unchanged.
 */
#include "rules/line_solver.h"

namespace nonogram {
namespace {

// The positions reachable from a seed by stepping right over cells of `passable`: p is in the
// result when some seed q <= p has every cell q..p-1 passable. Every seed on a passable cell
// slides right up to the first cell it cannot pass (the subtraction borrows through the free
// cells); `passable` holds no bit in the top position, so no slide leaves the bit set.
template <int W>
[[gnu::always_inline]] inline LineBits<W> Smear(const LineBits<W>& seeds,
                                                const LineBits<W>& passable) {
    // With cells 1 and 2 passable and a seed at 1, stops lacks only bit 2 and the subtraction
    // takes away bit 2. The borrow clears bit 3, the xor shows bits 2 and 3, and the result is 1,
    // 2 and 3. Sliders are set in stops too, so a borrow from a lower seed ends at the next one
    // and their slides do not disturb each other.
    const LineBits<W> sliders = seeds & passable;
    const LineBits<W> stops = ~passable | sliders;
    return seeds | (stops ^ (stops - (sliders << 1)));
}

// The starts s of a run of length r whose cells s..s+r-1 are all in `allowed`.
template <int W>
[[gnu::always_inline]] inline LineBits<W> RunStarts(LineBits<W> allowed, int r) {
    // After each step, bit s says that the cells s..s+covered-1 are allowed, so the length
    // doubles. For r = 5 it goes 1, 2, 4, and two windows of 4 that lie one cell apart then cover
    // the 5.
    int covered = 1;
    while (covered * 2 <= r && allowed.Any()) {
        allowed &= allowed >> covered;
        covered *= 2;
    }
    return covered < r ? allowed & (allowed >> (r - covered)) : allowed;
}

// The cells s..s+r-1 of every start s.
template <int W>
[[gnu::always_inline]] inline LineBits<W> Spread(LineBits<W> cover, int r) {
    // The doubling of RunStarts in the other direction: start 2 with r = 5 grows to 2..3, then
    // 2..5, and the last shift by 1 gives 2..6.
    int covered = 1;
    while (covered * 2 <= r) {
        cover |= cover << covered;
        covered *= 2;
    }
    return covered < r ? cover | (cover << (r - covered)) : cover;
}

// One left-to-right pass. gaps[j] (j = 0..k): the positions p such that runs 0..j-1 fit into
// cells [0, p) with every cell after the last run passable as empty. starts[j]: the starts of run
// j that fit after runs 0..j-1.
template <int W>
void ForwardPass(const int* runs, int k, int n, const LineBits<W>& filled, const LineBits<W>& empty,
                 LineBits<W>* gaps, LineBits<W>* starts) {
    // Both masks end at cell n - 1, so a slide can reach position n, which means the whole line is
    // used, but goes no further.
    const LineBits<W> full = LineBits<W>::Low(n);
    const LineBits<W> canBeEmpty = ~filled & full;
    const LineBits<W> canBeFilled = ~empty & full;
    gaps[0] = Smear(LineBits<W>::Bit(0), canBeEmpty);
    for (int j = 0; j < k; ++j) {
        const int r = runs[j];
        // The cell right after the run, s + r, must not be filled, or the run would be longer than
        // r.
        const LineBits<W> fits = RunStarts(canBeFilled, r) & ~(filled >> r);
        // A later run needs an empty cell before it: position p in gaps[j] is that separator, and
        // the run starts at p + 1. The first run needs none and may start at 0.
        const LineBits<W> startable = j == 0 ? gaps[0] : (gaps[j] & canBeEmpty) << 1;
        starts[j] = startable & fits;
        // A run started at s ends before position s + r, and from there the gap may stretch over
        // cells that can be empty. Runs 2, 1 in 5 unknown cells give starts 0..3, then gaps[1] =
        // 2..5, starts 3 and 4, and gaps[2] = 4 and 5.
        gaps[j + 1] = Smear(starts[j] << r, canBeEmpty);
    }
}

// Whether the runs can be placed in n cells at all, and the bit sets are wide enough for them.
template <int W>
[[gnu::always_inline]] inline bool Fits(std::span<const int> runs, int n) {
    // A width that does not match W gives false just as an impossible line does, so callers must
    // pick W by WordsFor(n).
    if (n < 1 || LineSolver::WordsFor(n) != W || !LineSolver::FitsMask(n, runs.size()))
        return false;
    for (int run : runs) {
        if (run < 1 || run > n) return false;  // no placement; and no shift by such a length
    }
    return true;
}

}  // namespace

bool LineSolver::Solve(std::span<const int> runs, std::span<std::uint8_t> cells) {
    const int n = static_cast<int>(cells.size());
    for (int run : runs) {
        if (run < 1 || run > n) return false;  // no placement; and no shift by such a length
    }
    // SolveByTables does not check run lengths itself, so the loop above has to come first.
    if (!FitsMask(n, runs.size())) return SolveByTables(runs, cells);
    std::uint64_t filled[kMostLineWords] = {};
    std::uint64_t empty[kMostLineWords] = {};
    for (int i = 0; i < n; ++i) {
        if (cells[i] == LineCell::Filled) filled[i >> 6] |= std::uint64_t{1} << (i & 63);
        if (cells[i] == LineCell::Empty) empty[i >> 6] |= std::uint64_t{1} << (i & 63);
    }
    if (!SolveWords(runs, n, filled, empty)) return false;
    for (int i = 0; i < n; ++i) {
        if (filled[i >> 6] >> (i & 63) & 1) cells[i] = LineCell::Filled;
        if (empty[i >> 6] >> (i & 63) & 1) cells[i] = LineCell::Empty;
    }
    return true;
}

// Needs the left-to-right pass only, as it asks whether a placement exists and not which cells it
// settles.
template <int W>
bool LineSolver::PlaceableBits(std::span<const int> runs, int n, const LineBits<W>& filled,
                               const LineBits<W>& empty) {
    if (!Fits<W>(runs, n)) return false;
    const int k = static_cast<int>(runs.size());
    // Room for 32 W runs, as many as 64 W - 1 cells can take with a gap between neighbours: 32
    // runs of size 1 in 63 cells. gaps has one entry more, for the state before the first run.
    LineBits<W> gaps[32 * W + 1];
    LineBits<W> starts[32 * W];
    ForwardPass(runs.data(), k, n, filled, empty, gaps, starts);
    return gaps[k].Test(n);
}

template <int W>
bool LineSolver::SolveBits(std::span<const int> runs, int n, LineBits<W>& filled,
                           LineBits<W>& empty) {
    if (!Fits<W>(runs, n)) return false;
    const int k = static_cast<int>(runs.size());
    LineBits<W> gaps[32 * W + 1];
    LineBits<W> starts[32 * W];
    LineBits<W> mirrorGaps[32 * W + 1];
    LineBits<W> mirrorStarts[32 * W];
    int mirrorRuns[32 * W];
    // Run j of the line is run k - 1 - j of the mirrored line, which explains the indices below.
    for (int j = 0; j < k; ++j) mirrorRuns[j] = runs[static_cast<std::size_t>(k - 1 - j)];
    ForwardPass(runs.data(), k, n, filled, empty, gaps, starts);
    if (!gaps[k].Test(n)) return false;
    // The same pass on the mirrored line tells what fits from the right. Its gap position p,
    // counting p cells at the right end, mirrors to n - 1 - p, the cell just left of them.
    ForwardPass(mirrorRuns, k, n, Mirror(filled, n), Mirror(empty, n), mirrorGaps, mirrorStarts);

    const LineBits<W> full = LineBits<W>::Low(n);
    LineBits<W> cover = LineBits<W>::Zero();
    LineBits<W> gapCells = LineBits<W>::Zero();
    for (int j = 0; j < k; ++j) {
        const int r = runs[static_cast<std::size_t>(j)];
        // A mirrored start turns into the run's last cell, so the shift by r - 1 leads back to its
        // first. With n = 5 and r = 2, mirrored start 3 becomes cell 1 and then start 0.
        const LineBits<W> fromRight = Mirror(mirrorStarts[k - 1 - j], n) >> (r - 1);
        cover |= Spread(starts[j] & fromRight, r);
    }
    // Cell i is a gap before run j when runs 0..j-1 fit left of it and runs j.. right of it.
    for (int j = 0; j <= k; ++j) gapCells |= gaps[j] & Mirror(mirrorGaps[k - j], n);
    cover &= full;
    // The gap sets look only at the cells on either side of cell i, so cells known to be filled
    // are taken out here.
    gapCells &= ~filled & full;
    const LineBits<W> unknown = full & ~filled & ~empty;
    // A placement exists, so each unknown cell is in cover, in gapCells or in both, and both
    // leaves it open. For runs 2, 1 in 5 unknown cells, cover is 0..4 and gapCells is 0, 2, 3, 4,
    // so only cell 1 becomes filled.
    filled |= unknown & cover & ~gapCells;
    empty |= unknown & gapCells & ~cover;
    return true;
}

// The template bodies are in this source file, so other files can link only to the widths listed
// here. They must keep up with kMostLineWords.
template bool LineSolver::SolveBits<1>(std::span<const int>, int, LineBits<1>&, LineBits<1>&);
template bool LineSolver::SolveBits<2>(std::span<const int>, int, LineBits<2>&, LineBits<2>&);
template bool LineSolver::SolveBits<3>(std::span<const int>, int, LineBits<3>&, LineBits<3>&);
template bool LineSolver::SolveBits<4>(std::span<const int>, int, LineBits<4>&, LineBits<4>&);
template bool LineSolver::PlaceableBits<1>(std::span<const int>, int, const LineBits<1>&,
                                           const LineBits<1>&);
template bool LineSolver::PlaceableBits<2>(std::span<const int>, int, const LineBits<2>&,
                                           const LineBits<2>&);
template bool LineSolver::PlaceableBits<3>(std::span<const int>, int, const LineBits<3>&,
                                           const LineBits<3>&);
template bool LineSolver::PlaceableBits<4>(std::span<const int>, int, const LineBits<4>&,
                                           const LineBits<4>&);

namespace {

template <int W>
bool SolveWordsOf(std::span<const int> runs, int n, std::uint64_t* filled, std::uint64_t* empty) {
    LineBits<W> f = LineBits<W>::Of(filled);
    LineBits<W> e = LineBits<W>::Of(empty);
    if (!LineSolver::SolveBits(runs, n, f, e)) return false;
    f.CopyTo(filled);
    e.CopyTo(empty);
    return true;
}

}  // namespace

bool LineSolver::SolveWords(std::span<const int> runs, int n, std::uint64_t* filled,
                            std::uint64_t* empty) {
    // WithWords sends every count other than 1 to 3 to the widest template, so longer lines have
    // to be turned away first.
    if (n < 1 || WordsFor(n) > kMostLineWords) return false;
    return WithWords(WordsFor(n), [&](auto words) {
        return SolveWordsOf<decltype(words)::value>(runs, n, filled, empty);
    });
}

// For lines that fit one word; others give false through the width check in Fits. The masks are
// written only on success.
bool LineSolver::SolveMasks(std::span<const int> runs, int n, std::uint64_t& filled,
                            std::uint64_t& empty) {
    LineBits<1> f{{filled}};
    LineBits<1> e{{empty}};
    if (!SolveBits(runs, n, f, e)) return false;
    filled = f.Words[0];
    empty = e.Words[0];
    return true;
}

bool LineSolver::Placeable(std::span<const int> runs, int n, std::uint64_t filled,
                           std::uint64_t empty) {
    return PlaceableBits<1>(runs, n, {{filled}}, {{empty}});
}

void LineSolver::Prepare(std::span<const int> runs, std::span<const std::uint8_t> cells) {
    runs_ = runs;
    cells_ = cells;
    length_ = static_cast<int>(cells.size());
    count_ = static_cast<int>(runs.size());
    // The buffers only grow, so one solver serves many lines without new allocations. Old values
    // stay in them, and SolveByTables must write each entry before it reads it.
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
    // Running counts: the empty cells in [a, b) number emptyBefore_[b] - emptyBefore_[a]. Empty,
    // unknown, empty gives 0, 1, 1, 2, so [1, 2) has none.
    emptyBefore_[0] = 0;
    filledBefore_[0] = 0;
    for (int i = 0; i < length_; ++i) {
        emptyBefore_[i + 1] = emptyBefore_[i] + (cells[i] == LineCell::Empty);
        filledBefore_[i + 1] = filledBefore_[i] + (cells[i] == LineCell::Filled);
    }
}

// Whether runs 0..j-1 fit left of run j when it starts at s, with cell s - 1 as the separator. It
// reads row j of Forward, which must be filled by then.
bool LineSolver::PrefixAllowsStart(int j, int s) const {
    if (j == 0) return NoFilled(0, s);
    return s >= 1 && cells_[s - 1] != LineCell::Filled && Forward(j, s - 1);
}

// The mirror image for a run j that ends before cell e: cell e separates, and the later runs must
// fit from e + 1 on. It reads row j + 1 of Backward.
bool LineSolver::SuffixAllowsEnd(int j, int e) const {
    if (j == count_ - 1) return NoFilled(e, length_);
    return e < length_ && cells_[e] != LineCell::Filled && Backward(j + 1, e + 1);
}

// Needs both tables complete. The length test comes first so that the other checks stay inside the
// line.
bool LineSolver::CanPlace(int j, int s) const {
    const int e = s + runs_[j];
    return e <= length_ && NoEmpty(s, e) && PrefixAllowsStart(j, s) && SuffixAllowsEnd(j, e);
}

bool LineSolver::SolveByTables(std::span<const int> runs, std::span<std::uint8_t> cells) {
    Prepare(runs, cells);
    const int n = length_;
    const int k = count_;

    // Forward(j, i) says whether the first j runs fit into the first i cells, with the other cells
    // there empty.
    for (int i = 0; i <= n; ++i) Forward(0, i) = NoFilled(0, i);
    for (int j = 1; j <= k; ++j) {
        const int r = runs[j - 1];
        Forward(j, 0) = 0;
        for (int i = 1; i <= n; ++i) {
            const bool gap = cells[i - 1] != LineCell::Filled && Forward(j, i - 1);
            // Either cell i - 1 is empty, or run j - 1 ends exactly at i. A single run of 2 in
            // three unknown cells gives 0, 0, 1, 1 for i = 0..3.
            Forward(j, i) = gap || (i >= r && NoEmpty(i - r, i) && PrefixAllowsStart(j - 1, i - r));
        }
    }
    if (!Forward(k, n)) return false;

    // Backward(j, i) says whether runs j..k-1 fit into cells i..n-1. Rows and cells are filled
    // downwards because each entry reads row j + 1 and cell i + 1.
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
            // Marks only the two ends of the run; the sum below restores the cells between. A run
            // of 2 at starts 0 and 1 leaves 1, 1, -1, -1, which sums to 1, 2, 1, 0.
            ++fillCover_[s];
            --fillCover_[s + runs[j]];
        }
    }

    int cover = 0;
    for (int i = 0; i < n; ++i) {
        // Added before known cells are skipped, or the changes marked at them would be lost to the
        // cells after them.
        cover += fillCover_[i];
        if (cells[i] != LineCell::Unknown) continue;
        bool canEmpty = false;
        // Cell i can be empty if, for some j, the first j runs fit left of it and the rest right
        // of it.
        for (int j = 0; j <= k && !canEmpty; ++j) canEmpty = Forward(j, i) && Backward(j, i + 1);
        const bool canFill = cover > 0;
        // Writing into the line here is harmless to later cells, since the tables and cover marks
        // are already complete.
        if (canFill != canEmpty) cells[i] = canFill ? LineCell::Filled : LineCell::Empty;
    }
    return true;
}

}  // namespace nonogram
