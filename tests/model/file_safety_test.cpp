// The file operations against hostile files and failing system calls: pipes and devices in place
// of a puzzle or a target, quoted values of any length, the work file's lock, links and other
// users' files planted under the work file's name or as a save target, temporary files of killed
// saves, system errors without a row of their own, every system call failing in turn through the
// fault seam, and saves where only the target may be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "model/board.h"
#include "model/board_view.h"
#include "model/errors.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/work_file.h"
#include "tests/support/child_process.h"
#include "tests/support/error_of.h"
#include "tests/support/file_faults.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;
using testing::ExamplePuzzle;
using testing::ReadBytes;
using testing::RunInChild;
using testing::ScratchDir;
using testing::WriteBytes;
using testing::WriteScrambled;

// A folder with the puzzle "p.jkr" loaded into the Board, a few cells marked, and the bytes a
// save of that game writes ("reference.sav").
class FileSafetyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteScrambled(puzzle_, ExamplePuzzle());
        LoadPuzzle(puzzle_.string(), board_, view_);
        board_.SourceKind = skPuzzle;
        board_.Cells[CellIndex(1, 1)] = csFilled;
        board_.Cells[CellIndex(2, 3)] = csCrossed;
        saved_ = SaveTo(dir_.path() / "reference.sav");
    }
    void TearDown() override { ClearFaults(); }

    // Saves the game to `target`; the bytes written, or "" on failure.
    std::string SaveTo(const fs::path& target) {
        if (!SaveError(target).empty()) return "";
        return ReadBytes(target);
    }
    std::string SaveError(const fs::path& target) {
        return ErrorOf([&] { SaveGame(board_, puzzle_.string(), target.string()); });
    }
    std::string LoadPuzzleError(const fs::path& file) {
        Board board;
        return ErrorOf([&] { LoadPuzzle(file.string(), board, view_); });
    }
    std::string LoadSavedError(const fs::path& file, Board& board) {
        return ErrorOf([&] { LoadSavedGame(file.string(), board, view_); });
    }
    int TemporaryFilesIn(const fs::path& folder) {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().extension() == ".tmp";
        return count;
    }

    ScratchDir dir_;
    fs::path puzzle_ = dir_.path() / "p.jkr";
    Board board_;
    BoardView view_;
    std::string saved_;
};

// ---- Pipes and devices ----

TEST_F(FileSafetyTest, APipeOrDeviceToBeReadIsRefusedWithoutBlockingAndMakesNoWorkFile) {
    ASSERT_EQ(::mkfifo("pipe.jkr", 0666), 0);
    for (const std::string file : {"pipe.jkr", "/dev/zero", "/dev/null", "."}) {
        for (bool savedGame : {false, true}) {
            testing::ChildOutcome outcome = RunInChild(5, [&] {
                Board board;
                return savedGame ? LoadSavedError(file, board) : LoadPuzzleError(file);
            });
            ASSERT_TRUE(outcome.finished) << file << ": the load blocked";
            EXPECT_EQ(outcome.text, "File access denied") << file;
            EXPECT_FALSE(fs::exists(WorkFile)) << file;
        }
    }
}

TEST_F(FileSafetyTest, APipeWithoutAReaderAsSaveTargetFailsAtOnce) {
    ASSERT_EQ(::mkfifo("pipe.sav", 0666), 0);
    testing::ChildOutcome outcome = RunInChild(5, [&] { return SaveError("pipe.sav"); });
    ASSERT_TRUE(outcome.finished) << "the save blocked";
    EXPECT_EQ(outcome.text, "I/O error " + std::to_string(ENXIO));
}

TEST_F(FileSafetyTest, APipeWithAReaderAsSaveTargetGetsTheWholeGame) {
    ASSERT_EQ(::mkfifo("pipe.sav", 0666), 0);
    pid_t reader = ::fork();
    if (reader == 0) {
        ::alarm(10);
        int in = ::open("pipe.sav", O_RDONLY);
        std::string got;
        char piece[4096];
        for (ssize_t n; (n = ::read(in, piece, sizeof piece)) > 0;)
            got.append(piece, static_cast<std::size_t>(n));
        ::_exit(WriteBytes("received", got) ? 0 : 1);
    }
    // The reader may not have opened its end yet: a save without one fails and is tried again.
    std::string error;
    for (int attempt = 0; attempt < 500; ++attempt) {
        error = SaveError("pipe.sav");
        if (error.empty()) break;
        ::usleep(10000);
    }
    EXPECT_EQ(error, "");
    int status = 0;
    ::waitpid(reader, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes("received"), saved_);
}

