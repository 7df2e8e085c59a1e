#include "model/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "model/errors.h"

namespace nonogram {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

int CloseChecked(int fd) {
    // close() must not be retried on EINTR on Linux: the descriptor is gone either way.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

}  // namespace

int FileErrorCodeFor(int systemError) {
    switch (systemError) {
        case ENOENT: return feFileNotFound;
        case ENAMETOOLONG:
        case EINVAL:
        case ENOTDIR:
        case ELOOP: return feInvalidFilename;
        case EMFILE:
        case ENFILE: return feTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return feAccessDenied;
        case ENOSPC:
        case EDQUOT: return feDiskFull;
        default: return systemError;
    }
}

void ThrowSystemError(int systemError) { throw FileError(FileErrorCodeFor(systemError)); }

int OpenRetrying(const std::string& path, int flags, unsigned mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// ---- TextReader ----

TextReader::TextReader(const std::string& fileName) : buffer_(kBufferSize) {
    fd_ = OpenRetrying(fileName, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowSystemError(errno);
    // A folder opens for reading here but is no file to read: refuse it before anything else
    // of the operation (such as the work file) is created.
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        Release();
        ThrowSystemError(error);
    }
}

TextReader::TextReader(TextReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      end_(other.end_),
      physicalEnd_(other.physicalEnd_) {}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        pos_ = other.pos_;
        end_ = other.end_;
        physicalEnd_ = other.physicalEnd_;
    }
    return *this;
}

TextReader::~TextReader() { Release(); }

void TextReader::Release() noexcept {
    if (fd_ >= 0) CloseChecked(fd_);
    fd_ = -1;
}

// Refills an exhausted buffer; false at the physical end of the file.
bool TextReader::Fill() {
    if (physicalEnd_ || fd_ < 0) return false;
    for (;;) {
        ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowSystemError(errno);
        pos_ = 0;
        end_ = static_cast<std::size_t>(got);
        if (got == 0) physicalEnd_ = true;
        return got > 0;
    }
}

bool TextReader::AtEof() {
    if (pos_ == end_ && !Fill()) return true;
    return buffer_[pos_] == kEndMarker;
}

std::uint8_t TextReader::ReadByte() {
    if (AtEof()) return kEndMarker;
    return buffer_[pos_++];
}

void TextReader::ReadLine(std::string& line) {
    line.clear();
    while (!AtEof()) {
        // Scan the buffered bytes up to a line end or the end marker in one go.
        const std::uint8_t* begin = buffer_.data() + pos_;
        const std::uint8_t* stop = buffer_.data() + end_;
        const std::uint8_t* p = begin;
        while (p != stop && *p != '\n' && *p != kEndMarker) ++p;
        for (const std::uint8_t* c = begin; c != p; ++c) {
            if (*c != '\r') line.push_back(static_cast<char>(*c));
        }
        pos_ += static_cast<std::size_t>(p - begin);
        if (p != stop && *p == '\n') {
            ++pos_;
            return;
        }
        if (p != stop) return;  // the end marker: nothing behind it is read
    }
}

std::string TextReader::ReadLine() {
    std::string line;
    ReadLine(line);
    return line;
}

std::string_view TextReader::ReadChunk() {
    if (AtEof()) return {};
    const std::uint8_t* begin = buffer_.data() + pos_;
    const void* marker = std::memchr(begin, kEndMarker, end_ - pos_);
    std::size_t size = marker ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - begin)
                              : end_ - pos_;
    pos_ += size;
    return {reinterpret_cast<const char*>(begin), size};
}

void TextReader::Close() {
    if (fd_ < 0) return;
    int error = CloseChecked(std::exchange(fd_, -1));
    if (error != 0) ThrowSystemError(error);
}

// ---- TextWriter ----

TextWriter::TextWriter(const std::string& fileName) : fileName_(fileName) {
    fd_ = OpenRetrying(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) ThrowSystemError(errno);
    buffer_.reserve(kBufferSize);
}

TextWriter TextWriter::Adopt(int fd, std::string fileName) {
    TextWriter writer;
    writer.fd_ = fd;
    writer.fileName_ = std::move(fileName);
    writer.buffer_.reserve(kBufferSize);
    return writer;
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      fileName_(std::move(other.fileName_)),
      buffer_(std::move(other.buffer_)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        fileName_ = std::move(other.fileName_);
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

TextWriter::~TextWriter() { Release(); }

void TextWriter::Release() noexcept {
    if (fd_ < 0) return;
    try {
        Flush();
    } catch (...) {
        // A file left behind by a failed operation keeps what could be written.
    }
    CloseChecked(fd_);
    fd_ = -1;
}

void TextWriter::WriteByte(std::uint8_t byte) {
    if (buffer_.size() >= kBufferSize) Flush();
    buffer_.push_back(byte);
}

void TextWriter::Write(std::string_view text) {
    while (!text.empty()) {
        if (buffer_.size() >= kBufferSize) Flush();
        std::size_t room = std::min(kBufferSize - buffer_.size(), text.size());
        buffer_.insert(buffer_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(room));
        text.remove_prefix(room);
    }
}

void TextWriter::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

void TextWriter::Flush() {
    std::size_t done = 0;
    while (done < buffer_.size() && fd_ >= 0) {
        ssize_t put = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            int error = errno;
            buffer_.clear();  // never written twice
            ThrowSystemError(error);
        }
        done += static_cast<std::size_t>(put);
    }
    buffer_.clear();
}

void TextWriter::Sync() {
    Flush();
    // Devices and pipes cannot be synced: they report EINVAL or EROFS, which is no failure here.
    if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) ThrowSystemError(errno);
}

void TextWriter::Close() {
    if (fd_ < 0) return;
    try {
        Flush();
    } catch (...) {
        Release();
        throw;
    }
    int error = CloseChecked(std::exchange(fd_, -1));
    if (error != 0) ThrowSystemError(error);
}

void EraseFile(const std::string& fileName) {
    if (::unlink(fileName.c_str()) != 0) ThrowSystemError(errno);
}

}  // namespace nonogram
