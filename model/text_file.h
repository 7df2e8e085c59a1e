// Text files as the game's file operations see them: buffered byte and line reading that stops
// at the physical end or at the first byte 26 (Ctrl-Z), and buffered writing that completes the
// file on Close. Every system call is checked; the first failure throws a FileError. A reader can
// also read a text held in memory, and a writer can write into a string: the same rules without
// a file, for the checks that need no disk.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace nonogram {

// The byte that marks the end of the readable content, and that a read at the end delivers.
inline constexpr std::uint8_t kEndMarker = 26;

// The FileError code of the table for a system error number (errno); 0 when the table has no
// row for it.
int FileErrorCodeFor(int systemError);
// Throws the FileError for a system error number: the table's code where it has one, otherwise
// "I/O error N" with the system's number.
[[noreturn]] void ThrowSystemError(int systemError);

// open(2), tried again while a signal interrupts it: the descriptor, or -1 with errno set.
int OpenRetrying(const std::string& path, int flags, unsigned mode = 0);

// Opens a file that is to be written, never through a symbolic link at its name: `flags` says how
// (O_WRONLY or O_RDWR, O_CREAT and O_EXCL as wanted); O_NOFOLLOW, O_CLOEXEC and O_NOCTTY are
// added. The descriptor, or -1 with errno set: EACCES for a symbolic link at the name, so that a
// link planted where a file is written reads "File access denied" and what it names is untouched.
int OpenWithoutFollowing(const std::string& path, int flags, unsigned mode = 0);

// Whether the file behind `info` is one this process may write over or remove: a regular file is
// only when the process's own user owns it (root owns only what is chowned to it). A pipe or a
// device is never emptied or removed, only written to, so its owner does not matter; with
// `regularOnly` it is refused too.
bool MayReuse(const struct stat& info, bool regularOnly);

// The buffer of a reader or writer: its bytes are not cleared when it is made, since every one
// is written before it is read. resize() makes a fresh buffer of the new size.
class ByteBuffer {
  public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size) : bytes_(new std::uint8_t[size]), size_(size) {}
    ByteBuffer(ByteBuffer&& other) noexcept
        : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void resize(std::size_t size) { *this = ByteBuffer(size); }
    std::uint8_t& operator[](std::size_t i) const { return bytes_[i]; }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

// Where TextReader::ReadLine hands a line: its characters in runs, in order, CR already dropped.
class LineSink {
  public:
    virtual void Append(std::string_view run) = 0;

  protected:
    ~LineSink() = default;
};

// A file open for reading. Moving transfers ownership; the destructor releases the file.
class TextReader {
  public:
    // Opens an existing regular file without blocking; throws FileError when it cannot be
    // opened. A folder, a pipe, a device or a socket is refused as "File access denied".
    explicit TextReader(const std::string& fileName);
    // Reads from a descriptor open for reading, from its current position; takes it over.
    static TextReader Adopt(int fd);
    // Reads the text, which must outlive the reader.
    static TextReader FromText(std::string_view text);
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&& other) noexcept;
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    ~TextReader();

    // True when no more bytes follow or the next byte is 26. Consumes nothing.
    bool AtEof();
    // The next byte, or 26 at the end (repeatedly, without error).
    std::uint8_t ReadByte();
    // The characters up to the next LF (CR dropped everywhere); an empty line at the end. Costs
    // time and memory in proportion to the line's length.
    void ReadLine(std::string& line);
    std::string ReadLine();
    // The same line handed to `sink` in runs of buffered bytes: the reader itself keeps nothing
    // of it, so a line of any length costs only what the sink keeps.
    void ReadLine(LineSink& sink);
    // The next run of readable bytes already buffered (refilling when none is), consumed at once;
    // empty at the end.
    std::string_view ReadChunk();
    // Releases the file; throws FileError when the system reports a failure.
    void Close();

  private:
    TextReader() = default;
    bool Fill();
    void Release() noexcept;

    int fd_ = -1;
    ByteBuffer buffer_;
    const std::uint8_t* data_ = nullptr;  // the buffer, or the text read from memory
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool physicalEnd_ = false;
};

// A file open for writing, created or emptied by the constructor.
class TextWriter {
  public:
    // Creates (or empties) the file; throws FileError when it cannot. Never through a symbolic
    // link at the name, and never over a regular file of another user ("File access denied",
    // before anything is written; see MayReuse). Never blocks: a pipe without a reader fails at
    // once, and one whose reader stops taking bytes fails after a few seconds.
    explicit TextWriter(const std::string& fileName);
    // Takes over a descriptor already open for writing; `readable` says that it is open for
    // reading too (so that what was written can be read back through it).
    static TextWriter Adopt(int fd, std::string fileName, bool readable = false);
    // Appends everything written to the text.
    static TextWriter IntoText(std::string& text);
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
    // The open descriptor (-1 once released or for a string); still owned by the writer.
    int Descriptor() const { return fd_; }
    bool Readable() const { return readable_; }

  private:
    TextWriter() = default;
    void MakeRoom();
    void Release() noexcept;

    int fd_ = -1;
    bool readable_ = false;
    std::string* text_ = nullptr;
    std::string fileName_;
    ByteBuffer buffer_;  // kBufferSize bytes, of which the first used_ are pending
    std::size_t used_ = 0;
};

// Removes a file; throws FileError when it cannot.
void EraseFile(const std::string& fileName);

}  // namespace nonogram
