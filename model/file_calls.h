// The system calls of the file code, in one place, so that a test or a fuzz target can make the
// N-th call of one kind fail with an error number of its choice. Each call retries while a signal
// interrupts it (except close, which must not be retried) and returns what the system returns:
// -1 with errno set on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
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
    Stat,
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
// fstat(2) of an open file and lstat(2) of a name (a symbolic link itself, not what it names);
// both count as Stat.
int CallStat(int fd, struct stat& info);
int CallLinkStat(const char* path, struct stat& info);

// One kind's pending fault: the call number that fails (0 for none), its error number, and
// whether every later call fails too.
struct PendingFault {
    long at = 0;
    int error = 0;
    bool lasting = false;
};

// The seam's state, one object defined beside the wrappers: they count every call in `counts` and
// fail the call that `faults` names for its kind. The game never writes it; the tests and fuzz
// targets set faults and read counts through the test-support library
// (tests/support/file_faults.h), which reaches the state through this declaration alone.
// `anyFault` stays false until a fault is set, so that counting is all the game's calls cost.
struct FileCallState {
    static constexpr std::size_t kKinds = static_cast<std::size_t>(FileCall::kCount);
    std::array<PendingFault, kKinds> faults{};
    std::array<long, kKinds> counts{};
    bool anyFault = false;
};
extern FileCallState fileCallState;

}  // namespace nonogram
