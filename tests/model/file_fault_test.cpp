// The file operations under hostile conditions: a working directory that cannot be written, a
// save target that is read-only, a target folder that is missing, a full disk, and a game killed
// while it saves over its own file. Whatever happens, the player's earlier saved game survives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "model/board.h"
#include "model/board_view.h"
#include "model/dialog_file_names.h"
#include "model/errors.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/work_file.h"
#include "tests/support/error_of.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;
using testing::ExamplePuzzle;
using testing::ReadBytes;
using testing::Scrambled;
using testing::ScratchDir;
using testing::WriteBytes;

bool SameBoard(const Board& a, const Board& b) {
    return a.Cells == b.Cells && a.GridWidth == b.GridWidth && a.GridHeight == b.GridHeight &&
           a.TopDepth == b.TopDepth && a.LeftDepth == b.LeftDepth &&
           a.ColumnClues == b.ColumnClues && a.RowClues == b.RowClues &&
           a.ColumnRuns == b.ColumnRuns && a.RowRuns == b.RowRuns && a.SourceKind == b.SourceKind;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

// A directory that nobody may write into: as root (who ignores permission bits) a read-only bind
// mount of the directory onto itself, otherwise permission bits r-x (and r-- on its files).
class ReadOnlyDirectory {
  public:
    explicit ReadOnlyDirectory(fs::path path) : path_(std::move(path)) {
        if (!RunningAsRoot()) {
            // As on a read-only medium, its files may not be written either (a writable file in a
            // locked folder is saved in place).
            for (const fs::directory_entry& entry : fs::directory_iterator(path_))
                fs::permissions(entry.path(), fs::perms::owner_read);
            fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
            ok_ = true;
            return;
        }
        const char* p = path_.c_str();
        if (::mount(p, p, nullptr, MS_BIND, nullptr) != 0) {
            reason_ = std::string("bind mount failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, p, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            reason_ = std::string("read-only remount failed: ") + std::strerror(errno);
            return;
        }
        ok_ = true;
    }
    ~ReadOnlyDirectory() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!RunningAsRoot()) fs::permissions(path_, fs::perms::owner_all, ignored);
    }
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }

  private:
    fs::path path_;
    bool mounted_ = false;
    bool ok_ = false;
    std::string reason_;
};

// A file that cannot be written, replaced or removed: as root the immutable attribute, otherwise
// permission bits r--.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(fs::path path) : path_(std::move(path)) {
        if (!RunningAsRoot()) {
            fs::permissions(path_, fs::perms::owner_read);
            ok_ = true;
            return;
        }
        ok_ = SetImmutable(true);
        if (!ok_)
            reason_ =
                std::string("the immutable attribute is not available: ") + std::strerror(errno);
    }
    ~ReadOnlyFile() {
        std::error_code ignored;
        if (RunningAsRoot()) {
            if (ok_) SetImmutable(false);
        } else {
            fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, ignored);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }

  private:
    bool SetImmutable(bool on) {
        int fd = ::open(path_.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    fs::path path_;
    bool ok_ = false;
    std::string reason_;
};

// A small tmpfs mounted on a fresh directory (root only).
class SmallDisk {
  public:
    SmallDisk(fs::path path, const char* size) : path_(std::move(path)) {
        fs::create_directory(path_);
        if (!RunningAsRoot()) {
            reason_ = "mounting a small tmpfs needs root";
            return;
        }
        std::string options = std::string("size=") + size;
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("tmpfs mount failed: ") + std::strerror(errno);
            return;
        }
        ok_ = true;
    }
    ~SmallDisk() {
        if (ok_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return ok_; }
    const std::string& reason() const { return reason_; }

    // Fills the disk up with a filler file until nothing more fits.
    void FillUp() const {
        int fd = ::open((path_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        char chunk[512] = {};
        while (::write(fd, chunk, sizeof chunk) > 0) {
        }
        while (::write(fd, chunk, 1) > 0) {
        }
        ::close(fd);
    }

  private:
    fs::path path_;
    bool ok_ = false;
    std::string reason_;
};

// A scratch folder holding the puzzle "p.jkr" and a game loaded from it with a few marks.
class FileFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteBytes(puzzle_, Scrambled(ExamplePuzzle()))) << puzzle_;
        names_.OpenDialogNew = puzzle_.string();
        LoadPuzzle(names_.OpenDialogNew, board_, view_);
        board_.SourceKind = skPuzzle;
        board_.Cells[CellIndex(1, 1)] = csFilled;
        board_.Cells[CellIndex(2, 3)] = csCrossed;
    }

    // Saves the current game as the window does: from the file it came from to the save
    // dialog's file.
    void Save() { SaveGame(board_, SaveSource(names_, board_.SourceKind), names_.SaveDialog); }

    // Saves the current game to `target`, expecting success.
    void SaveTo(const fs::path& target) {
        names_.SaveDialog = target.string();
        ASSERT_EQ(ErrorOf([&] { Save(); }), "");
    }

    // Reads the saved game `file` into a fresh Board.
    std::string LoadSaved(const fs::path& file, Board& into) {
        return ErrorOf([&] { LoadSavedGame(file.string(), into, view_); });
    }

    ScratchDir scratch_;
    fs::path puzzle_ = scratch_.path() / "p.jkr";
    Board board_;
    BoardView view_;
    DialogFileNames names_;
};

