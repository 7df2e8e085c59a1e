// Helpers shared by the fuzz targets: a private working directory, hard checks that abort (so that
// libFuzzer reports the input), and the promises the loaders make about the Board and the errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/board.h"

namespace nonogram::fuzz {

// Every target that links these helpers gets their LLVMFuzzerInitialize: it makes a fresh
// temporary directory (in /dev/shm where it can) for the files of the process's inputs (so the
// work file "1.lll" is never shared) and removes it at exit. Relative corpus and artifact paths on
// the command line are made absolute first, and crash files go to the directory the target was
// started in unless -artifact_prefix says otherwise.

// While one lives, the private directory is the current directory: each input runs in it, and
// between inputs libFuzzer works where it was started (the job logs of -jobs, which it names
// relative to the current directory, land there).
class InPrivateDirectory {
  public:
    InPrivateDirectory();
    ~InPrivateDirectory();
    InPrivateDirectory(const InPrivateDirectory&) = delete;
    InPrivateDirectory& operator=(const InPrivateDirectory&) = delete;
};

// Prints the message and aborts: libFuzzer then keeps the input as a crash.
[[noreturn]] void Fail(const std::string& message);

inline void Check(bool condition, const char* message) {
    if (!condition) Fail(message);
}

// Writes the bytes to the named file, replacing it.
void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& name);
bool FileExists(const std::string& name);

// The descriptors open in the process at one moment (a listing of /proc/self/fd). A check of
// the code under test takes one before the call and asks the one taken after it what is new:
// descriptors that libFuzzer or the check itself already held (its logs, its corpus files) are
// never counted, whatever it opens between two inputs.
class OpenDescriptors {
  public:
    OpenDescriptors();
    // The descriptors open now that were not then, each with the file it stands for; empty when
    // the code under test left none open.
    std::string OpenedSince(const OpenDescriptors& before) const;

  private:
    std::vector<int> open_;
};

// True for the texts that file errors, number conversions and the loaders' limits produce.
bool IsKnownErrorText(std::string_view text);

}  // namespace nonogram::fuzz
