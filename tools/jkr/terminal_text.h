// Text that came from a file, on its way to a terminal: a puzzle file may hold escape sequences
// that would recolour, retitle or clear the player's terminal when an error quotes the line.
#pragma once

#include <string>
#include <string_view>

namespace jkr {

// The text as it is written to the descriptor `fd`. For a terminal, every control byte other
// than tab (C0 and DEL), every C1 control character (U+0080 to U+009F in UTF-8) and every byte
// that is no part of a valid UTF-8 character appears as \xNN, each of its bytes in turn; printable
// characters, Cyrillic among them, stay. For anything else (a pipe, a file) the bytes go out
// exactly as they are, since scripts and tests compare them.
std::string ShownOn(int fd, std::string_view text);

}  // namespace jkr
