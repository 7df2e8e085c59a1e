// The text-file rules written out plainly, as the fuzz targets' reference: the readable content
// ends at the physical end or at the first byte 26; a line ends at LF and every CR is dropped;
// at the end a byte reads as 26 and a line as empty, again and again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/scramble.h"
#include "model/text_file.h"

namespace nonogram::fuzz {

// The part of a file's bytes that a reader sees.
inline std::string_view ReadablePart(std::string_view file) {
    return file.substr(0, file.find(static_cast<char>(kEndMarker)));
}

// A file read from its start: position, bytes and lines.
class TextModel {
  public:
    explicit TextModel(std::string_view file) : text_(ReadablePart(file)) {}

    bool AtEof() const { return pos_ >= text_.size(); }
    std::uint8_t ReadByte() {
        return AtEof() ? kEndMarker : static_cast<std::uint8_t>(text_[pos_++]);
    }
    std::string ReadLine() {
        std::string line;
        ReadLine(line);
        return line;
    }
    // The same into `line`, whose storage is reused.
    void ReadLine(std::string& line) {
        line.clear();
        while (!AtEof()) {
            char c = text_[pos_++];
            if (c == '\n') break;
            if (c != '\r') line.push_back(c);
        }
    }
    std::string_view Readable() const { return text_; }

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

// The stored file of a plain text: every byte combined with the key.
inline void ScrambleInto(std::string_view plain, std::string& stored) {
    stored.assign(plain);
    for (char& c : stored) c = static_cast<char>(static_cast<unsigned char>(c) ^ ScrambleKey);
}
inline std::string Scramble(std::string_view plain) {
    std::string stored;
    ScrambleInto(plain, stored);
    return stored;
}

// What transcoding writes for a readable content: every byte combined with the key, and for an
// empty content the end marker combined with it.
inline std::string TranscodedBytes(std::string_view readable) {
    if (readable.empty()) return Scramble(std::string(1, static_cast<char>(kEndMarker)));
    return Scramble(readable);
}

}  // namespace nonogram::fuzz