// ---- Quoted values ----

TEST(QuotedValue, ValuesOverTwoHundredCharactersAreCutAndMarked) {
    const std::string exact(200, '7');
    const struct {
        std::string value;
        std::string quoted;
    } cases[] = {
        {"", ""},
        {"3 ", "3 "},
        {exact, exact},
        {exact + "8", exact + "..."},
        {std::string(1000000, 'x'), std::string(200, 'x') + "..."},
        // A two-byte character across the cut is left out whole; one that ends at it stays.
        {std::string(199, 'a') + "\xD0\xB6" + "b", std::string(199, 'a') + "..."},
        {std::string(198, 'a') + "\xD0\xB6" + "b", std::string(198, 'a') + "\xD0\xB6" + "..."},
        {std::string(198, 'a') + "\xE2\x82\xAC" + "b", std::string(198, 'a') + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedValue(c.value), c.quoted) << c.value.size();
    // The error text and the full stop of the report follow as for a short value.
    ConvertError error(std::string(300, '9'));
    EXPECT_EQ(std::string(error.what()),
              "'" + std::string(200, '9') + "...' is not a valid integer value");
    EXPECT_EQ(ReportText(error.what()), std::string(error.what()) + ".");
}

TEST_F(FileSafetyTest, ALongLineIsQuotedBrieflyByTheLoader) {
    WriteScrambled("long.jkr", std::string(100000, '5') + "\r\n4\r\n");
    EXPECT_EQ(LoadPuzzleError("long.jkr"),
              "'" + std::string(200, '5') + "...' is not a valid integer value");
}

// ---- The work file ----

TEST_F(FileSafetyTest, TheWorkFileIsLockedFromCreationToErasure) {
    auto lockedElsewhere = [] {
        int fd = ::open(WorkFile, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return taken;
    };
    TextWriter work = DescrambleToWorkFile(puzzle_.string());
    EXPECT_TRUE(lockedElsewhere());
    TextReader text = ReopenWorkFile(work);
    text.Close();
    EXPECT_TRUE(lockedElsewhere()) << "the lock stays with the writer while the text is read";
    EraseWorkFile(work);
    EXPECT_FALSE(fs::exists(WorkFile));
}

TEST_F(FileSafetyTest, TheWorkFileIsReadBackThroughItsOwnDescriptor) {
    TextWriter work = DescrambleToWorkFile(puzzle_.string());
    // Another program puts a file of its own under the name meanwhile.
    WriteBytes("intruder", "1\r\n");
    fs::rename("intruder", WorkFile);
    TextReader text = ReopenWorkFile(work);
    EXPECT_EQ(text.ReadLine(), "2");
    EXPECT_EQ(text.ReadLine(), "4");
}

// The program that held the lock erases the work file before it lets go: the waiting load must
// not use the erased file but make the work file afresh.
TEST_F(FileSafetyTest, AWorkFileErasedByTheProgramThatHeldItIsMadeAfresh) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        int fd = ::open(WorkFile, O_RDWR | O_CREAT, 0666);
        char c = ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        [[maybe_unused]] ssize_t put = ::write(ready[1], &c, 1);
        ::usleep(200000);
        ::unlink(WorkFile);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    TextWriter work = DescrambleToWorkFile(puzzle_.string());
    ::waitpid(holder, nullptr, 0);
    struct stat byName {
    }, byDescriptor{};
    ASSERT_EQ(::stat(WorkFile, &byName), 0) << "the work file was not made again";
    ASSERT_EQ(::fstat(work.Descriptor(), &byDescriptor), 0);
    EXPECT_EQ(byName.st_ino, byDescriptor.st_ino);
    TextReader text = ReopenWorkFile(work);
    EXPECT_EQ(text.ReadLine(), "2");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(FileSafetyTest, ALeftoverWorkFileThatIsNoRegularFileIsRefused) {
    ASSERT_EQ(::mkfifo(WorkFile, 0666), 0);
    testing::ChildOutcome outcome = RunInChild(5, [&] { return LoadPuzzleError(puzzle_); });
    ASSERT_TRUE(outcome.finished) << "the load blocked on a pipe named like the work file";
    EXPECT_EQ(outcome.text, "File access denied");
}

// Whatever was planted under the work file's name is refused before anything is read or written,
// by a load and by a save alike: what a link names keeps its bytes (or stays missing), and the
// planted file itself stays as it is.
TEST_F(FileSafetyTest, APlantedWorkFileIsRefusedAndWhatItNamesIsUntouched) {
    constexpr uid_t kSomeoneElse = 65533;
    const bool root = ::geteuid() == 0;
    const fs::path victim = dir_.path() / "victim";
    const struct {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a link to a file", [] { fs::create_symlink("victim", WorkFile); }},
        {"a link to a file of another folder",
         [&] { fs::create_symlink(fs::path("..") / dir_.path().filename() / "victim", WorkFile); }},
        {"a link to a file yet to be made",
         [] { fs::create_symlink("made-through-link", WorkFile); }},
        {"a second name of the player's file", [] { fs::create_hard_link("victim", WorkFile); }},
        {"another user's file",
         [&] {
             if (!root) return;
             WriteBytes(WorkFile, "DATA");
             ASSERT_EQ(::chown(WorkFile, kSomeoneElse, kSomeoneElse), 0);
             ASSERT_EQ(::chmod(WorkFile, 0666), 0);
         }},
    };
    for (const auto& c : cases) {
        for (const bool save : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (save ? " (save)" : " (load)"));
            WriteBytes(victim, "DATA");
            fs::remove(WorkFile);
            c.plant();
            if (!fs::exists(fs::symlink_status(WorkFile))) {
                ASSERT_FALSE(root) << "only another user's file needs the super-user";
                continue;
            }
            const fs::file_status planted = fs::symlink_status(WorkFile);
            EXPECT_EQ(save ? SaveError(dir_.path() / "new.sav") : LoadPuzzleError(puzzle_),
                      "File access denied");
            EXPECT_EQ(ReadBytes(victim), "DATA");
            EXPECT_FALSE(fs::exists("made-through-link"));
            EXPECT_FALSE(fs::exists(dir_.path() / "new.sav"));
            ASSERT_TRUE(fs::exists(fs::symlink_status(WorkFile)));
            EXPECT_EQ(fs::symlink_status(WorkFile).type(), planted.type());
            if (planted.type() == fs::file_type::regular) {
                EXPECT_EQ(ReadBytes(WorkFile), "DATA");
            }
        }
    }
}

// A work file whose writer was closed already is erased by its name, when it is still a file the
// work file may be.
TEST_F(FileSafetyTest, AClosedWorkFileIsErasedByItsName) {
    TextWriter work = DescrambleToWorkFile(puzzle_.string());
    work.Close();
    EraseWorkFile(work);
    EXPECT_FALSE(fs::exists(WorkFile));

    work = DescrambleToWorkFile(puzzle_.string());
    work.Close();
    fs::remove(WorkFile);
    fs::create_symlink("victim", WorkFile);
    EXPECT_EQ(ErrorOf([&] { EraseWorkFile(work); }), "File access denied");
    EXPECT_TRUE(fs::is_symlink(WorkFile));
}

// A program that puts a file of its own under the work file's name while a load reads the work
// file keeps that file: the load erases only the work file it made.
TEST_F(FileSafetyTest, AFileThatTookTheWorkFilesNameIsNotErased) {
    TextWriter work = DescrambleToWorkFile(puzzle_.string());
    WriteBytes("intruder", "theirs");
    fs::rename("intruder", WorkFile);
    TextReader text = ReopenWorkFile(work);
    EXPECT_EQ(text.ReadLine(), "2");
    text.Close();
    EraseWorkFile(work);
    EXPECT_EQ(ReadBytes(WorkFile), "theirs");
}

// ---- Temporary files of killed saves ----

pid_t GonePid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FileSafetyTest, ASaveRemovesTheTemporaryFilesOfGoneProcessesBesideItsTarget) {
    fs::create_directory("saves");
    const std::string gone = std::to_string(GonePid());
    const std::string alive = std::to_string(::getppid());
    const std::string stale[] = {".game.sav." + gone + ".0.tmp", ".game.sav." + gone + ".17.tmp"};
    const std::string kept[] = {
        ".game.sav." + alive + ".0.tmp",  // its process still runs
        ".other.sav." + gone + ".0.tmp",  // another target's
        ".game.sav." + gone + ".x.tmp",   // not of the pattern
        "game.sav." + gone + ".0.tmp",
    };
    for (const std::string& name : stale) WriteBytes(fs::path("saves") / name, "half");
    for (const std::string& name : kept) WriteBytes(fs::path("saves") / name, "half");
    // Of the pattern and of a gone process, but no file of the player's: a link (whose target
    // stays too), a folder, and (for the super-user) another user's file.
    WriteBytes("victim", "DATA");
    const std::string link = ".game.sav." + gone + ".1.tmp";
    fs::create_symlink("../victim", fs::path("saves") / link);
    const std::string folder = ".game.sav." + gone + ".2.tmp";
    fs::create_directory(fs::path("saves") / folder);
    const std::string theirs = ".game.sav." + gone + ".3.tmp";
    WriteBytes(fs::path("saves") / theirs, "half");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((fs::path("saves") / theirs).c_str(), 65533, 65533), 0);
    }
    EXPECT_EQ(SaveTo("saves/game.sav"), saved_);
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(fs::path("saves") / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::path("saves") / name)) << name;
    EXPECT_TRUE(fs::is_symlink(fs::path("saves") / link));
    EXPECT_EQ(ReadBytes("victim"), "DATA");
    EXPECT_TRUE(fs::is_directory(fs::path("saves") / folder));
    EXPECT_EQ(fs::exists(fs::path("saves") / theirs), ::geteuid() == 0);
}

