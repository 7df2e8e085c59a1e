/*
 * Turns the parts of a text that could steer a terminal into visible \xNN escapes. ShownOn returns
 * the text unchanged unless the descriptor is a terminal; otherwise it walks from the front, lets
 * CharacterLength measure the next character, and either copies it or hands its bytes to
 * AppendEscaped. Each round removes at least one byte, so the walk ends.
 */
#include "tools/jkr/terminal_text.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace jkr {
namespace {

// The length of the valid UTF-8 character at the start of `text` (at least one byte follows),
// or 0 when it does not start with one: no overlong form, no surrogate, nothing above U+10FFFF.
std::size_t CharacterLength(std::string_view text, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, character = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, character = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, character = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        character = (character << 6) | (byte(i) & 0x3Fu);
    }
    // The lead byte alone does not settle this: E0 80 80 gets through the loop with the value 0,
    // below 0x800, and is refused here.
    if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

void AppendEscaped(std::string& shown, std::string_view bytes) {
    for (char c : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        shown += escaped;
    }
}

}  // namespace

std::string ShownOn(int fd, std::string_view text) {
    if (::isatty(fd) != 1) return std::string(text);
    std::string shown;
    while (!text.empty()) {
        char32_t character = 0;
        std::size_t length = CharacterLength(text, character);
        const bool control = character < 0x20
                                 ? character != '\t'
                                 : character == 0x7F || (character >= 0x80 && character <= 0x9F);
        // Tested before `control`, since `character` may hold a partial value when the length is
        // 0. Only one byte is given up, so a valid character right after a broken one is still
        // found.
        if (length == 0) {
            AppendEscaped(shown, text.substr(0, 1));
            length = 1;
        } else if (control) {
            AppendEscaped(shown, text.substr(0, length));
        } else {
            shown += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace jkr
