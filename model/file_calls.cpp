/*
 * Wraps the POSIX file calls so that a chosen one can be made to fail on demand. Each wrapper
 * first asks Fails, which counts the call in the shared fileCallState and, when a pending fault
 * matches, sets errno so that the wrapper returns -1 as the system call would. Otherwise the real
 * call runs, in places through Retrying, which repeats it while a signal interrupts it.
 */
#include "model/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace nonogram {

FileCallState fileCallState;

namespace {

// Counts the call; true (with errno set) when it is to fail.
bool Fails(FileCall call) {
    const auto kind = static_cast<std::size_t>(call);
    const long number = ++fileCallState.counts[kind];
    if (!fileCallState.anyFault) return false;
    const PendingFault& fault = fileCallState.faults[kind];
    // With at = 3, calls 1 and 2 run, call 3 fails, and call 4 onwards runs again unless lasting
    // is set; at = 0 means no fault for this kind.
    if (fault.at == 0 || number < fault.at || (number > fault.at && !fault.lasting)) return false;
    errno = fault.error;
    return true;
}

// An injected EINTR does not reach this loop, because the wrapper returns before it; repeats are
// not counted as calls.
template <typename Call>
auto Retrying(Call&& call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

int CallOpen(const char* path, int flags, unsigned mode) {
    if (Fails(FileCall::Open)) return -1;
    return Retrying([&] { return ::open(path, flags, mode); });
}

ssize_t CallRead(int fd, void* data, std::size_t size) {
    if (Fails(FileCall::Read)) return -1;
    return Retrying([&] { return ::read(fd, data, size); });
}

ssize_t CallWrite(int fd, const void* data, std::size_t size) {
    if (Fails(FileCall::Write)) return -1;
    return Retrying([&] { return ::write(fd, data, size); });
}

int CallSync(int fd) {
    if (Fails(FileCall::Sync)) return -1;
    return Retrying([&] { return ::fsync(fd); });
}

int CallRename(const char* from, const char* to) {
    if (Fails(FileCall::Rename)) return -1;
    return ::rename(from, to);
}

int CallTryLock(int fd) {
    if (Fails(FileCall::Lock)) return -1;
    return Retrying([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

int CallTruncate(int fd, off_t size) {
    if (Fails(FileCall::Truncate)) return -1;
    return Retrying([&] { return ::ftruncate(fd, size); });
}

off_t CallSeekStart(int fd) {
    if (Fails(FileCall::Seek)) return -1;
    return ::lseek(fd, 0, SEEK_SET);
}

int CallUnlink(const char* path) {
    if (Fails(FileCall::Unlink)) return -1;
    return ::unlink(path);
}

int CallClose(int fd) {
    if (Fails(FileCall::Close)) {
        // The descriptor is released as a failing close releases it.
        int error = errno;
        ::close(fd);
        // The real close may change errno, so the injected error is put back.
        errno = error;
        return -1;
    }
    // close() must not be retried on EINTR on Linux: the descriptor is gone either way.
    return ::close(fd);
}

int CallStat(int fd, struct stat& info) {
    if (Fails(FileCall::Stat)) return -1;
    return ::fstat(fd, &info);
}

// Shares its counter with CallStat, so a fault's position counts both. A symbolic link is
// described itself, not followed.
int CallLinkStat(const char* path, struct stat& info) {
    if (Fails(FileCall::Stat)) return -1;
    return ::lstat(path, &info);
}

}  // namespace nonogram
