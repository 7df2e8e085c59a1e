#include "model/safe_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string_view>

#include "model/file_calls.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using WriteContent = std::function<void(TextWriter&)>;

// How the target of a scrambled write is reached.
struct TargetPlan {
    bool replace = false;  // write a temporary file and rename it over the target
    std::string path;      // the file finally written or replaced
    bool exists = false;
    mode_t mode = 0;  // permissions of an existing target
    gid_t group = 0;
};

TargetPlan PlanTarget(const std::string& fileName) {
    TargetPlan plan;
    plan.path = fileName;
    struct stat info {};
    if (CallLinkStat(fileName.c_str(), info) != 0) {
        if (errno != ENOENT) ThrowSystemError(errno);
        plan.replace = true;  // a new file
        return plan;
    }
    // A symbolic link is never written through, and another user's file never replaced: either
    // may have been planted where the player saves, to have the game overwrite what it names.
    if (S_ISLNK(info.st_mode) || !MayReuse(info, false)) ThrowSystemError(EACCES);
    if (!S_ISREG(info.st_mode)) return plan;
    plan.replace = true;
    plan.exists = true;
    plan.mode = info.st_mode & 07777;
    plan.group = info.st_gid;
    return plan;
}

// A rename would replace a read-only file in a writable folder: make sure the target itself
// could be written, without changing it.
void CheckWritable(const std::string& path) {
    int fd = OpenWithoutFollowing(path, O_WRONLY | O_NONBLOCK);
    if (fd < 0) ThrowSystemError(errno);
    CallClose(fd);
}

bool IsDecimal(std::string_view text) {
    if (text.empty() || text.size() > 18) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

// The process number in the name of a temporary file of the target ("." NAME "." PID "." N
// ".tmp"), or 0 when the name is not of that pattern.
pid_t TemporaryOwner(std::string_view name, const std::string& prefix) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return 0;
    }
    std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos || !IsDecimal(middle.substr(0, dot)) ||
        !IsDecimal(middle.substr(dot + 1))) {
        return 0;
    }
    long long pid = std::stoll(std::string(middle.substr(0, dot)));
    return pid > 0 && pid <= 0x3FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files beside the target that were left by processes that are gone (a
// save killed midway): only regular files of this process's user, whatever else bears such a
// name. Failures only leave them where they are.
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        pid_t owner = TemporaryOwner(entry->d_name, prefix);
        if (owner == 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        const fs::path stale = folder / entry->d_name;
        struct stat info {};
        if (CallLinkStat(stale.c_str(), info) != 0 || !MayReuse(info, true)) continue;
        CallUnlink(stale.c_str());
    }
    ::closedir(listing);
}

// Lets go of a temporary file (releasing it first) and removes it.
void DiscardTemporary(TextWriter& temporary, const std::string& path) {
    temporary = TextWriter::Adopt(-1, "");
    CallUnlink(path.c_str());
}

// Gives the new file the replaced file's group and permission bits (the owner is this process's
// user for both): the group where the process may set it (which may clear set-id bits, so it goes
// first), the bits always.
bool TakeOverAttributes(int fd, const TargetPlan& plan) {
    if (!plan.exists) return true;
    [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(-1), plan.group);
    return ::fchmod(fd, plan.mode) == 0;
}

// Creates a fresh temporary file in the target's folder: the descriptor, or -1 with errno set.
int OpenTemporaryBeside(const TargetPlan& plan, std::string& name) {
    fs::path target(plan.path);
    fs::path folder = target.parent_path();
    std::string stem = TemporaryPrefix(target) + std::to_string(::getpid()) + ".";
    for (int attempt = 0;; ++attempt) {
        fs::path candidate = folder / (stem + std::to_string(attempt) + ".tmp");
        int fd = OpenWithoutFollowing(candidate.string(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            name = candidate.string();
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
}

void SyncFolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    int fd = OpenRetrying(folder.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // durability of the rename only; the content is already safe
    CallSync(fd);
    CallClose(fd);
}

// Errors after which a file the player may write is still reachable in place.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

void WriteInPlace(const std::string& path, const WriteContent& write, bool sync) {
    TextWriter target(path);
    write(target);
    if (sync) target.Sync();
    target.Close();
}

// True when the new file is in place; false when the folder refused a temporary file or its
// rename while the target exists, so that the caller writes in place.
bool ReplaceTarget(const TargetPlan& plan, const WriteContent& write) {
    if (plan.exists) CheckWritable(plan.path);
    RemoveStaleTemporaries(fs::path(plan.path).parent_path(), plan.path);
    std::string temporaryName;
    int fd = OpenTemporaryBeside(plan, temporaryName);
    if (fd < 0) {
        if (plan.exists && FolderRefuses(errno)) return false;
        ThrowSystemError(errno);
    }
    TextWriter temporary = TextWriter::Adopt(fd, temporaryName);
    try {
        if (!TakeOverAttributes(fd, plan)) ThrowSystemError(errno);
        write(temporary);
        temporary.Sync();
        temporary.Close();
        if (CallRename(temporaryName.c_str(), plan.path.c_str()) != 0) {
            int error = errno;
            if (plan.exists && FolderRefuses(error)) {
                DiscardTemporary(temporary, temporaryName);
                return false;
            }
            ThrowSystemError(error);
        }
    } catch (...) {
        DiscardTemporary(temporary, temporaryName);
        throw;
    }
    SyncFolderOf(plan.path);
    return true;
}

}  // namespace

void ReplaceFileSafely(const std::string& fileName, const WriteContent& write) {
    TargetPlan plan = PlanTarget(fileName);
    if (!plan.replace) {
        WriteInPlace(plan.path, write, false);
    } else if (!ReplaceTarget(plan, write)) {
        WriteInPlace(plan.path, write, true);
    }
}

}  // namespace nonogram
