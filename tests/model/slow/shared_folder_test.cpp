// File tests that take seconds: lines of 200 MB, two programs loading and saving in one folder
// for thousands of rounds, a work file kept by another program, and a pipe whose reader stops
// taking bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "model/board.h"
#include "model/board_view.h"
#include "model/errors.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/scramble.h"
#include "model/work_file.h"
#include "tests/support/error_of.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;
using testing::ReadBytes;
using testing::Scrambled;
using testing::ScratchDir;
using testing::WriteBytes;
using testing::WriteScrambled;

std::string PuzzleText(int width, int height) {
    std::string text =
        std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n2\r\n2\r\ngorizontal\r\n";
    for (int column = 1; column <= width; ++column)
        text += std::to_string(column % 3 + 1) + "\r\nh\r\n";
    text += "vertical\r\n";
    for (int row = 1; row <= height; ++row) text += std::to_string(row % 4 + 1) + "\r\nh\r\n";
    return text + "end\r\n";
}

// Writes `size` bytes of the scrambled character `c` and then the scrambled `tail`.
void WriteLongLine(const fs::path& file, std::size_t size, char c, const std::string& tail) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string piece(1 << 20,
                            static_cast<char>(static_cast<unsigned char>(c) ^ ScrambleKey));
    for (std::size_t left = size; left > 0;) {
        std::size_t n = std::min(left, piece.size());
        ASSERT_EQ(std::fwrite(piece.data(), 1, n, out), n);
        left -= n;
    }
    const std::string scrambledTail = Scrambled(tail);
    ASSERT_EQ(std::fwrite(scrambledTail.data(), 1, scrambledTail.size(), out),
              scrambledTail.size());
    ASSERT_EQ(std::fclose(out), 0);
}

TEST(LongLines, ALineOf200MegabytesIsReadAndQuotedBriefly) {
    ScratchDir dir;
    constexpr std::size_t kSize = 200u << 20;
    BoardView view;
    // A first line of digits: not a number (out of range), quoted by its first 200 characters.
    WriteLongLine("digits.jkr", kSize, '7', "\r\n4\r\n");
    Board board;
    EXPECT_EQ(ErrorOf([&] { LoadPuzzle("digits.jkr", board, view); }),
              "'" + std::string(200, '7') + "...' is not a valid integer value");
    fs::remove("digits.jkr");
    fs::remove(WorkFile);
    // A fifth line that is neither keyword is read whole and skipped: the puzzle loads.
    {
        const std::string head = "2\r\n4\r\n2\r\n1\r\n";
        std::FILE* out = std::fopen("skipped.jkr", "wb");
        ASSERT_NE(out, nullptr);
        const std::string scrambledHead = Scrambled(head);
        std::fwrite(scrambledHead.data(), 1, scrambledHead.size(), out);
        std::fclose(out);
    }
    WriteLongLine("tail.part", kSize, 'q', "\r\n");
    {
        std::FILE* out = std::fopen("skipped.jkr", "ab");
        std::FILE* in = std::fopen("tail.part", "rb");
        ASSERT_TRUE(out && in);
        std::string piece(1 << 20, '\0');
        for (std::size_t n; (n = std::fread(piece.data(), 1, piece.size(), in)) > 0;)
            std::fwrite(piece.data(), 1, n, out);
        std::fclose(in);
        std::fclose(out);
        fs::remove("tail.part");
    }
    EXPECT_EQ(ErrorOf([&] { LoadPuzzle("skipped.jkr", board, view); }), "");
    EXPECT_EQ(board.GridWidth, 2);
    EXPECT_EQ(board.ColumnClues[1][1], 0);
    EXPECT_FALSE(fs::exists(WorkFile));
}

