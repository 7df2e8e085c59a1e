/*
 * Checks the two halves of the file transcoding: DescrambleToWorkFile copies a stored file,
 * combined with the key, into the plain work file and hands it back open for more lines, and
 * ScrambleWorkFileTo turns that work file into the target and erases it. A failure in the second
 * half must leave both the target and the work file as they are. SaveText runs the halves in that
 * order and reduces the outcome to an error code, while FolderEntries shows stray files.
 */
#include "model/scramble.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/errors.h"
#include "model/work_file.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::Scrambled;
using testing::ScratchDir;
using testing::WriteBytes;

// A stored byte equal to kEndMarker ends the reading, so a character that scrambled to it would
// cut off the rest of the text. The second loop proves this for all of ASCII: it holds just when
// the marker combined with the key lies outside 0 to 127.
TEST(ScrambleKey, NoCharacterOfAGameTextTurnsIntoTheEndMarker) {
    std::string characters = "0123456789abcdefghijklmnopqrstuvwxyz-+ \r\n";
    for (char c : characters) {
        EXPECT_NE(static_cast<unsigned char>(c) ^ ScrambleKey, kEndMarker) << c;
    }
    for (int c = 0; c < 128; ++c) EXPECT_NE(c ^ ScrambleKey, kEndMarker) << c;
}

std::string DescrambledText(const std::string& storedBytes) {
    WriteBytes("in.jkr", storedBytes);
    // The work file of the previous call is still there and gets replaced. The writer is closed
    // before the file is read back, so that the whole text is in it.
    TextWriter work = DescrambleToWorkFile("in.jkr");
    work.Close();
    return ReadBytes(WorkFile);
}

// Content that is empty, or that starts with the end marker, does not give an empty text: the
// marker itself is combined with the key and written as a single character.
TEST(Transcode, CopiesTheReadableContentCombinedWithTheKey) {
    ScratchDir dir;
    const struct {
        std::string stored;
        std::string plain;
    } cases[] = {
        {Scrambled("2\r\n4\r\nend\r\n"), "2\r\n4\r\nend\r\n"},
        {Scrambled("x"), "x"},
        {Scrambled("12") + "\x1a" + Scrambled("34"), "12"},  // a stored 26 ends the text
        {"", std::string(1, static_cast<char>(kEndMarker ^ ScrambleKey))},
        {std::string("\x1a") + Scrambled("5"),
         std::string(1, static_cast<char>(kEndMarker ^ ScrambleKey))},
    };
    for (const auto& c : cases) EXPECT_EQ(DescrambledText(c.stored), c.plain);
}

TEST(Transcode, ScramblingBackGivesTheFirstFile) {
    ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        // Two values cannot make the round trip: the marker ends the first reading, and the value
        // that the key turns into the marker would end the reading of the work file on the way
        // back.
        if (i != kEndMarker && (i ^ ScrambleKey) != kEndMarker)
            bytes.push_back(static_cast<char>(i));
    }
    std::string stored = bytes + bytes + bytes;
    WriteBytes("a.jkr", stored);
    TextWriter work = DescrambleToWorkFile("a.jkr");
    ScrambleWorkFileTo(work, "b.jkr");
    EXPECT_EQ(ReadBytes("b.jkr"), stored);
    EXPECT_FALSE(fs::exists(WorkFile));
}

TEST(DescrambleToWorkFile, LeavesTheWorkFileOpenAndReplacesALeftover) {
    ScratchDir dir;
    WriteBytes(WorkFile, "leftover from a failed load, longer than the new text");
    WriteBytes("p.jkr", Scrambled("7\r\n"));
    TextWriter work = DescrambleToWorkFile("p.jkr");
    // The writer stands at the end of the copied text, so this line follows "7".
    work.WriteLine("8");
    TextReader plain = ReopenWorkFile(work);
    EXPECT_EQ(plain.ReadLine(), "7");
    EXPECT_EQ(plain.ReadLine(), "8");
    // The leftover was longer than the new text, so reaching the end here shows that it was cut
    // off and not just overwritten at its start.
    EXPECT_TRUE(plain.AtEof());
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // A directory is iterated in no specified order, so the names are sorted to be comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// The source has to be opened before the work file is created; in the other order a failure would
// leave an empty work file in the folder.
TEST(DescrambleToWorkFile, ASourceThatCannotBeOpenedCreatesNothing) {
    ScratchDir dir;
    fs::create_directory("folder.jkr");
    const struct {
        const char* source;
        const char* text;
    } cases[] = {
        {"missing.jkr", "File not found"},
        {"folder.jkr", "File access denied"},
    };
    for (const auto& c : cases) {
        try {
            DescrambleToWorkFile(c.source);
            ADD_FAILURE() << c.source;
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"folder.jkr"}) << c.source;
    }
}

// Builds a work file holding `plain` and scrambles it to `target`; returns the error code or 0.
int SaveText(const std::string& plain, const std::string& target) {
    WriteBytes("src.jkr", Scrambled(plain));
    try {
        TextWriter work = DescrambleToWorkFile("src.jkr");
        ScrambleWorkFileTo(work, target);
    } catch (const FileError& e) {
        return e.code();
    }
    return 0;
}

