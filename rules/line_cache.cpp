#include "rules/line_cache.h"

#include <algorithm>
#include <bit>

namespace nonogram {

void LineCache::Clear(int words, std::size_t lines) {
    const std::size_t entryWords = 1 + 4 * static_cast<std::size_t>(words);
    const std::size_t most = std::bit_floor(kMaxBytes / (entryWords * sizeof(std::uint64_t)));
    const std::size_t start = std::min(most, std::bit_ceil(std::max<std::size_t>(64, 4 * lines)));
    if (words != stride_) {
        // Entries of another width: none of the old storage can be read as entries now.
        stride_ = words;
        entryWords_ = entryWords;
        storage_.assign(start * entryWords_, 0);
        generation_ = 1;
    } else if (++generation_ == 0) {
        std::fill(storage_.begin(), storage_.end(), 0);
        generation_ = 1;
    }
    capacity_ = start;
    if (storage_.size() < capacity_ * entryWords_) storage_.resize(capacity_ * entryWords_, 0);
    evictions_ = 0;
}

std::uint64_t LineCache::HashOf(const std::uint64_t* entry) const {
    const auto clue = static_cast<std::uint32_t>(entry[0] >> 3 & ((std::uint64_t{1} << 29) - 1));
    const std::uint64_t* filled = entry + 1;
    const std::uint64_t* empty = entry + 1 + stride_;
    const int words = static_cast<int>(entry[0] >> 1 & 3) + 1;
    return WithWords(words, [&](auto w) { return Hash<decltype(w)::value>(clue, filled, empty); });
}

void LineCache::Grow() {
    evictions_ = 0;
    const std::size_t old = capacity_;
    const std::size_t most = std::bit_floor(kMaxBytes / (entryWords_ * sizeof(std::uint64_t)));
    if (old >= most) return;  // at its largest
    capacity_ = std::min(most, 4 * old);
    // Beyond the old capacity lie only entries of earlier generations (or zeros). A table that
    // grows once mostly grows on: room for the largest at once spares copying it at each step.
    if (storage_.size() < capacity_ * entryWords_) {
        storage_.reserve(kMaxBytes / sizeof(std::uint64_t));
        storage_.resize(capacity_ * entryWords_, 0);
    }
    // With more bits of the hash, an entry stays where it is or moves up by a multiple of `old`.
    for (std::size_t slot = 0; slot < old; ++slot) {
        std::uint64_t* entry = At(slot);
        if (!Current(entry)) continue;
        const std::size_t to = static_cast<std::size_t>(HashOf(entry)) & (capacity_ - 1);
        if (to == slot) continue;
        std::uint64_t* target = At(to);
        for (std::size_t k = 0; k < entryWords_; ++k) target[k] = entry[k];
        entry[0] = 0;
    }
}

}  // namespace nonogram
