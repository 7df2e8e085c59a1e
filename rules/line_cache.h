// Solved line states: for a clue and the known cells of a line, what the line solver made of them.
// Probing and the search meet the same line states again and again; the cache answers those.
//
// One table serves every line of a puzzle. A key is the clue's number (the caller numbers its
// clues, one number for all lines of the same length and runs) with the line's filled and empty
// cells as bit sets. The table is direct-mapped; it starts with room for a few states per line
// and doubles, in place where its storage allows, while new states keep crowding out old ones.
// Clear forgets every entry at once by starting a new generation: an entry counts only in the
// generation that wrote it. So a puzzle pays for the states it meets, not for the size of its
// grid, and one cache serves puzzle after puzzle without being wiped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/line_bits.h"

namespace nonogram {

class LineCache {
  public:
    // The answer stored for a line state.
    enum class Answer { Missing, Consistent, Inconsistent };

    // Forgets every entry. From now on keys have up to `words` words per bit set (1..4), and the
    // table starts with room for about four states of each of `lines` lines.
    void Clear(int words, std::size_t lines);

    // Where the state of a line of clue `clue` (below 2^29) with these known cells is kept.
    template <int W>
    std::size_t Slot(std::uint32_t clue, const LineBits<W>& filled, const LineBits<W>& empty) const;
    // What the slot holds for that state; on Answer::Consistent the solved cells in `filled` and
    // `empty`.
    template <int W>
    Answer Find(std::size_t slot, std::uint32_t clue, LineBits<W>& filled,
                LineBits<W>& empty) const;
    // Stores the answer for the state in its slot, in place of whatever state was there. The
    // table may grow: slots found before are then stale.
    template <int W>
    void Store(std::size_t slot, std::uint32_t clue, const LineBits<W>& filled,
               const LineBits<W>& empty, bool consistent, const LineBits<W>& solvedFilled,
               const LineBits<W>& solvedEmpty);

    std::size_t Capacity() const { return capacity_; }  // the states the table has room for now

  private:
    // The largest table, in bytes of storage.
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;
    // An entry: its tag, the key's filled and empty cells, the solved filled and empty cells,
    // `stride_` words each. The tag holds the generation (top 32 bits), the clue (29 bits), the
    // entry's words per bit set less one (2 bits) and whether the line had no placement (bit 0);
    // a tag of 0 belongs to no generation.
    static std::uint64_t Tag(std::uint32_t generation, std::uint32_t clue, int words,
                             bool inconsistent) {
        return std::uint64_t{generation} << 32 | std::uint64_t{clue} << 3 |
               static_cast<std::uint64_t>(words - 1) << 1 | (inconsistent ? 1 : 0);
    }
    template <int W>
    static std::uint64_t Hash(std::uint32_t clue, const std::uint64_t* filled,
                              const std::uint64_t* empty);
    std::uint64_t* At(std::size_t slot) { return storage_.data() + slot * entryWords_; }
    const std::uint64_t* At(std::size_t slot) const { return storage_.data() + slot * entryWords_; }
    bool Current(const std::uint64_t* entry) const { return entry[0] >> 32 == generation_; }
    std::uint64_t HashOf(const std::uint64_t* entry) const;
    void Grow();

    std::vector<std::uint64_t> storage_;
    std::size_t entryWords_ = 0;  // 1 + 4 x stride_
    int stride_ = 0;
    std::size_t capacity_ = 0;   // the states in use now: a power of two, at the front of storage_
    std::size_t evictions_ = 0;  // current entries overwritten since the table last grew
    std::uint32_t generation_ = 0;
};

template <int W>
std::uint64_t LineCache::Hash(std::uint32_t clue, const std::uint64_t* filled,
                              const std::uint64_t* empty) {
    std::uint64_t h = (std::uint64_t{clue} + 1) * 0x9E3779B97F4A7C15ULL;
    for (int k = 0; k < W; ++k) {
        h = (h ^ filled[k]) * 0xC2B2AE3D27D4EB4FULL;
        h = (h ^ empty[k]) * 0x165667B19E3779F9ULL;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

template <int W>
std::size_t LineCache::Slot(std::uint32_t clue, const LineBits<W>& filled,
                            const LineBits<W>& empty) const {
    return static_cast<std::size_t>(Hash<W>(clue, filled.Words, empty.Words)) & (capacity_ - 1);
}

template <int W>
LineCache::Answer LineCache::Find(std::size_t slot, std::uint32_t clue, LineBits<W>& filled,
                                  LineBits<W>& empty) const {
    const std::uint64_t* entry = At(slot);
    if ((entry[0] & ~std::uint64_t{1}) != Tag(generation_, clue, W, false)) return Answer::Missing;
    const std::uint64_t* key = entry + 1;
    for (int k = 0; k < W; ++k) {
        if (key[k] != filled.Words[k] || key[stride_ + k] != empty.Words[k]) return Answer::Missing;
    }
    if (entry[0] & 1) return Answer::Inconsistent;
    filled = LineBits<W>::Of(key + 2 * stride_);
    empty = LineBits<W>::Of(key + 3 * stride_);
    return Answer::Consistent;
}

template <int W>
void LineCache::Store(std::size_t slot, std::uint32_t clue, const LineBits<W>& filled,
                      const LineBits<W>& empty, bool consistent, const LineBits<W>& solvedFilled,
                      const LineBits<W>& solvedEmpty) {
    std::uint64_t* entry = At(slot);
    if (Current(entry)) ++evictions_;
    entry[0] = Tag(generation_, clue, W, !consistent);
    filled.CopyTo(entry + 1);
    empty.CopyTo(entry + 1 + stride_);
    solvedFilled.CopyTo(entry + 1 + 2 * stride_);
    solvedEmpty.CopyTo(entry + 1 + 3 * stride_);
    if (16 * evictions_ > capacity_) Grow();
}

}  // namespace nonogram