TEST_F(FileFaultTest, UnwritableWorkingDirectoryStopsLoadAndSaveWithAccessDenied) {
    fs::path old = scratch_.path() / "old.sav";
    SaveTo(old);
    const std::string oldBytes = ReadBytes(old);
    const std::string puzzleBytes = ReadBytes(puzzle_);

    fs::path work = scratch_.path() / "work";
    fs::create_directory(work);
    ReadOnlyDirectory readOnly(work);
    if (!readOnly.ok()) GTEST_SKIP() << readOnly.reason();
    fs::current_path(work);

    // Saving: the work file cannot be created, so nothing is written and the game is untouched.
    const Board before = board_;
    names_.SaveDialog = old.string();
    EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
    EXPECT_TRUE(SameBoard(board_, before));
    EXPECT_EQ(ReadBytes(old), oldBytes);

    // Loading: the loader has emptied the Board (its first step) and then stops.
    EXPECT_EQ(ErrorOf([&] { LoadPuzzle(names_.OpenDialogNew, board_, view_); }),
              "File access denied");
    EXPECT_EQ(board_.GridWidth, 0);
    EXPECT_EQ(board_.Cells[CellIndex(1, 1)], csEmpty);
    EXPECT_EQ(board_.ColumnClues[1][1], 0);
    EXPECT_EQ(ReadBytes(puzzle_), puzzleBytes);
    Board saved;
    EXPECT_EQ(LoadSaved(old, saved), "File access denied");

    EXPECT_TRUE(fs::is_empty(work));
    fs::current_path(scratch_.path());
}

TEST_F(FileFaultTest, ReadOnlyTargetIsKeptWhole) {
    fs::path old = scratch_.path() / "old.sav";
    SaveTo(old);
    const std::string oldBytes = ReadBytes(old);
    ReadOnlyFile readOnly(old);
    if (!readOnly.ok()) GTEST_SKIP() << readOnly.reason();

    board_.Cells[CellIndex(2, 4)] = csFilled;
    names_.SaveDialog = old.string();
    EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied");
    EXPECT_EQ(ReadBytes(old), oldBytes);
    EXPECT_TRUE(fs::exists(WorkFile)) << "a failed save leaves the work file behind";
    // Nothing but the puzzle, the old game and the work file: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()), 3);
}

