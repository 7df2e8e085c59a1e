#include "model/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "model/errors.h"
#include "model/file_calls.h"
#include "model/safe_replacement.h"
#include "model/scramble.h"

namespace nonogram {
namespace {

// Whether the descriptor and the name stand for the same file.
bool SameFile(int fd, const char* name) {
    struct stat byDescriptor {
    }, byName{};
    return ::fstat(fd, &byDescriptor) == 0 && ::stat(name, &byName) == 0 &&
           byDescriptor.st_dev == byName.st_dev && byDescriptor.st_ino == byName.st_ino;
}

}  // namespace

TextWriter CreateWorkFile() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(kWorkFileWaitSeconds);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        // Not emptied yet: another program may still be using it.
        int fd = OpenRetrying(WorkFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
        if (fd < 0) ThrowSystemError(errno);
        TextWriter work = TextWriter::Adopt(fd, WorkFile, true);
        struct stat info {};
        if (::fstat(fd, &info) != 0) ThrowSystemError(errno);
        if (!S_ISREG(info.st_mode)) ThrowSystemError(EACCES);
        while (CallTryLock(fd) != 0) {
            if (errno != EWOULDBLOCK) ThrowSystemError(errno);
            if (Clock::now() >= deadline) throw GameError(kWorkFileBusyText);
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
        // The program that held the lock may have erased the file meanwhile: then this one is
        // no longer the work file, and the name is taken again.
        if (!SameFile(fd, WorkFile)) {
            if (Clock::now() >= deadline) throw GameError(kWorkFileBusyText);
            continue;
        }
        if (CallTruncate(fd, 0) != 0) ThrowSystemError(errno);
        return work;
    }
}

TextWriter DescrambleToWorkFile(const std::string& fileName) {
    TextReader source(fileName);
    TextWriter work = CreateWorkFile();
    Transcode(source, work);
    source.Close();
    return work;
}

TextReader ReopenWorkFile(TextWriter& workFile) {
    if (!workFile.Readable()) {
        workFile.Close();
        return TextReader(WorkFile);
    }
    workFile.Flush();
    // A second descriptor of the same open file: the lock stays with the writer.
    int fd = ::fcntl(workFile.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) ThrowSystemError(errno);
    TextReader reader = TextReader::Adopt(fd);
    if (CallSeekStart(fd) != 0) ThrowSystemError(errno);
    return reader;
}

void ScrambleWorkFileTo(TextWriter& workFile, const std::string& fileName) {
    ReplaceFileSafely(fileName, [&](TextWriter& target) {
        TextReader plain = ReopenWorkFile(workFile);
        Transcode(plain, target);
        plain.Close();
    });
    // The new file is in place: the save has succeeded whatever happens to the work file now. One
    // that cannot be erased is left behind, and the next load or save replaces it.
    CallUnlink(WorkFile);
    workFile = TextWriter::Adopt(-1, "");
}

void EraseWorkFile() { EraseFile(WorkFile); }

void EraseWorkFile(TextWriter& workFile) {
    EraseFile(WorkFile);
    workFile = TextWriter::Adopt(-1, "");
}

}  // namespace nonogram
