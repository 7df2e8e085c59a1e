// jkr's work folder: a private one per run by default, or the game's way in --work-dir DIR.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/work_file.h"
#include "rules/board_clues.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ExamplePuzzle;
using testing::JkrRun;
using testing::Lines;
using testing::RunJkr;
using testing::ScratchDir;
using testing::WriteBytes;

// A scratch folder as the current directory, with "tmp" in it as $TMPDIR, where jkr makes its
// private work folders.
class WorkFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* previous = std::getenv("TMPDIR");
        if (previous != nullptr) previousTmpdir_ = previous;
        fs::create_directory(tmp());
        ::setenv("TMPDIR", tmp().c_str(), 1);
    }
    void TearDown() override {
        if (previousTmpdir_)
            ::setenv("TMPDIR", previousTmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    fs::path tmp() const { return dir_.path() / "tmp"; }
    // What the runs left in $TMPDIR.
    std::vector<std::string> LeftInTmp() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(tmp()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    ScratchDir dir_;

  private:
    std::optional<std::string> previousTmpdir_;
};

using testing::kExampleBoard;

TEST_F(WorkFolderTest, EveryCommandUsesAPrivateFolderOrTheGivenOneAsTheGameUsesItsFolder) {
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    WriteBytes("bad.jkr",
               testing::Scrambled(Lines({"3", "2", "1", "1", "gorizontal", "4", "h", "x"})));
    WriteBytes("one.non", "width 1\nheight 1\nrows\n1\ncolumns\n1\n");
    WriteBytes("002-example.txt", "#.\n##\n.#\n#.\n");
    fs::create_directory("work");
    const struct {
        const char* args;
        int exitCode;
        bool workFileLeft;  // in the given folder
    } cases[] = {
        {"show p.jkr", 0, false},
        {"show --trace bad.jkr", 1, true},
        {"show missing.jkr", 1, false},  // nothing was made
        {"check p.jkr", 0, false},
        {"check bad.jkr", 1, true},
        {"solve p.jkr", 0, false},
        {"rate bad.jkr", 1, true},
        {"export p.jkr out.non", 0, false},
        {"export bad.jkr out.non", 1, true},
        {"import one.non out.jkr", 0, false},
        {"import one.non nofolder/out.jkr", 1, true},
        {"picture 002-example.txt out.jkr", 0, false},
        {"picture 002-example.txt nofolder/out.jkr", 1, true},
        {"generate --size 5x5 --density 0.5 --seed 3 out.jkr", 0, false},
        {"generate --size 5x5 --density 0.5 --seed 3 nofolder/out.jkr", 1, true},
        {"encode p.jkr out.txt", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const JkrRun privately = RunJkr(c.args);
        EXPECT_EQ(privately.exitCode, c.exitCode) << privately.err;
        EXPECT_FALSE(fs::exists(WorkFile));
        EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});

        for (const std::string option : {"--work-dir work ", "--work-dir=work "}) {
            fs::remove(fs::path("work") / WorkFile);
            const JkrRun given = RunJkr(option + c.args);
            EXPECT_EQ(given.exitCode, c.exitCode) << option;
            EXPECT_EQ(given.out, privately.out) << option;
            EXPECT_EQ(given.err, privately.err) << option;
            EXPECT_EQ(fs::exists(fs::path("work") / WorkFile), c.workFileLeft) << option;
            EXPECT_FALSE(fs::exists(WorkFile)) << option;
            EXPECT_EQ(LeftInTmp(), std::vector<std::string>{}) << option;
        }
    }
    // "." is the game's own way: the work file in the folder the names are taken from.
    EXPECT_EQ(RunJkr("--work-dir . show bad.jkr").exitCode, 1);
    EXPECT_TRUE(fs::exists(WorkFile));
}

// Every command that writes a file refuses a symbolic link or another user's file as its output,
// and the work file "1.lll" of a given folder when it is a link: "File access denied", and the
// file a link names keeps its bytes (or is never made).
TEST_F(WorkFolderTest, NoCommandWritesThroughAPlantedLinkOrOverAnotherUsersFile) {
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    WriteBytes("p.txt", ExamplePuzzle());
    WriteBytes("one.non", "width 1\nheight 1\nrows\n1\ncolumns\n1\n");
    WriteBytes("002-example.txt", "#.\n##\n.#\n#.\n");
    fs::create_directory("work");
    const char* writers[] = {
        "picture 002-example.txt OUT",
        "generate --size 5x5 --density 0.5 --seed 3 OUT",
        "import one.non OUT",
        "export p.jkr OUT",
        "encode p.txt OUT",
        "decode p.jkr OUT",
    };
    const char* loaders[] = {"show p.jkr", "check p.jkr", "solve p.jkr", "rate p.jkr"};
    const bool root = ::geteuid() == 0;
    auto expectRefused = [&](const std::string& args) {
        SCOPED_TRACE(args);
        WriteBytes("victim", "DATA");
        const JkrRun run = RunJkr(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.ends_with("error: File access denied.\n")) << run.err;
        EXPECT_EQ(testing::ReadBytes("victim"), "DATA");
        EXPECT_FALSE(fs::exists("made-through-link"));
    };
    for (const std::string command : writers) {
        const std::string out = "out";
        const auto withOut = [&](const std::string& name) {
            return std::string(command).replace(command.find("OUT"), 3, name);
        };
        fs::create_symlink("victim", "link");
        expectRefused(withOut("link"));
        EXPECT_TRUE(fs::is_symlink("link"));
        fs::remove("link");
        fs::create_symlink("made-through-link", "dangling");
        expectRefused(withOut("dangling"));
        fs::remove("dangling");
        if (root) {
            WriteBytes("theirs", "THEIRS");
            ASSERT_EQ(::chown("theirs", 65533, 65533), 0);
            ASSERT_EQ(::chmod("theirs", 0666), 0);
            expectRefused(withOut("theirs"));
            EXPECT_EQ(testing::ReadBytes("theirs"), "THEIRS");
            fs::remove("theirs");
        }
        // The work file of the game's way planted as a link.
        fs::create_symlink("../victim", fs::path("work") / WorkFile);
        expectRefused("--work-dir work " + withOut(out));
        EXPECT_FALSE(fs::exists(out));
        fs::remove(fs::path("work") / WorkFile);
    }
    for (const std::string command : loaders) {
        fs::create_symlink("../victim", fs::path("work") / WorkFile);
        expectRefused("--work-dir work " + command);
        EXPECT_TRUE(fs::is_symlink(fs::path("work") / WorkFile));
        fs::remove(fs::path("work") / WorkFile);
    }
    EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
}

TEST_F(WorkFolderTest, ALeftoverWorkFileIsReplacedAndErasedByTheNextLoad) {
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    fs::create_directory("work");
    WriteBytes(fs::path("work") / WorkFile, "left over from a failed load");
    const JkrRun run = RunJkr("--work-dir work show p.jkr");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kExampleBoard);
    EXPECT_FALSE(fs::exists(fs::path("work") / WorkFile));
}