TEST_F(FileFaultTest, ReadOnlyFolderKeepsItsSavedGame) {
    fs::path folder = scratch_.path() / "saves";
    fs::create_directory(folder);
    fs::path old = folder / "old.sav";
    SaveTo(old);
    const std::string oldBytes = ReadBytes(old);
    ReadOnlyDirectory readOnly(folder);
    if (!readOnly.ok()) GTEST_SKIP() << readOnly.reason();

    board_.Cells[CellIndex(2, 4)] = csFilled;
    for (const fs::path& target : {old, folder / "new.sav"}) {
        names_.SaveDialog = target.string();
        EXPECT_EQ(ErrorOf([&] { Save(); }), "File access denied") << target;
    }
    EXPECT_EQ(ReadBytes(old), oldBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FileFaultTest, MissingTargetFolderWritesNothing) {
    fs::path target = scratch_.path() / "no such folder" / "game.sav";
    names_.SaveDialog = target.string();
    EXPECT_EQ(ErrorOf([&] { Save(); }), "File not found");
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

TEST_F(FileFaultTest, FullDiskKeepsTheOldSavedGame) {
    SmallDisk disk(scratch_.path() / "disk", "64k");
    if (!disk.ok()) GTEST_SKIP() << disk.reason();
    fs::path old = scratch_.path() / "disk" / "old.sav";
    SaveTo(old);
    const std::string oldBytes = ReadBytes(old);
    disk.FillUp();

    board_.Cells[CellIndex(2, 4)] = csFilled;
    for (const fs::path& target : {old, old.parent_path() / "new.sav"}) {
        names_.SaveDialog = target.string();
        EXPECT_EQ(ErrorOf([&] { Save(); }), "Disk full") << target;
    }
    EXPECT_EQ(ReadBytes(old), oldBytes);
    EXPECT_FALSE(fs::exists(old.parent_path() / "new.sav"));
    Board saved;
    EXPECT_EQ(LoadSaved(old, saved), "");
    EXPECT_EQ(saved.Cells[CellIndex(2, 4)], csEmpty);
    EXPECT_EQ(saved.Cells[CellIndex(1, 1)], csFilled);
}

TEST_F(FileFaultTest, FullDiskUnderTheWorkFileStopsTheLoad) {
    SmallDisk disk(scratch_.path() / "disk", "8k");
    if (!disk.ok()) GTEST_SKIP() << disk.reason();
    fs::path big = scratch_.path() / "big.sav";
    SaveTo(big);  // about 15 kB of text: more than the disk holds
    fs::current_path(scratch_.path() / "disk");
    Board saved;
    EXPECT_EQ(LoadSaved(big, saved), "Disk full");
    fs::current_path(scratch_.path());
}

// A puzzle text that loads but is not closed right after its "end" would give a saved game that
// fails to load or hides the new cells: such a save is refused and the earlier game is kept.
TEST_F(FileFaultTest, SaveFromADamagedSourceIsRefusedAndKeepsTheOldGame) {
    fs::path old = scratch_.path() / "old.sav";
    SaveTo(old);
    const std::string oldBytes = ReadBytes(old);
    const std::string puzzle = ExamplePuzzle();
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"no line end after end", puzzle.substr(0, puzzle.size() - 2)},
        {"a line after end", puzzle + "junk\r\n"},
        {"a byte 26 after end", puzzle + "\x1a" + "0\r\n"},
        {"no clue sections", "2\r\n4\r\n2\r\n1\r\n"},
        {"no line end after line 4", "2\r\n4\r\n2\r\n1"},
    };
    for (const auto& source : damaged) {
        ASSERT_TRUE(WriteBytes(puzzle_, Scrambled(source.text))) << puzzle_;
        ASSERT_EQ(ErrorOf([&] { LoadPuzzle(names_.OpenDialogNew, board_, view_); }), "")
            << source.what;
        board_.Cells[CellIndex(1, 1)] = csFilled;
        names_.SaveDialog = old.string();
        EXPECT_EQ(ErrorOf([&] { Save(); }), kDamagedSourceText) << source.what;
        EXPECT_EQ(ReadBytes(old), oldBytes) << source.what;
    }
    // A whole puzzle text saves, and the game reads back with its cells.
    ASSERT_TRUE(WriteBytes(puzzle_, Scrambled(ExamplePuzzle()))) << puzzle_;
    ASSERT_EQ(ErrorOf([&] { LoadPuzzle(names_.OpenDialogNew, board_, view_); }), "");
    board_.Cells[CellIndex(2, 2)] = csCrossed;
    SaveTo(old);
    Board saved;
    ASSERT_EQ(LoadSaved(old, saved), "");
    EXPECT_EQ(saved.Cells, board_.Cells);
}

// The game saves over its own saved game again and again and is killed at a random moment, many
// times. The file is always a whole saved game: the one before or the one after some save.
TEST_F(FileFaultTest, KilledWhileSavingOverItsOwnFileLeavesAWholeGame) {
    fs::path game = scratch_.path() / "game.sav";
    SaveTo(game);
    const std::string first = ReadBytes(game);
    // A save over its own file appends one block of 4901 lines of three bytes.
    constexpr std::size_t kBlockBytes = 4901 * 3;
    board_.SourceKind = skSavedGame;
    names_.OpenDialog = game.string();

    // Time one save, so that the kills fall inside saves.
    auto start = std::chrono::steady_clock::now();
    SaveTo(game);
    auto oneSave = std::chrono::steady_clock::now() - start;
    auto window = std::chrono::duration_cast<std::chrono::microseconds>(oneSave * 3).count() + 1;

    std::mt19937 random(20261222);
    constexpr int kRounds = 200;
    int killedMidway = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < deadline; ++round) {
        ASSERT_TRUE(WriteBytes(game, first)) << game;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                try {
                    names_.SaveDialog = game.string();
                    Save();
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, window)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed in round " << round;

        const std::string now = ReadBytes(game);
        ASSERT_GE(now.size(), first.size()) << "round " << round;
        ASSERT_EQ(now.compare(0, first.size(), first), 0) << "round " << round;
        const std::size_t added = now.size() - first.size();
        ASSERT_EQ(added % kBlockBytes, 0u) << "round " << round << ": a cut block";
        const std::string lastBlock = now.substr(now.size() - kBlockBytes);
        for (std::size_t at = first.size(); at < now.size(); at += kBlockBytes) {
            ASSERT_EQ(now.compare(at, kBlockBytes, lastBlock), 0) << "round " << round;
        }
        if (added > 0 && round % 20 == 0) {
            Board saved;
            ASSERT_EQ(LoadSaved(game, saved), "") << "round " << round;
            EXPECT_EQ(saved.Cells, board_.Cells);
        }
        killedMidway += added == 0;
    }
    Board saved;
    EXPECT_EQ(LoadSaved(game, saved), "");
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(scratch_.path())) {
        leftovers += entry.path().extension() == ".tmp";
    }
    std::printf("killed saves: %d rounds, %d before any save completed, %d temporary files left\n",
                kRounds, killedMidway, leftovers);
    // Each save removes what killed saves left: at most the last kill's file remains.
    EXPECT_LE(leftovers, 1);
}

}  // namespace
}  // namespace nonogram
