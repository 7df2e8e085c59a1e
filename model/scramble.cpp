#include "model/scramble.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/errors.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;

// How the target of a scrambled write is reached.
struct TargetPlan {
    bool replace = false;    // write a temporary file and rename it over the target
    std::string path;        // the file finally written or replaced (symbolic links resolved)
    bool exists = false;
    mode_t mode = 0;         // permissions of an existing target
};

TargetPlan PlanTarget(const std::string& fileName) {
    TargetPlan plan;
    plan.path = fileName;
    struct stat info {};
    if (::lstat(fileName.c_str(), &info) != 0) {
        if (errno != ENOENT) ThrowSystemError(errno);
        plan.replace = true;  // a new file
        return plan;
    }
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        fs::path resolved = fs::canonical(fileName, error);
        if (error || ::stat(resolved.c_str(), &info) != 0) return plan;  // dangling: in place
        plan.path = resolved.string();
    }
    if (!S_ISREG(info.st_mode)) return plan;
    plan.replace = true;
    plan.exists = true;
    plan.mode = info.st_mode & 07777;
    return plan;
}

// A rename would replace a read-only file in a writable folder: make sure the target itself
// could be written, without changing it.
void CheckWritable(const std::string& path) {
    int fd = OpenRetrying(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) ThrowSystemError(errno);
    ::close(fd);
}

// Lets go of a temporary file (releasing it first) and removes it.
void DiscardTemporary(TextWriter& temporary, const std::string& path) {
    temporary = TextWriter::Adopt(-1, "");
    ::unlink(path.c_str());
}

// Creates a fresh temporary file in the target's folder.
TextWriter CreateTemporaryBeside(const TargetPlan& plan) {
    fs::path target(plan.path);
    fs::path folder = target.parent_path();
    std::string stem = "." + target.filename().string();
    for (int attempt = 0;; ++attempt) {
        fs::path candidate = folder / (stem + "." + std::to_string(::getpid()) + "." +
                                       std::to_string(attempt) + ".tmp");
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            TextWriter writer = TextWriter::Adopt(fd, candidate.string());
            if (plan.exists && ::fchmod(fd, plan.mode) != 0) {
                int error = errno;
                DiscardTemporary(writer, candidate.string());
                ThrowSystemError(error);
            }
            return writer;
        }
        if (errno != EEXIST && errno != EINTR) ThrowSystemError(errno);
    }
}

void SyncFolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // durability of the rename only; the content is already safe
    ::fsync(fd);
    ::close(fd);
}

void CopyWorkFileInto(TextWriter& workFile, TextWriter& target) {
    TextReader plain = ReopenWorkFile(workFile);
    Transcode(plain, target);
    plain.Close();
}

void ReplaceTarget(TextWriter& workFile, const TargetPlan& plan) {
    if (plan.exists) CheckWritable(plan.path);
    TextWriter temporary = CreateTemporaryBeside(plan);
    std::string temporaryName = temporary.FileName();
    try {
        CopyWorkFileInto(workFile, temporary);
        temporary.Sync();
        temporary.Close();
        if (::rename(temporaryName.c_str(), plan.path.c_str()) != 0) ThrowSystemError(errno);
    } catch (...) {
        DiscardTemporary(temporary, temporaryName);
        throw;
    }
    SyncFolderOf(plan.path);
}

}  // namespace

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

TextWriter DescrambleToWorkFile(const std::string& fileName) {
    TextReader source(fileName);
    TextWriter work(WorkFile);
    Transcode(source, work);
    source.Close();
    return work;
}

TextReader ReopenWorkFile(TextWriter& workFile) {
    workFile.Close();
    return TextReader(WorkFile);
}

void ScrambleWorkFileTo(TextWriter& workFile, const std::string& fileName) {
    TargetPlan plan = PlanTarget(fileName);
    if (plan.replace) {
        ReplaceTarget(workFile, plan);
    } else {
        TextWriter target(plan.path);
        CopyWorkFileInto(workFile, target);
        target.Close();
    }
    EraseWorkFile();
}

void EraseWorkFile() { EraseFile(WorkFile); }

}  // namespace nonogram
