// Text files as the game's file operations see them: buffered byte and line reading that stops
// at the physical end or at the first byte 26 (Ctrl-Z), and buffered writing that completes the
// file on Close. Every system call is checked; the first failure throws a FileError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nonogram {

// The byte that marks the end of the readable content, and that a read at the end delivers.
inline constexpr std::uint8_t kEndMarker = 26;

// The FileError code for a system error number (errno).
int FileErrorCodeFor(int systemError);
// Throws the FileError for a system error number.
[[noreturn]] void ThrowSystemError(int systemError);

// open(2), tried again while a signal interrupts it: the descriptor, or -1 with errno set.
int OpenRetrying(const std::string& path, int flags, unsigned mode = 0);

// A file open for reading. Moving transfers ownership; the destructor releases the file.
class TextReader {
public:
    // Opens an existing file; throws FileError when it cannot be opened.
    explicit TextReader(const std::string& fileName);
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&& other) noexcept;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    // True when no more bytes follow or the next byte is 26. Consumes nothing.
    bool AtEof();
    // The next byte, or 26 at the end (repeatedly, without error).
    std::uint8_t ReadByte();
    // The characters up to the next LF (CR dropped everywhere); an empty line at the end.
    void ReadLine(std::string& line);
    std::string ReadLine();
    // The next run of readable bytes already buffered (refilling when none is), consumed at once;
    // empty at the end.
    std::string_view ReadChunk();
    // Releases the file; throws FileError when the system reports a failure.
    void Close();

private:
    bool Fill();
    void Release() noexcept;

    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool physicalEnd_ = false;
};

// A file open for writing, created or emptied by the constructor.
class TextWriter {
public:
    // Creates (or empties) the file; throws FileError when it cannot.
    explicit TextWriter(const std::string& fileName);
    // Takes over a descriptor already open for writing.
    static TextWriter Adopt(int fd, std::string fileName);
    TextWriter(TextWriter&& other) noexcept;
    TextWriter& operator=(TextWriter&& other) noexcept;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;
    // Releases the file; whatever is still buffered is written on a best-effort basis.
    ~TextWriter();

    void WriteByte(std::uint8_t byte);
    void Write(std::string_view text);
    // The characters followed by CR LF.
    void WriteLine(std::string_view line);
    // Writes out the buffer to the system (not to the disk).
    void Flush();
    // Writes out the buffer and forces the file's content to the disk.
    void Sync();
    // Writes out the buffer and releases the file; throws FileError on any failure.
    void Close();

    const std::string& FileName() const { return fileName_; }

private:
    TextWriter() = default;
    void Release() noexcept;

    int fd_ = -1;
    std::string fileName_;
    std::vector<std::uint8_t> buffer_;
};

// Removes a file; throws FileError when it cannot.
void EraseFile(const std::string& fileName);

}  // namespace nonogram
