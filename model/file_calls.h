// The system calls of the file code, in one place, so that a test or a fuzz target can make the
// N-th call of one kind fail with an error number of its choice. Each call retries while a signal
// interrupts it (except close, which must not be retried) and returns what the system returns:
// -1 with errno set on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace nonogram {

enum class FileCall {
    Open,
    Read,
    Write,
    Sync,
    Rename,
    Lock,
    Truncate,
    Seek,
    Unlink,
    Close,
    kCount
};

int CallOpen(const char* path, int flags, unsigned mode = 0);
ssize_t CallRead(int fd, void* data, std::size_t size);
ssize_t CallWrite(int fd, const void* data, std::size_t size);
int CallSync(int fd);
int CallRename(const char* from, const char* to);
// flock(2) with LOCK_EX | LOCK_NB.
int CallTryLock(int fd);
int CallTruncate(int fd, off_t size);
off_t CallSeekStart(int fd);
int CallUnlink(const char* path);
int CallClose(int fd);

// Makes the nth next call of that kind (1 = the very next one) fail with `error`; one fault per
// kind is pending at a time. A later call of the same kind replaces it.
void InjectFault(FileCall call, int nth, int error);
// Makes every call of that kind fail with `error` from the nth next one on, until cleared.
void InjectLastingFault(FileCall call, int nth, int error);
void ClearFaults();
// The calls of that kind made since the last ClearFaults.
long CallCount(FileCall call);

}  // namespace nonogram
