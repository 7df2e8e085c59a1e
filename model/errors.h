// Errors of the file operations and the number conversion. Every error is an exception whose
// what() is the message text; the game code catches none of them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nonogram {

class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Result codes of the file errors.
enum FileErrorCode : int {
    feFileNotFound = 2,
    feInvalidFilename = 3,
    feTooManyOpenFiles = 4,
    feAccessDenied = 5,
    feReadBeyondEnd = 100,
    feDiskFull = 101,
    feInvalidNumericInput = 106,
};

// The text of a file error: "File not found", ..., or "I/O error %d" for any other code.
std::string FileErrorText(int code);

class FileError : public GameError {
public:
    explicit FileError(int code) : GameError(FileErrorText(code)), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// "'%s' is not a valid integer value".
class ConvertError : public GameError {
public:
    explicit ConvertError(std::string_view line);
};

// The text the error report shows: a full stop is added when the last character sorts after ".".
std::string ReportText(std::string_view message);

}  // namespace nonogram
