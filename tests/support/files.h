// Small helpers for tests that read and write whole files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "model/scramble.h"

namespace nonogram::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether every byte reached the file.
inline bool WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return out.good();
}

inline std::string Scrambled(std::string_view plain) {
    std::string text(plain);
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) ^ ScrambleKey);
    return text;
}

// Writes `plain` scrambled into `path`, the way a puzzle or saved-game file is stored.
inline void WriteScrambled(const std::filesystem::path& path, const std::string& plain) {
    WriteBytes(path, Scrambled(plain));
}

}  // namespace nonogram::testing
