// Runs a stretch of a test without the super-user's right to ignore file permissions, so that
// read-only files and folders behave as they do for a player. Does nothing for ordinary users.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>

namespace nonogram::testing {

inline constexpr uid_t kNobody = 65534;

class Unprivileged {
  public:
    // `folder` is handed to the unprivileged user first, so that it can work there.
    explicit Unprivileged(const std::filesystem::path& folder) : wasRoot_(::geteuid() == 0) {
        if (!wasRoot_) return;
        if (::chown(folder.c_str(), kNobody, kNobody) != 0) return;
        active_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~Unprivileged() {
        if (!wasRoot_) return;
        [[maybe_unused]] int a = ::seteuid(0);
        [[maybe_unused]] int b = ::setegid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False only when the super-user could not give up its rights.
    bool Active() const { return !wasRoot_ || active_; }

  private:
    bool wasRoot_;
    bool active_ = false;
};

}  // namespace nonogram::testing