// ---- System errors and the fault seam ----

enum class Step { LoadPuzzle, LoadSavedGame, SaveNew, SaveOver };

struct FaultCase {
    const char* what;
    Step step;
    FileCall call;
    int nth;
    int error;
    const char* expected;  // the error reported, "" for a save or load that goes through
};

// Each case makes one system call fail. The opens of a save over an existing file, in order:
// the source, the work file, the target (to test it), the temporary file, the folder (to sync
// it); its closes: the source, the read-back, the test of the target, the copy, the temporary.
const FaultCase kFaultCases[] = {
    {"EIO reading the puzzle", Step::LoadPuzzle, FileCall::Read, 1, EIO, "I/O error 5"},
    {"EIO reading the work file", Step::LoadPuzzle, FileCall::Read, 3, EIO, "I/O error 5"},
    {"EINTR opening the puzzle", Step::LoadPuzzle, FileCall::Open, 1, EINTR, "I/O error 4"},
    {"EMFILE opening the work file", Step::LoadPuzzle, FileCall::Open, 2, EMFILE,
     "Too many open files"},
    {"ENOLCK locking the work file", Step::LoadPuzzle, FileCall::Lock, 1, ENOLCK, "I/O error 37"},
    {"a lock taken for a moment", Step::LoadPuzzle, FileCall::Lock, 1, EWOULDBLOCK, ""},
    {"EIO emptying the work file", Step::LoadPuzzle, FileCall::Truncate, 1, EIO, "I/O error 5"},
    {"ENOSPC writing the work file", Step::LoadPuzzle, FileCall::Write, 1, ENOSPC, "Disk full"},
    {"EIO seeking back in the work file", Step::LoadPuzzle, FileCall::Seek, 1, EIO, "I/O error 5"},
    {"EIO erasing the work file after a load", Step::LoadPuzzle, FileCall::Unlink, 1, EIO,
     "I/O error 5"},
    {"EIO closing the puzzle", Step::LoadPuzzle, FileCall::Close, 1, EIO, "I/O error 5"},
    {"EINTR closing the puzzle", Step::LoadPuzzle, FileCall::Close, 1, EINTR, ""},
    {"EIO reading the saved game", Step::LoadSavedGame, FileCall::Read, 1, EIO, "I/O error 5"},
    {"ENOENT opening the saved game", Step::LoadSavedGame, FileCall::Open, 1, ENOENT,
     "File not found"},
    {"EIO writing the temporary file", Step::SaveOver, FileCall::Write, 2, EIO, "I/O error 5"},
    {"EDQUOT writing the temporary file", Step::SaveNew, FileCall::Write, 2, EDQUOT, "Disk full"},
    {"EAGAIN writing for a moment", Step::SaveOver, FileCall::Write, 2, EAGAIN, ""},
    {"EIO syncing the temporary file", Step::SaveOver, FileCall::Sync, 1, EIO, "I/O error 5"},
    {"EINVAL syncing (a file that cannot be synced)", Step::SaveOver, FileCall::Sync, 1, EINVAL,
     ""},
    {"EIO syncing the folder after the rename", Step::SaveOver, FileCall::Sync, 2, EIO, ""},
    {"EXDEV renaming", Step::SaveOver, FileCall::Rename, 1, EXDEV, "I/O error 18"},
    {"ENOSPC renaming a new file", Step::SaveNew, FileCall::Rename, 1, ENOSPC, "Disk full"},
    {"EPERM renaming over the target (sticky folder)", Step::SaveOver, FileCall::Rename, 1, EPERM,
     ""},
    {"EACCES making the temporary file", Step::SaveOver, FileCall::Open, 4, EACCES, ""},
    {"EACCES making the temporary file of a new target", Step::SaveNew, FileCall::Open, 3, EACCES,
     "File access denied"},
    {"EROFS testing the target", Step::SaveOver, FileCall::Open, 3, EROFS, "File access denied"},
    {"EIO opening the folder to sync it", Step::SaveOver, FileCall::Open, 5, EIO, ""},
    {"EIO erasing the work file after the save", Step::SaveOver, FileCall::Unlink, 1, EIO, ""},
    {"EIO closing the temporary file", Step::SaveOver, FileCall::Close, 5, EIO, "I/O error 5"},
    {"EIO closing the test of the target", Step::SaveOver, FileCall::Close, 3, EIO, ""},
    {"EIO reading the work file back", Step::SaveOver, FileCall::Read, 2, EIO, "I/O error 5"},
    // The checks of a load, in order: the puzzle, the work file made, the work file by its name
    // (fstat, lstat), and again by its name before it is erased. A save adds its target's.
    {"EIO checking the puzzle", Step::LoadPuzzle, FileCall::Stat, 1, EIO, "I/O error 5"},
    {"EIO checking the work file made", Step::LoadPuzzle, FileCall::Stat, 2, EIO, "I/O error 5"},
    {"EIO finding the work file by its name", Step::LoadPuzzle, FileCall::Stat, 4, EIO,
     "I/O error 5"},
    {"EIO finding the work file to erase it", Step::LoadPuzzle, FileCall::Stat, 6, EIO,
     "I/O error 5"},
    {"EIO checking the target", Step::SaveOver, FileCall::Stat, 5, EIO, "I/O error 5"},
    {"ENOTDIR checking a new target", Step::SaveNew, FileCall::Stat, 5, ENOTDIR,
     "Invalid filename"},
    {"EIO finding the work file after the save", Step::SaveOver, FileCall::Stat, 7, EIO, ""},
};

