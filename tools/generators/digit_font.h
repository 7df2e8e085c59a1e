// A small bitmap digit font of our own for the clue glyphs: serif-like digits with two-pixel
// stems and one-pixel hairlines, in a wide cut for single digits and a narrow cut for pairs.
#pragma once

#include <array>
#include <string_view>

namespace generators {

inline constexpr int kDigitHeight = 9;
inline constexpr int kWideDigitWidth = 6;
inline constexpr int kNarrowDigitWidth = 5;

// One digit: kDigitHeight rows of '#' (ink) and '.' (paper).
using DigitRows = std::array<std::string_view, kDigitHeight>;

const DigitRows& WideDigit(int digit);
const DigitRows& NarrowDigit(int digit);

}  // namespace generators
