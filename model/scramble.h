// Scrambling: puzzle and saved-game files are plain text with every byte combined by exclusive or
// with ScrambleKey. The same combination scrambles and descrambles.
#pragma once

#include <cstdint>

#include "model/text_file.h"

namespace nonogram {

// With its high bit set, the key sends no ASCII character to 26, so no character of a puzzle or
// saved-game text can end a scrambled file early.
inline constexpr std::uint8_t ScrambleKey = 0xA7;

// Copies the readable content of source into target, each byte combined with ScrambleKey. The
// end is tested after each byte, so an empty source gives one byte (26 combined with the key).
void Transcode(TextReader& source, TextWriter& target);

}  // namespace nonogram