TEST_F(FileSafetyTest, EveryFailingSystemCallIsReportedByItsOwnErrorAndKeepsTheFiles) {
    const fs::path earlier = dir_.path() / "earlier.sav";
    const fs::path fresh = dir_.path() / "new.sav";
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.what);
        WriteBytes(earlier, "an earlier game");
        fs::remove(fresh);
        fs::remove(WorkFile);
        ClearFaults();
        InjectFault(c.call, c.nth, c.error);
        Board board;
        std::string error;
        switch (c.step) {
            case Step::LoadPuzzle:
                error = LoadPuzzleError(puzzle_);
                break;
            case Step::LoadSavedGame:
                error = LoadSavedError(dir_.path() / "reference.sav", board);
                break;
            case Step::SaveNew:
                error = SaveError(fresh);
                break;
            case Step::SaveOver:
                error = SaveError(earlier);
                break;
        }
        ClearFaults();
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(TemporaryFilesIn(dir_.path()), 0);
        if (c.step == Step::SaveOver) {
            EXPECT_EQ(ReadBytes(earlier), error.empty() ? saved_ : "an earlier game");
        }
        if (c.step == Step::SaveNew) {
            EXPECT_EQ(fs::exists(fresh), error.empty());
        }
        if (c.step == Step::LoadSavedGame && error.empty()) {
            EXPECT_EQ(board.Cells[CellIndex(1, 1)], csFilled);
        }
    }
}

