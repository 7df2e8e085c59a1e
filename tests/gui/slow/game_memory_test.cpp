// The game's memory on a line of a gigabyte, in a test that takes seconds: a puzzle whose line is
// 1 GB long is opened through New, and the process's peak memory while it loads is read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/gui/game_fixture.h"

namespace nonogram::testing {
namespace {

// A figure of /proc/self/status in kilobytes ("VmHWM", the peak, or "VmRSS", the present).
long StatusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

// Starts the peak over at the present figure.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

using GameMemoryTest = GameTest;

TEST_F(GameMemoryTest, AGigabyteLineIsOpenedWithAPeakUnder64Megabytes) {
    constexpr long kLimitKilobytes = 64 * 1024;
    // A sparse file: a gigabyte of zero bytes, which descramble to one line of the byte 0xA7.
    const std::string puzzle = MapPath("long.jkr");
    WriteBytes(puzzle, "");
    ASSERT_EQ(::truncate(puzzle.c_str(), static_cast<off_t>(1ull << 30)), 0);
    TakeEvents();
    ASSERT_TRUE(ResetPeak());
    const long before = StatusKilobytes("VmRSS");
    OpenPuzzle("long.jkr");
    const long peak = StatusKilobytes("VmHWM");
    std::filesystem::remove(puzzle);
    const std::string quoted(197, static_cast<char>(0xA7));
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew",
                                    "error '" + quoted + "...' is not a valid integer value."}));
    std::printf("the game opening a gigabyte line: %.1f MB before, peak %.1f MB\n",
                static_cast<double>(before) / 1024.0, static_cast<double>(peak) / 1024.0);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kLimitKilobytes);
    EXPECT_LT(peak - before, 8 * 1024) << "the line itself is never held";
}

}  // namespace
}  // namespace nonogram::testing