TEST_F(WorkFolderTest, NamesAreTakenFromTheStartingFolderNotFromTheWorkFolder) {
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    fs::create_directories("work/sub");
    WriteBytes("work/p.jkr", "not the puzzle");
    EXPECT_EQ(RunJkr("--work-dir work show p.jkr").out, kExampleBoard);
    EXPECT_EQ(RunJkr("--work-dir work/sub show ../../p.jkr").exitCode,
              1);  // from here, no such file
    fs::current_path("work/sub");
    EXPECT_EQ(RunJkr("--work-dir .. show ../../p.jkr").out, kExampleBoard);
    EXPECT_EQ(RunJkr("show ../../p.jkr").out, kExampleBoard);
}

TEST_F(WorkFolderTest, AFolderThatCannotBeUsedIsAnError) {
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    WriteBytes("plain", "a file, not a folder");
    const struct {
        const char* args;
        std::string err;
    } given[] = {
        {"--work-dir nowhere show p.jkr", "error: work folder nowhere: File not found.\n"},
        {"--work-dir plain show p.jkr", "error: work folder plain: Invalid filename.\n"},
    };
    for (const auto& c : given) {
        const JkrRun run = RunJkr(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    EXPECT_FALSE(fs::exists("nowhere"));

    ::setenv("TMPDIR", (dir_.path() / "missing").c_str(), 1);
    const JkrRun run = RunJkr("show p.jkr");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: cannot make a work folder in " + (dir_.path() / "missing").string() +
                           ": File not found.\n");
}

// Forty puzzles of different widths, each shown by its own run, all at once in one folder.
TEST_F(WorkFolderTest, FortyRunsSideBySideInOneFolderEachPrintTheirOwnPuzzle) {
    constexpr int kRuns = 40;
    std::vector<std::string> expected;
    for (int i = 0; i < kRuns; ++i) {
        const int width = 10 + i;
        Clues clues{width, kMaxRows, {}, {}};
        for (int c = 0; c < width; ++c) clues.Columns.push_back({(c + i) % 5 + 1});
        for (int r = 0; r < kMaxRows; ++r) clues.Rows.push_back({(r * 3 + i) % width + 1, 1});
        const std::string name = "p" + std::to_string(i) + ".jkr";
        WritePuzzleFile(clues, name);
        const JkrRun alone = RunJkr("show " + name);
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        ASSERT_TRUE(
            alone.out.starts_with("GridWidth " + std::to_string(width) + "\nGridHeight 49\n"));
        expected.push_back(alone.out);
    }
    std::string script;
    for (int i = 0; i < kRuns; ++i) {
        const std::string n = std::to_string(i);
        script += "('" JKR_PATH "' show p" + n + ".jkr >out" + n + " 2>err" + n +
                  "; echo $? >exit" + n + ") & ";
    }
    script += "wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 0; i < kRuns; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE("run " + n);
        EXPECT_EQ(testing::ReadBytes("exit" + n), "0\n");
        EXPECT_EQ(testing::ReadBytes("err" + n), "");
        EXPECT_EQ(testing::ReadBytes("out" + n), expected[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(fs::exists(WorkFile));
    EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
}

// The game's way in a folder the player cannot write fails with "File access denied"; jkr's
// own way works there.
TEST_F(WorkFolderTest, ReadOnlyCurrentFolderStillWorks) {
    fs::permissions(tmp(), fs::perms::all);  // for the private work folders
    // A copy of jkr that the user can reach wherever the build lies (a checkout in a private
    // folder, say).
    const fs::path jkr = dir_.path() / "jkr";
    fs::copy_file(JKR_PATH, jkr);
    fs::permissions(jkr, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    testing::Unprivileged nobody(dir_.path());
    if (!nobody.Active()) GTEST_SKIP() << "cannot give up the super-user's rights";
    fs::create_directory("logs");
    fs::create_directory("readonly");
    WriteBytes("readonly/p.jkr", testing::Scrambled(ExamplePuzzle()));
    fs::permissions("readonly", fs::perms::owner_read | fs::perms::owner_exec);
    fs::current_path("readonly");
    const fs::path logs = dir_.path() / "logs";

    const JkrRun show = testing::RunJkrDirectly({"show", "p.jkr"}, logs, jkr.c_str());
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out, kExampleBoard);
    const JkrRun check = testing::RunJkrDirectly({"check", "p.jkr"}, logs, jkr.c_str());
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, "mismatches 7\n");

    const JkrRun game =
        testing::RunJkrDirectly({"--work-dir", ".", "show", "p.jkr"}, logs, jkr.c_str());
    EXPECT_EQ(game.exitCode, 1);
    EXPECT_EQ(game.err, "error: File access denied.\n");
    fs::current_path(dir_.path());
    fs::permissions("readonly", fs::perms::owner_all);
}

// A run ended by a signal while it waits in the middle of its work (writing into a named pipe
// that has no room) takes its private folder away. A signal that the run was started ignoring
// stays ignored.
TEST_F(WorkFolderTest, ARunEndedBySignalRemovesItsPrivateFolder) {
    const struct {
        int ignored;  // from the start
        int sent;     // first, then SIGTERM if the run goes on
        int ending;
    } cases[] = {
        {0, SIGINT, SIGINT},
        {0, SIGTERM, SIGTERM},
        {0, SIGHUP, SIGHUP},
        {SIGINT, SIGINT, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        // A pipe whose reader takes nothing: jkr fills it and then waits for room, in the middle
        // of its run (a pipe with no room for seconds fails the write, which is later than this).
        ASSERT_EQ(::mkfifo("pipe.jkr", 0600), 0);
        const int pipe = ::open("pipe.jkr", O_RDONLY | O_NONBLOCK);
        ASSERT_GE(pipe, 0);
        testing::WriteBytes("plain.txt", std::string(1 << 20, '7'));
        const pid_t pid = testing::StartJkr({"encode", "plain.txt", "pipe.jkr"},
                                            dir_.path() / "out", dir_.path() / "err", c.ignored);
        int filled = 0;
        for (int wait = 0; wait < 1000 && filled < (1 << 16); ++wait) {
            if (::ioctl(pipe, FIONREAD, &filled) != 0) filled = 0;
            if (filled < (1 << 16)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GE(filled, 1 << 16) << "jkr did not fill the pipe";
        EXPECT_EQ(LeftInTmp().size(), 1u) << "the private folder of the run";
        ::kill(pid, c.sent);
        int status = 0;
        if (c.sent != c.ending) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the ignored signal ended the run";
            EXPECT_EQ(LeftInTmp().size(), 1u);
            ::kill(pid, c.ending);
        }
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(pipe);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ending) << status;
        EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
        fs::remove("pipe.jkr");
        fs::remove("plain.txt");
    }
}

}  // namespace
}  // namespace nonogram
