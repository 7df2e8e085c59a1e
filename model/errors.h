// Errors of the file operations and the number conversion. Every error is an exception whose
// what() is the message text; the game code catches none of them.
#pragma once

#include <cstddef>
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

// A failed file operation. It carries either a code of the table above or, for a failure the
// table has no row for, the system's own error number; the two never stand for each other, so a
// system error 5 (EIO) reads "I/O error 5", not the table's code 5 "File access denied".
class FileError : public GameError {
  public:
    explicit FileError(int code) : GameError(FileErrorText(code)), code_(code) {}
    // "I/O error N" with the system's error number N.
    static FileError FromSystemError(int systemError);
    // The table code; 0 for a system error without a row of its own.
    int code() const { return code_; }
    // The system's error number of such a failure; 0 for a table code.
    int systemError() const { return systemError_; }

  private:
    FileError(int systemError, bool)
        : GameError("I/O error " + std::to_string(systemError)), systemError_(systemError) {}

    int code_ = 0;
    int systemError_ = 0;
};

// The longest part of a value that an error text quotes; a longer value is cut there and
// followed by "...".
inline constexpr std::size_t kQuotedLength = 200;

// The value as an error text quotes it: at most kQuotedLength bytes (never ending inside a UTF-8
// character), followed by "..." when something was cut off.
std::string QuotedValue(std::string_view value);

// "'%s' is not a valid integer value", the line quoted as QuotedValue gives it.
class ConvertError : public GameError {
  public:
    explicit ConvertError(std::string_view line);
};

// The text the error report shows: a full stop is added when the last character sorts after ".".
std::string ReportText(std::string_view message);

}  // namespace nonogram
