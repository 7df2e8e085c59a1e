#include "model/errors.h"

namespace nonogram {

std::string FileErrorText(int code) {
    switch (code) {
        case feFileNotFound: return "File not found";
        case feInvalidFilename: return "Invalid filename";
        case feTooManyOpenFiles: return "Too many open files";
        case feAccessDenied: return "File access denied";
        case feReadBeyondEnd: return "Read beyond end of file";
        case feDiskFull: return "Disk full";
        case feInvalidNumericInput: return "Invalid numeric input";
        default: return "I/O error " + std::to_string(code);
    }
}

ConvertError::ConvertError(std::string_view line)
    : GameError("'" + std::string(line) + "' is not a valid integer value") {}

std::string ReportText(std::string_view message) {
    std::string text(message);
    // Compared as bytes: the texts are ASCII, and a UTF-8 lead byte also sorts after '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

}  // namespace nonogram
