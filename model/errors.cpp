#include "model/errors.h"

#include <string>

namespace nonogram {

std::string FileErrorText(int code) {
    switch (code) {
        case feFileNotFound:
            return "File not found";
        case feInvalidFilename:
            return "Invalid filename";
        case feTooManyOpenFiles:
            return "Too many open files";
        case feAccessDenied:
            return "File access denied";
        case feReadBeyondEnd:
            return "Read beyond end of file";
        case feDiskFull:
            return "Disk full";
        case feInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

FileError FileError::FromSystemError(int systemError) { return FileError(systemError, true); }

std::string QuotedValue(std::string_view value) {
    if (value.size() <= kQuotedLength) return std::string(value);
    std::size_t cut = kQuotedLength;
    // Back off over continuation bytes to the lead byte of a character that would be cut, and
    // leave that character out too; a character that ends exactly at the cut stays.
    std::size_t lead = cut;
    while (lead > 0 && (static_cast<unsigned char>(value[lead]) & 0xC0) == 0x80 && cut - lead < 3)
        --lead;
    if (lead != cut) cut = lead;
    return std::string(value.substr(0, cut)) + "...";
}

ConvertError::ConvertError(std::string_view line)
    : GameError("'" + QuotedValue(line) + "' is not a valid integer value") {}

std::string ReportText(std::string_view message) {
    std::string text(message);
    // Compared as bytes: the texts are ASCII, and a UTF-8 lead byte also sorts after '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace nonogram
