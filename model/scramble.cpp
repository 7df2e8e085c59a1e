#include "model/scramble.h"

#include <string>
#include <string_view>

namespace nonogram {

void Transcode(TextReader& source, TextWriter& target) {
    // Byte by byte this is: read a byte (26 at the end), write it combined with the key, stop when
    // the end-of-file test is true. Only an empty content writes the end marker itself.
    if (source.AtEof()) {
        target.WriteByte(static_cast<std::uint8_t>(kEndMarker ^ ScrambleKey));
        return;
    }
    std::string bytes;
    for (std::string_view chunk = source.ReadChunk(); !chunk.empty(); chunk = source.ReadChunk()) {
        bytes.assign(chunk);
        for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ ScrambleKey);
        target.Write(bytes);
    }
}

}  // namespace nonogram