TEST_F(FileSafetyTest, ASaveWhoseFileIsInPlaceReportsNoErrorAndLeavesTheWorkFile) {
    InjectFault(FileCall::Unlink, 1, EBUSY);
    EXPECT_EQ(SaveError("after.sav"), "");
    ClearFaults();
    EXPECT_EQ(ReadBytes("after.sav"), saved_);
    EXPECT_TRUE(fs::exists(WorkFile));
    // The next operation takes the leftover over and erases it.
    EXPECT_EQ(LoadPuzzleError(puzzle_), "");
    EXPECT_FALSE(fs::exists(WorkFile));
}

TEST(FaultSeam, FailsExactlyTheNthCallOfItsKindOrEveryOneFromThere) {
    ScratchDir dir;
    WriteBytes("f", "x");
    InjectFault(FileCall::Open, 2, EIO);
    EXPECT_NO_THROW(TextReader("f").Close());
    EXPECT_EQ(ErrorOf([] { TextReader reader("f"); }), "I/O error 5");
    EXPECT_NO_THROW(TextReader("f").Close());
    EXPECT_EQ(CallCount(FileCall::Open), 3);
    InjectLastingFault(FileCall::Open, 1, ENFILE);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(ErrorOf([] { TextReader reader("f"); }), "Too many open files");
    ClearFaults();
    EXPECT_NO_THROW(TextReader("f").Close());
    EXPECT_EQ(CallCount(FileCall::Open), 1);
}