// Two programs in one folder, each loading its own puzzle, saving its game and loading that
// game again, round after round. Every save must hold its own game, and no operation may fail.
TEST(SharedFolder, TwoProgramsNeverMixTheirWorkFiles) {
    ScratchDir dir;
    constexpr int kRounds = 2000;
    struct Program {
        std::string puzzle, game;
        int width, height;
    };
    const Program programs[] = {{"a.jkr", "a.sav", 5, 5}, {"b.jkr", "b.sav", 50, 49}};
    for (const Program& p : programs) WriteScrambled(p.puzzle, PuzzleText(p.width, p.height));

    auto play = [&](const Program& p) {
        BoardView view;
        Board board;
        int falseErrors = 0, wrongFiles = 0;
        std::string expected;
        for (int round = 0; round < kRounds; ++round) {
            std::string error = ErrorOf([&] { LoadPuzzle(p.puzzle, board, view); });
            if (!error.empty() || board.GridWidth != p.width || board.GridHeight != p.height) {
                (error.empty() ? wrongFiles : falseErrors) += 1;
                std::fprintf(stderr, "%s round %d: load '%s', width %d\n", p.puzzle.c_str(), round,
                             error.c_str(), board.GridWidth);
                continue;
            }
            board.SourceKind = skPuzzle;
            board.Cells[CellIndex(1 + round % p.width, 1)] = csFilled;
            error = ErrorOf([&] { SaveGame(board, p.puzzle, p.game); });
            if (!error.empty()) {
                ++falseErrors;
                std::fprintf(stderr, "%s round %d: save '%s'\n", p.game.c_str(), round,
                             error.c_str());
                continue;
            }
            Board back;
            error = ErrorOf([&] { LoadSavedGame(p.game, back, view); });
            if (!error.empty()) {
                ++falseErrors;
                std::fprintf(stderr, "%s round %d: reload '%s'\n", p.game.c_str(), round,
                             error.c_str());
            } else if (back.GridWidth != p.width || back.Cells != board.Cells) {
                ++wrongFiles;
                std::fprintf(stderr, "%s round %d: the saved game is another\n", p.game.c_str(),
                             round);
            }
        }
        return falseErrors * 10000 + wrongFiles;
    };

    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = ::fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            int result = play(programs[i]);
            // The two counts, handed back through a file of their own.
            WriteBytes("result." + std::to_string(i), std::to_string(result));
            ::_exit(0);
        }
    }
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        ::waitpid(children[i], &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const int result = std::stoi(ReadBytes("result." + std::to_string(i)));
        EXPECT_EQ(result / 10000, 0) << programs[i].puzzle << ": false errors";
        EXPECT_EQ(result % 10000, 0) << programs[i].puzzle << ": wrong files";
    }
    EXPECT_FALSE(fs::exists(WorkFile));
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        temporaries += entry.path().extension() == ".tmp";
    EXPECT_EQ(temporaries, 0);
}

// Another program keeps the work file locked: a load waits for it and then fails clearly,
// leaving that program's file alone; once the lock is free the load goes through.
TEST(SharedFolder, AWorkFileKeptByAnotherProgramFailsAfterAFewSeconds) {
    ScratchDir dir;
    WriteScrambled("p.jkr", PuzzleText(5, 5));
    WriteBytes(WorkFile, "another program's text");
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        int fd = ::open(WorkFile, O_RDWR);
        char c = ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        [[maybe_unused]] ssize_t put = ::write(ready[1], &c, 1);
        [[maybe_unused]] ssize_t got = ::read(release[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    BoardView view;
    Board board;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { LoadPuzzle("p.jkr", board, view); }), kWorkFileBusyText);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(kWorkFileWaitSeconds));
    EXPECT_EQ(ReadBytes(WorkFile), "another program's text");

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(ErrorOf([&] { LoadPuzzle("p.jkr", board, view); }), "");
    EXPECT_EQ(board.GridWidth, 5);
    EXPECT_FALSE(fs::exists(WorkFile));
}

// A pipe whose reader takes nothing: the save gives up after a few seconds instead of hanging.
TEST(SharedFolder, APipeWhoseReaderStopsFailsTheSaveAfterAFewSeconds) {
    ScratchDir dir;
    // A saved game of 20 blocks: far more than a pipe holds.
    std::string text = PuzzleText(5, 5);
    for (int block = 0; block < 20; ++block) {
        for (int index = 100; index <= 5000; ++index) text += "0\r\n";
    }
    WriteScrambled("big.sav", text);
    ASSERT_EQ(::mkfifo("pipe.sav", 0666), 0);
    int stalled = ::open("pipe.sav", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);

    Board board;
    board.SourceKind = skSavedGame;
    EXPECT_EQ(ErrorOf([&] { SaveGame(board, "big.sav", "pipe.sav"); }),
              "I/O error " + std::to_string(EAGAIN));
    ::close(stalled);
}

}  // namespace
}  // namespace nonogram
