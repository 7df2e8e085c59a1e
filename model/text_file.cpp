#include "model/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "model/errors.h"
#include "model/file_calls.h"

namespace nonogram {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// A writer into a string saves no system calls by a large buffer.
constexpr std::size_t kTextBufferSize = 4 * 1024;

// How long a write waits for a pipe or device that takes no bytes before it fails.
constexpr int kStalledWriteMilliseconds = 5000;

int CloseChecked(int fd) {
    if (CallClose(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

// Waits until the descriptor takes bytes again; false when it did not within the time.
bool WaitUntilWritable(int fd) {
    pollfd wanted{fd, POLLOUT, 0};
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStalledWriteMilliseconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

int FileErrorCodeFor(int systemError) {
    switch (systemError) {
        case ENOENT:
            return feFileNotFound;
        case ENAMETOOLONG:
        case EINVAL:
        case ENOTDIR:
        case ELOOP:
            return feInvalidFilename;
        case EMFILE:
        case ENFILE:
            return feTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return feAccessDenied;
        case ENOSPC:
        case EDQUOT:
            return feDiskFull;
        default:
            return 0;
    }
}

void ThrowSystemError(int systemError) {
    int code = FileErrorCodeFor(systemError);
    if (code != 0) throw FileError(code);
    throw FileError::FromSystemError(systemError);
}

int OpenRetrying(const std::string& path, int flags, unsigned mode) {
    return CallOpen(path.c_str(), flags, mode);
}

int OpenWithoutFollowing(const std::string& path, int flags, unsigned mode) {
    int fd = OpenRetrying(path, flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != ELOOP) return fd;
    // ELOOP also stands for a loop of links in the folders on the way, which stays what it is.
    struct stat info {};
    const bool link = CallLinkStat(path.c_str(), info) == 0 && S_ISLNK(info.st_mode);
    errno = link ? EACCES : ELOOP;
    return -1;
}

bool MayReuse(const struct stat& info, bool regularOnly) {
    if (!S_ISREG(info.st_mode)) return !regularOnly;
    return info.st_uid == ::geteuid();
}

// ---- TextReader ----

TextReader::TextReader(const std::string& fileName) : buffer_(kBufferSize) {
    data_ = buffer_.data();
    // Without blocking: opening a pipe for reading would wait for a writer.
    fd_ = OpenRetrying(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) ThrowSystemError(errno);
    // Only a regular file is a text to read: a folder, a pipe or a device (which may never end)
    // is refused before anything else of the operation (such as the work file) is created.
    struct stat info {};
    if (CallStat(fd_, info) != 0 || !S_ISREG(info.st_mode)) {
        int error = errno;
        if (info.st_mode != 0 && !S_ISREG(info.st_mode)) error = EACCES;
        Release();
        ThrowSystemError(error);
    }
}

TextReader TextReader::Adopt(int fd) {
    TextReader reader;
    reader.fd_ = fd;
    reader.buffer_.resize(kBufferSize);
    reader.data_ = reader.buffer_.data();
    return reader;
}

TextReader TextReader::FromText(std::string_view text) {
    TextReader reader;
    reader.data_ = reinterpret_cast<const std::uint8_t*>(text.data());
    reader.end_ = text.size();
    reader.physicalEnd_ = true;
    return reader;
}

TextReader::TextReader(TextReader&& other) noexcept { *this = std::move(other); }

TextReader& TextReader::operator=(TextReader&& other) noexcept {
    if (this != &other) {
        Release();
        const bool ownBuffer = other.data_ == other.buffer_.data() && !other.buffer_.empty();
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        data_ = ownBuffer ? buffer_.data() : other.data_;
        pos_ = other.pos_;
        end_ = other.end_;
        physicalEnd_ = other.physicalEnd_;
        other.data_ = nullptr;
        other.pos_ = other.end_ = 0;
        other.physicalEnd_ = true;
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
    ssize_t got = CallRead(fd_, buffer_.data(), buffer_.size());
    if (got < 0) ThrowSystemError(errno);
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    if (got == 0) physicalEnd_ = true;
    return got > 0;
}

bool TextReader::AtEof() {
    if (pos_ == end_ && !Fill()) return true;
    return data_[pos_] == kEndMarker;
}

std::uint8_t TextReader::ReadByte() {
    if (AtEof()) return kEndMarker;
    return data_[pos_++];
}

void TextReader::ReadLine(LineSink& sink) {
    while (!AtEof()) {
        // The buffered bytes up to a line end or the end marker, handed over in runs between CRs.
        const std::uint8_t* begin = data_ + pos_;
        const std::uint8_t* stop = data_ + end_;
        const void* lineEnd = std::memchr(begin, '\n', end_ - pos_);
        const std::uint8_t* p = lineEnd ? static_cast<const std::uint8_t*>(lineEnd) : stop;
        const void* marker = std::memchr(begin, kEndMarker, static_cast<std::size_t>(p - begin));
        if (marker) p = static_cast<const std::uint8_t*>(marker);
        const char* run = reinterpret_cast<const char*>(begin);
        const char* runEnd = reinterpret_cast<const char*>(p);
        while (run != runEnd) {
            const void* cr = std::memchr(run, '\r', static_cast<std::size_t>(runEnd - run));
            const char* upTo = cr ? static_cast<const char*>(cr) : runEnd;
            if (upTo != run)
                sink.Append(std::string_view(run, static_cast<std::size_t>(upTo - run)));
            run = cr ? upTo + 1 : runEnd;
        }
        pos_ += static_cast<std::size_t>(p - begin);
        if (p != stop && *p == '\n') {
            ++pos_;
            return;
        }
        if (p != stop) return;  // the end marker: nothing behind it is read
    }
}

void TextReader::ReadLine(std::string& line) {
    struct WholeLine final : LineSink {
        explicit WholeLine(std::string& text) : text(text) {}
        void Append(std::string_view run) override { text.append(run); }
        std::string& text;
    } whole(line);
    line.clear();
    ReadLine(whole);
}

std::string TextReader::ReadLine() {
    std::string line;
    ReadLine(line);
    return line;
}

std::string_view TextReader::ReadChunk() {
    if (AtEof()) return {};
    const std::uint8_t* begin = data_ + pos_;
    const void* marker = std::memchr(begin, kEndMarker, end_ - pos_);
    std::size_t size =
        marker ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(marker) - begin)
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
    // Without blocking: a pipe without a reader fails (ENXIO) instead of waiting for one. Emptied
    // only once it is known to be a file that may be written over.
    fd_ = OpenWithoutFollowing(fileName, O_WRONLY | O_CREAT | O_NONBLOCK, 0666);
    if (fd_ < 0) ThrowSystemError(errno);
    struct stat info {};
    int error = 0;
    if (CallStat(fd_, info) != 0) {
        error = errno;
    } else if (!MayReuse(info, false)) {
        error = EACCES;
    } else if (S_ISREG(info.st_mode) && CallTruncate(fd_, 0) != 0) {
        error = errno;
    }
    if (error != 0) {
        Release();
        ThrowSystemError(error);
    }
    buffer_.resize(kBufferSize);
}

TextWriter TextWriter::Adopt(int fd, std::string fileName, bool readable) {
    TextWriter writer;
    writer.fd_ = fd;
    writer.readable_ = readable && fd >= 0;
    writer.fileName_ = std::move(fileName);
    writer.buffer_.resize(kBufferSize);
    return writer;
}

TextWriter TextWriter::IntoText(std::string& text) {
    TextWriter writer;
    writer.text_ = &text;
    writer.buffer_.resize(kTextBufferSize);
    return writer;
}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      readable_(std::exchange(other.readable_, false)),
      text_(std::exchange(other.text_, nullptr)),
      fileName_(std::move(other.fileName_)),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        readable_ = std::exchange(other.readable_, false);
        text_ = std::exchange(other.text_, nullptr);
        fileName_ = std::move(other.fileName_);
        buffer_ = std::move(other.buffer_);
        used_ = std::exchange(other.used_, 0);
    }
    return *this;
}

TextWriter::~TextWriter() { Release(); }

void TextWriter::Release() noexcept {
    try {
        Flush();
    } catch (...) {
        // A file left behind by a failed operation keeps what could be written.
    }
    text_ = nullptr;
    if (fd_ < 0) return;
    CloseChecked(fd_);
    fd_ = -1;
    readable_ = false;
}

// Writes out a full buffer; a writer that was moved from gets a buffer again.
void TextWriter::MakeRoom() {
    Flush();
    if (buffer_.empty()) buffer_.resize(kBufferSize);
}

void TextWriter::WriteByte(std::uint8_t byte) {
    if (used_ == buffer_.size()) MakeRoom();
    buffer_[used_++] = byte;
}

void TextWriter::Write(std::string_view text) {
    while (!text.empty()) {
        if (used_ == buffer_.size()) MakeRoom();
        std::size_t room = std::min(buffer_.size() - used_, text.size());
        std::memcpy(buffer_.data() + used_, text.data(), room);
        used_ += room;
        text.remove_prefix(room);
    }
}

void TextWriter::WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
}

void TextWriter::Flush() {
    if (text_ != nullptr) {
        text_->append(reinterpret_cast<const char*>(buffer_.data()), used_);
        used_ = 0;
        return;
    }
    std::size_t done = 0;
    while (done < used_ && fd_ >= 0) {
        ssize_t put = CallWrite(fd_, buffer_.data() + done, used_ - done);
        if (put < 0 && errno == EAGAIN && WaitUntilWritable(fd_)) continue;
        if (put < 0) {
            int error = errno;
            used_ = 0;  // never written twice
            ThrowSystemError(error);
        }
        done += static_cast<std::size_t>(put);
    }
    used_ = 0;
}

void TextWriter::Sync() {
    Flush();
    // Devices and pipes cannot be synced: they report EINVAL or EROFS, which is no failure here.
    if (fd_ >= 0 && CallSync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        ThrowSystemError(errno);
}

void TextWriter::Close() {
    if (fd_ < 0 && text_ == nullptr) return;
    try {
        Flush();
    } catch (...) {
        Release();
        throw;
    }
    text_ = nullptr;
    if (fd_ < 0) return;
    readable_ = false;
    int error = CloseChecked(std::exchange(fd_, -1));
    if (error != 0) ThrowSystemError(error);
}

void EraseFile(const std::string& fileName) {
    if (CallUnlink(fileName.c_str()) != 0) ThrowSystemError(errno);
}

}  // namespace nonogram
