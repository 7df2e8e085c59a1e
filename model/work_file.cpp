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

// Whether the name stands for the file open as `fd`: 1 when it does, 0 when it names another file
// (a symbolic link counts as another) or nothing, -1 with errno set when this cannot be told.
int NameStandsFor(int fd, const char* name) {
    struct stat byDescriptor {
    }, byName{};
    if (CallStat(fd, byDescriptor) != 0) return -1;
    if (CallLinkStat(name, byName) != 0) return errno == ENOENT ? 0 : -1;
    return byDescriptor.st_dev == byName.st_dev && byDescriptor.st_ino == byName.st_ino ? 1 : 0;
}

// The work file is emptied, read and erased: only a regular file of this process's user with no
// other name is taken over, so that nothing planted under its name (a link, a pipe, another
// user's file, a second name of a file of the player's) is ever touched.
bool MayTakeOver(const struct stat& info) { return MayReuse(info, true) && info.st_nlink <= 1; }

// Erases the work file by its name while `fd` still holds it; a name that stands for another
// file by now is not this operation's to remove and stays.
void EraseByName(int fd) {
    int standsFor = NameStandsFor(fd, WorkFile);
    if (standsFor < 0) ThrowSystemError(errno);
    if (standsFor == 1) EraseFile(WorkFile);
}

}  // namespace

TextWriter CreateWorkFile() {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(kWorkFileWaitSeconds);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        // Not emptied yet: another program may still be using it.
        int fd = OpenWithoutFollowing(WorkFile, O_RDWR | O_CREAT | O_NONBLOCK, 0666);
        if (fd < 0) ThrowSystemError(errno);
        TextWriter work = TextWriter::Adopt(fd, WorkFile, true);
        struct stat info {};
        if (CallStat(fd, info) != 0) ThrowSystemError(errno);
        if (!MayTakeOver(info)) ThrowSystemError(EACCES);
        while (CallTryLock(fd) != 0) {
            if (errno != EWOULDBLOCK) ThrowSystemError(errno);
            if (Clock::now() >= deadline) throw GameError(kWorkFileBusyText);
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
        // The program that held the lock may have erased the file meanwhile: then this one is
        // no longer the work file, and the name is taken again.
        int standsFor = NameStandsFor(fd, WorkFile);
        if (standsFor < 0) ThrowSystemError(errno);
        if (standsFor == 0) {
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

TextWriter CopyToWorkFile(const std::string& fileName) {
    TextReader source(fileName);
    TextWriter work = CreateWorkFile();
    for (std::string_view chunk = source.ReadChunk(); !chunk.empty(); chunk = source.ReadChunk())
        work.Write(chunk);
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
    if (NameStandsFor(workFile.Descriptor(), WorkFile) == 1) CallUnlink(WorkFile);
    workFile = TextWriter::Adopt(-1, "");
}

void EraseWorkFile() {
    struct stat info {};
    if (CallLinkStat(WorkFile, info) == 0 && !MayTakeOver(info)) ThrowSystemError(EACCES);
    EraseFile(WorkFile);
}

void EraseWorkFile(TextWriter& workFile) {
    if (workFile.Descriptor() >= 0) {
        EraseByName(workFile.Descriptor());
    } else {
        EraseWorkFile();
    }
    workFile = TextWriter::Adopt(-1, "");
}

}  // namespace nonogram