// The old content is longer than the new, so a target written over without being cut would keep a
// tail. The folder listing shows that neither the work file nor a temporary one remains.
TEST(ScrambleWorkFileTo, ReplacesAnExistingFileAndKeepsItsPermissions) {
    ScratchDir dir;
    WriteBytes("t.sav", "an older and much longer saved game");
    fs::permissions("t.sav",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(SaveText("1\r\n", "t.sav"), 0);
    EXPECT_EQ(ReadBytes("t.sav"), Scrambled("1\r\n"));
    EXPECT_EQ(fs::status("t.sav").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"src.jkr", "t.sav"}));
}

// This works because the whole source is in the work file before the target is written.
TEST(ScrambleWorkFileTo, TheSourceItselfCanBeTheTarget) {
    ScratchDir dir;
    WriteBytes("s.sav", Scrambled("2\r\n"));
    TextWriter work = DescrambleToWorkFile("s.sav");
    work.WriteLine("0");
    ScrambleWorkFileTo(work, "s.sav");
    EXPECT_EQ(ReadBytes("s.sav"), Scrambled("2\r\n0\r\n"));
}

// A link where the game writes may have been planted by anyone: it is refused, and neither it nor
// what it names changes, whether that is a file, a file yet to be made or a device.
TEST(ScrambleWorkFileTo, ASymbolicLinkIsRefusedAndWhatItNamesIsUntouched) {
    ScratchDir dir;
    fs::create_directory("real");
    WriteBytes("real/game.sav", "old");
    // A relative link is resolved from the folder that holds it, so "../real/game.sav" inside
    // "real" names the same file as the first case.
    const struct {
        const char* names;
        const char* link;
    } cases[] = {
        {"real/game.sav", "link.sav"},
        {"../real/game.sav", "real/sibling.sav"},
        {"real/not-yet.sav", "dangling.sav"},
        {"/dev/null", "device.sav"},
    };
    for (const auto& c : cases) {
        fs::create_symlink(c.names, c.link);
        // Removes the work file of the previous round, so that the content check below speaks for
        // this link alone.
        fs::remove(WorkFile);
        EXPECT_EQ(SaveText("5\r\n", c.link), feAccessDenied) << c.link;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
        EXPECT_EQ(fs::read_symlink(c.link), c.names) << c.link;
        EXPECT_EQ(ReadBytes(WorkFile), "5\r\n") << "a failed save leaves the work file";
    }
    EXPECT_EQ(ReadBytes("real/game.sav"), "old");
    EXPECT_FALSE(fs::exists("real/not-yet.sav"));
    EXPECT_EQ(FolderEntries("real"), (std::vector<std::string>{"game.sav", "sibling.sav"}));
}

TEST(ScrambleWorkFileTo, ADeviceIsWrittenInPlace) {
    ScratchDir dir;
    ASSERT_EQ(SaveText("3\r\n", "/dev/null"), 0);
    // The keyword struct is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // Putting a new file in the device's place would leave a regular file under this name.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_FALSE(fs::exists(WorkFile));
}

TEST(ScrambleWorkFileTo, AFailedWriteKeepsTheTargetAndLeavesTheWorkFile) {
    ScratchDir dir;
    fs::create_directory("locked");
    WriteBytes("locked/in-locked.sav", "previous game");
    WriteBytes("readonly.sav", "previous game");
    fs::permissions("readonly.sav", fs::perms::owner_read);
    // The file in the locked folder may not be written either: a writable one is saved in place.
    fs::permissions("locked/in-locked.sav", fs::perms::owner_read);
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* target;
        int code;
    } cases[] = {
        {"readonly.sav", feAccessDenied},
        {"locked/in-locked.sav", feAccessDenied},
        {"locked/new.sav", feAccessDenied},
        {"missing-folder/new.sav", feFileNotFound},
    };
    {
        // Root could write to these files in spite of their permissions, so the saves run without
        // its rights.
        testing::Unprivileged user(dir.path());
        ASSERT_TRUE(user.Active());
        for (const auto& c : cases) {
            fs::remove(WorkFile);
            EXPECT_EQ(SaveText("9\r\n", c.target), c.code) << c.target;
            EXPECT_EQ(ReadBytes(WorkFile), "9\r\n") << c.target;
        }
    }
    EXPECT_EQ(ReadBytes("readonly.sav"), "previous game");
    EXPECT_EQ(ReadBytes("locked/in-locked.sav"), "previous game");
    EXPECT_EQ(FolderEntries("locked"), (std::vector<std::string>{"in-locked.sav"}));
    // The work file "1.lll" is from the last failed save and "src.jkr" is SaveText's source; a
    // temporary file would show up here.
    EXPECT_EQ(FolderEntries(dir.path()),
              (std::vector<std::string>{"1.lll", "locked", "readonly.sav", "src.jkr"}));
}

}  // namespace
}  // namespace nonogram

namespace nonogram {
namespace {

// The iteration itself holds a descriptor open on the folder. It is counted in each call, so
// comparing two results cancels it out.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST(ScrambleWorkFileTo, AFullDeviceFailsWithDiskFullAndReleasesEveryFile) {
    ScratchDir dir;
    std::size_t before = OpenDescriptors();
    // Linux answers writes to /dev/full with "no space left on device", which stands in for a full
    // disk.
    EXPECT_EQ(SaveText(std::string(200000, '1'), "/dev/full"), feDiskFull);
    EXPECT_TRUE(std::filesystem::exists(WorkFile));
    EXPECT_EQ(OpenDescriptors(), before);
    // The next operation creates the work file again and erases it at its end.
    EXPECT_EQ(SaveText("2\r\n", "ok.sav"), 0);
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace nonogram