// ---- Saves where only the target may be written ----

bool SameAttributes(const fs::path& file, mode_t mode, uid_t owner, gid_t group) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && (info.st_mode & 07777) == mode &&
           info.st_uid == owner && info.st_gid == group;
}

TEST_F(FileSafetyTest, AWritableFileInAFolderThePlayerCannotWriteIsSavedInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to set up another user's folder";
    fs::path folder = dir_.path() / "locked";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::path game = folder / "game.sav";
    WriteBytes(game, "an earlier game");
    ASSERT_EQ(::chown(game.c_str(), testing::kNobody, testing::kNobody), 0);
    ASSERT_EQ(::chmod(game.c_str(), 0640), 0);
    std::string error, fresh;
    {
        testing::Unprivileged player(dir_.path());
        ASSERT_TRUE(player.Active());
        error = SaveError(game);
        fresh = SaveError(folder / "new.sav");
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadBytes(game), saved_);
    EXPECT_TRUE(SameAttributes(game, 0640, testing::kNobody, testing::kNobody));
    EXPECT_EQ(fresh, "File access denied") << "a new file needs a folder that may be written";
    EXPECT_EQ(TemporaryFilesIn(folder), 0);
}

// Another user's file is never written over, even where the folder or the file's own bits would
// let the player: in a shared sticky folder, and for the super-user too, who owns only what is
// its own.
TEST_F(FileSafetyTest, AnotherUsersFileIsRefusedAsSaveTargetAndKeptAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to make another user's file";
    constexpr uid_t kSomeoneElse = 65533;
    fs::path shared = dir_.path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const struct {
        const char* what;
        fs::path game;
        bool asPlayer;  // saved by an unprivileged player, else by the super-user
    } cases[] = {
        {"a writable file in a sticky folder", shared / "theirs.sav", true},
        {"the super-user's save over a chowned file", dir_.path() / "chowned.sav", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(c.game, "their earlier game");
        ASSERT_EQ(::chown(c.game.c_str(), kSomeoneElse, kSomeoneElse), 0);
        ASSERT_EQ(::chmod(c.game.c_str(), 0666), 0);
        std::string error;
        if (c.asPlayer) {
            testing::Unprivileged player(dir_.path());
            ASSERT_TRUE(player.Active());
            error = SaveError(c.game);
        } else {
            error = SaveError(c.game);
        }
        EXPECT_EQ(error, "File access denied");
        EXPECT_EQ(ReadBytes(c.game), "their earlier game");
        EXPECT_TRUE(SameAttributes(c.game, 0666, kSomeoneElse, kSomeoneElse));
        EXPECT_EQ(TemporaryFilesIn(c.game.parent_path()), 0);
    }
}

TEST_F(FileSafetyTest, AReplacedFileKeepsItsPermissionBitsOwnerAndGroup) {
    fs::path game = dir_.path() / "kept.sav";
    WriteBytes(game, "an earlier game");
    ASSERT_EQ(::chmod(game.c_str(), 0604), 0);
    // The owner is the player's own (no other user's file is replaced); the super-user can give
    // the file another group.
    const bool root = ::geteuid() == 0;
    const uid_t owner = ::geteuid();
    const gid_t group = root ? testing::kNobody : ::getegid();
    if (root) {
        ASSERT_EQ(::chown(game.c_str(), owner, group), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(game.c_str(), &before), 0);
    EXPECT_EQ(SaveError(game), "");
    EXPECT_EQ(ReadBytes(game), saved_);
    struct stat after {};
    ASSERT_EQ(::stat(game.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced through a temporary file";
    EXPECT_TRUE(SameAttributes(game, 0604, owner, group));
}

}  // namespace
}  // namespace nonogram
