// Helpers shared by the fuzz targets: a private working directory, hard checks that abort (so that
// libFuzzer reports the input), and the promises the loaders make about the Board and the errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/board.h"

namespace nonogram::fuzz {

// Makes a fresh temporary directory (in /dev/shm where it can) the current directory for the whole
// process (so the work file "1.lll" is never shared) and removes it at exit. Called from
// LLVMFuzzerInitialize with its arguments: relative corpus and artifact paths on the command line
// are made absolute first, and crash files go to the directory the target was started in unless
// -artifact_prefix says otherwise.
void EnterPrivateDirectory(int* argc, char*** argv);

// Prints the message and aborts: libFuzzer then keeps the input as a crash.
[[noreturn]] void Fail(const std::string& message);

inline void Check(bool condition, const char* message) {
    if (!condition) Fail(message);
}

// Writes the bytes to the named file, replacing it.
void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& name);
bool FileExists(const std::string& name);

// A figure that grows when the process keeps one more file open (the lowest free descriptor).
int OpenFileCount();

// True for the texts that file errors, number conversions and the loaders' limits produce.
bool IsKnownErrorText(std::string_view text);

}  // namespace nonogram::fuzz
