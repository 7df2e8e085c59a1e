// The cells of one line as a bit set of W 64-bit words: bit i (word i / 64, bit i % 64) is cell i
// in reading order. What the bit-parallel line solver computes with; one word is the common case
// and costs no more than a plain integer.
#pragma once

#include <cstdint>
#include <type_traits>

namespace nonogram {

template <int W>
struct LineBits {
    static_assert(W >= 1);
    std::uint64_t Words[W];

    static constexpr LineBits Zero() {
        LineBits x{};
        return x;
    }
    // Bits 0..n-1, for 0 <= n <= 64 W.
    static constexpr LineBits Low(int n) {
        if constexpr (W == 1) {
            return {{n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1}};
        }
        LineBits x{};
        for (int k = 0; k < W; ++k) {
            const int bits = n - 64 * k;
            x.Words[k] = bits >= 64 ? ~std::uint64_t{0}
                         : bits > 0 ? (std::uint64_t{1} << bits) - 1
                                    : 0;
        }
        return x;
    }
    static constexpr LineBits Bit(int i) {
        LineBits x{};
        x.Words[i >> 6] = std::uint64_t{1} << (i & 63);
        return x;
    }
    // The line's first W words of `from`.
    static LineBits Of(const std::uint64_t* from) {
        LineBits x;
        for (int k = 0; k < W; ++k) x.Words[k] = from[k];
        return x;
    }
    void CopyTo(std::uint64_t* to) const {
        for (int k = 0; k < W; ++k) to[k] = Words[k];
    }

    bool Test(int i) const { return (Words[i >> 6] >> (i & 63) & 1) != 0; }
    bool Any() const {
        std::uint64_t any = 0;
        for (int k = 0; k < W; ++k) any |= Words[k];
        return any != 0;
    }
    // Calls f(i) for every set bit i, from the lowest.
    template <class F>
    void ForEach(F&& f) const {
        for (int k = 0; k < W; ++k) {
            for (std::uint64_t word = Words[k]; word; word &= word - 1)
                f(64 * k + __builtin_ctzll(word));
        }
    }

    friend LineBits operator&(LineBits a, const LineBits& b) { return a &= b; }
    friend LineBits operator|(LineBits a, const LineBits& b) { return a |= b; }
    friend LineBits operator^(LineBits a, const LineBits& b) {
        for (int k = 0; k < W; ++k) a.Words[k] ^= b.Words[k];
        return a;
    }
    LineBits& operator&=(const LineBits& b) {
        for (int k = 0; k < W; ++k) Words[k] &= b.Words[k];
        return *this;
    }
    LineBits& operator|=(const LineBits& b) {
        for (int k = 0; k < W; ++k) Words[k] |= b.Words[k];
        return *this;
    }
    LineBits operator~() const {
        LineBits x;
        for (int k = 0; k < W; ++k) x.Words[k] = ~Words[k];
        return x;
    }
    friend bool operator==(const LineBits& a, const LineBits& b) {
        std::uint64_t differ = 0;
        for (int k = 0; k < W; ++k) differ |= a.Words[k] ^ b.Words[k];
        return differ == 0;
    }
    // The difference as of two numbers of 64 W bits, the borrow carried from word to word.
    friend LineBits operator-(const LineBits& a, const LineBits& b) {
        LineBits x;
        std::uint64_t borrow = 0;
        for (int k = 0; k < W; ++k) {
            const std::uint64_t d = a.Words[k] - b.Words[k];
            x.Words[k] = d - borrow;
            borrow = (a.Words[k] < b.Words[k]) | (d < borrow);
        }
        return x;
    }
    // Shifts towards higher cells by 0 <= s < 64 W; bits shifted past the top are lost.
    LineBits operator<<(int s) const {
        if constexpr (W == 1) {
            return {{Words[0] << s}};
        } else {
            LineBits x;
            const int words = s >> 6;
            const int bits = s & 63;
            for (int k = W - 1; k >= 0; --k) {
                const int from = k - words;
                std::uint64_t word = from >= 0 ? Words[from] << bits : 0;
                if (bits != 0 && from >= 1) word |= Words[from - 1] >> (64 - bits);
                x.Words[k] = word;
            }
            return x;
        }
    }
    // Shifts towards lower cells by 0 <= s < 64 W.
    LineBits operator>>(int s) const {
        if constexpr (W == 1) {
            return {{Words[0] >> s}};
        } else {
            LineBits x;
            const int words = s >> 6;
            const int bits = s & 63;
            for (int k = 0; k < W; ++k) {
                const int from = k + words;
                std::uint64_t word = from < W ? Words[from] >> bits : 0;
                if (bits != 0 && from + 1 < W) word |= Words[from + 1] << (64 - bits);
                x.Words[k] = word;
            }
            return x;
        }
    }
};

[[gnu::always_inline]] inline std::uint64_t ReverseWord(std::uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(x);
}

// Mirrors cells 0..n-1 of a line (1 <= n <= 64 W): bit p goes to bit n-1-p; bits from n on are
// dropped.
template <int W>
[[gnu::always_inline]] inline LineBits<W> Mirror(const LineBits<W>& x, int n) {
    LineBits<W> reversed;
    for (int k = 0; k < W; ++k) reversed.Words[W - 1 - k] = ReverseWord(x.Words[k]);
    return reversed >> (64 * W - n);
}

// The most words a line's bit set has (256 cells).
inline constexpr int kMostLineWords = 4;

// Calls `use` with the run-time word count `words` (1 to kMostLineWords) as a compile-time one,
// std::integral_constant<int, W>, and returns what it returns: how a line reaches the template
// made for its width.
template <typename Use>
[[gnu::always_inline]] inline decltype(auto) WithWords(int words, Use&& use) {
    switch (words) {
        case 1:
            return use(std::integral_constant<int, 1>{});
        case 2:
            return use(std::integral_constant<int, 2>{});
        case 3:
            return use(std::integral_constant<int, 3>{});
        default:
            return use(std::integral_constant<int, kMostLineWords>{});
    }
}

}  // namespace nonogram
