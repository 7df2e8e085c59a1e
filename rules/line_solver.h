// The exact line solver: for one line and its runs, the cells that every placement agrees on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/line_bits.h"

namespace nonogram {

// What the solver knows about one cell, as the byte its lines and grids hold for it.
struct LineCell {
    enum Value : std::uint8_t { Unknown = 0, Filled = 1, Empty = 2 };
};

// Solves single lines exactly. Lines up to 255 cells are solved bit-parallel on bit sets of one
// to four words, longer ones by dynamic programming in O(length x runs) over tables that live in
// the object and only grow, so solving many lines with one solver allocates nothing after warm-up.
class LineSolver {
  public:
    // Lines up to this length go through the bit-parallel solver, on WordsFor(length) words: the
    // solver reads bit `length` too, one past the last cell.
    static constexpr int kMaxMaskLength = 255;
    static constexpr int WordsFor(int length) { return length / 64 + 1; }
    // The one rule for which lines are solved on bit sets (more runs than that never fit the
    // line).
    static constexpr bool FitsMask(int length, std::size_t runs) {
        return length <= kMaxMaskLength && runs <= static_cast<std::size_t>(32 * WordsFor(length));
    }

    // Narrows a line of `length` <= kMaxMaskLength cells given as bit sets of its filled and empty
    // cells, W = WordsFor(length). Returns false, leaving them untouched, when no placement of
    // the runs exists.
    template <int W>
    static bool SolveBits(std::span<const int> runs, int length, LineBits<W>& filled,
                          LineBits<W>& empty);
    // Whether some placement of the runs agrees with the known cells: one pass of the
    // bit-parallel solver.
    template <int W>
    static bool PlaceableBits(std::span<const int> runs, int length, const LineBits<W>& filled,
                              const LineBits<W>& empty);
    // The same for WordsFor(length) words each at `filled` and `empty`.
    static bool SolveWords(std::span<const int> runs, int length, std::uint64_t* filled,
                           std::uint64_t* empty);
    // The same for a line of at most 63 cells given as one word each (bit i = cell i).
    static bool SolveMasks(std::span<const int> runs, int length, std::uint64_t& filled,
                           std::uint64_t& empty);
    static bool Placeable(std::span<const int> runs, int length, std::uint64_t filled,
                          std::uint64_t empty);
    // The table-driven solver for lines of any length (the reference for the bit-parallel one).
    bool SolveByTables(std::span<const int> runs, std::span<std::uint8_t> cells);

    // Narrows the unknown cells of `cells` to the values shared by every placement of `runs`
    // (lengths >= 1, in reading order) that respects the known cells. Returns false, leaving
    // `cells` untouched, when no placement exists.
    bool Solve(std::span<const int> runs, std::span<std::uint8_t> cells);

  private:
    void Prepare(std::span<const int> runs, std::span<const std::uint8_t> cells);
    bool NoEmpty(int from, int to) const { return emptyBefore_[to] == emptyBefore_[from]; }
    bool NoFilled(int from, int to) const { return filledBefore_[to] == filledBefore_[from]; }
    // Runs 0..j-1 fit into cells [0, s) so that run j may start at s.
    bool PrefixAllowsStart(int j, int s) const;
    // Runs j+1.. fit into the cells after run j, which ends at e (exclusive).
    bool SuffixAllowsEnd(int j, int e) const;
    bool CanPlace(int j, int s) const;
    std::uint8_t& Forward(int j, int i) { return forward_[j * (length_ + 1) + i]; }
    std::uint8_t& Backward(int j, int i) { return backward_[j * (length_ + 1) + i]; }
    std::uint8_t Forward(int j, int i) const { return forward_[j * (length_ + 1) + i]; }
    std::uint8_t Backward(int j, int i) const { return backward_[j * (length_ + 1) + i]; }

    std::span<const int> runs_;
    std::span<const std::uint8_t> cells_;
    int length_ = 0;
    int count_ = 0;
    std::vector<int> emptyBefore_;        // emptyBefore_[i]: known-empty cells in [0, i)
    std::vector<int> filledBefore_;       // filledBefore_[i]: known-filled cells in [0, i)
    std::vector<std::uint8_t> forward_;   // (j, i): runs 0..j-1 fit exactly into [0, i)
    std::vector<std::uint8_t> backward_;  // (j, i): runs j.. fit exactly into [i, length)
    std::vector<int> fillCover_;          // difference array of the cells some placement fills
};

static_assert(LineSolver::WordsFor(LineSolver::kMaxMaskLength) == kMostLineWords);

}  // namespace nonogram
