/*
 * Checks reading, writing, opening and erasing of text files against real files, named relative to
 * a scratch directory. The reading tests put down exact bytes and compare what comes back by line
 * or by byte, with byte 26 ending the text. The writing tests go the other way and compare the raw
 * bytes once the writer is closed. Failed opens and erasures pass through OpenFailure, which turns
 * a thrown FileError into its code, while the mapping from system errors to those codes is tested
 * on its own.
 */
#include "model/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "model/errors.h"
#include "tests/support/file_faults.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace nonogram {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Makes exactly count reads without asking for the end of the file, so a count beyond the last
// line shows what reading past the end gives. The file goes into the current directory, so the
// caller needs a live ScratchDir.
std::vector<std::string> ReadLines(const std::string& bytes, int count) {
    WriteBytes("plain.txt", bytes);
    TextReader reader("plain.txt");
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(reader.ReadLine());
    reader.Close();
    return lines;
}

TEST(TextReader, LineRules) {
    ScratchDir dir;
    const struct {
        std::string bytes;
        std::vector<std::string> lines;  // read one after the other, past the end
    } cases[] = {
        {"12\r\n", {"12", "", ""}},
        {"12\n", {"12", ""}},
        {"1\r2\r\n3", {"12", "3", ""}},  // a lone CR disappears
        {"a\r\r\nb\r", {"a", "b", ""}},
        {"\n\r\n", {"", "", "", ""}},
        {"", {"", "", ""}},
        {"ab\x1a"
         "cd\nef\n",
         {"ab", "", ""}},  // nothing after a byte 26 is read
        {"\x1a"
         "9\n",
         {"", ""}},
        {"end\r\n0\r\n", {"end", "0", ""}},
    };
    // The length of the expected list sets the number of reads: "\n\r\n" holds two empty lines,
    // and its four entries add two reads past the end, which must give "" and not throw.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadLines(c.bytes, static_cast<int>(c.lines.size())), c.lines) << c.bytes;
    }
}

TEST(TextReader, BytesEndWithRepeatedMarkerAndEofTestConsumesNothing) {
    ScratchDir dir;
    // The literal is split because C is a hex digit and would otherwise be taken into the \x1a
    // escape. The length counts A, CR, LF, B, byte 26 and C.
    WriteBytes("b.bin", std::string("A\r\nB\x1a"
                                    "C",
                                    6));
    TextReader reader("b.bin");
    std::string got;
    while (!reader.AtEof()) {
        // Asking twice before each read would lose bytes from got if the end test consumed one.
        EXPECT_FALSE(reader.AtEof());
        got.push_back(static_cast<char>(reader.ReadByte()));
    }
    // Unlike ReadLine, ReadByte hands over CR and LF as they are.
    EXPECT_EQ(got, "A\r\nB");
    EXPECT_EQ(reader.ReadByte(), kEndMarker);
    EXPECT_EQ(reader.ReadByte(), kEndMarker);
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.AtEof());
}

TEST(TextReader, LinesAcrossBufferBoundaries) {
    ScratchDir dir;
    // The long line takes 200002 bytes with its CR LF, the 30000 short ones three bytes each, so
    // line ends fall at many different offsets. "tail" has no line end and must still come back
    // whole.
    std::string longLine(200000, 'x');
    std::string text;
    for (int i = 0; i < 30000; ++i) text += std::to_string(i % 3) + "\r\n";
    WriteBytes("big.txt", longLine + "\r\n" + text + "tail");
    TextReader reader("big.txt");
    EXPECT_EQ(reader.ReadLine(), longLine);
    // ASSERT stops at the first wrong line; one lost byte could otherwise report thousands of
    // failures.
    for (int i = 0; i < 30000; ++i) ASSERT_EQ(reader.ReadLine(), std::to_string(i % 3)) << i;
    EXPECT_EQ(reader.ReadLine(), "tail");
    EXPECT_TRUE(reader.AtEof());
}

TEST(TextWriter, WritesLinesWithCrLfAndBytesUnchangedOnClose) {
    ScratchDir dir;
    WriteBytes("out.txt", "old content that must go");
    TextWriter writer("out.txt");
    writer.WriteLine("12");
    // Single bytes pass through untouched: this LF gains no CR, and byte 26 is ordinary data to
    // the writer although it ends the text for the reader.
    writer.WriteByte('\n');
    writer.WriteByte(26);
    std::string many(100000, 'z');
    writer.Write(many);
    writer.WriteLine("");
    writer.Close();
    EXPECT_EQ(ReadBytes("out.txt"), "12\r\n\n\x1a" + many + "\r\n");
}

// Code 0 marks a system error that has no code of its own.
TEST(TextFile, SystemErrorsMapOntoFileErrorCodes) {
    const struct {
        int error;
        int code;
    } cases[] = {
        {ENOENT, 2}, {ENAMETOOLONG, 3}, {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4},
        {EACCES, 5}, {EPERM, 5},        {EROFS, 5},   {EISDIR, 5}, {ENOSPC, 101},
        {EBUSY, 0},  {EIO, 0},          {EINTR, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FileErrorCodeFor(c.error), c.code) << c.error;
}

// A system error without a row of its own keeps its own number, even where that number is also
// one of the table's codes (EINTR 4, EIO 5, ...): "I/O error 5", never "File access denied".
TEST(TextFile, SystemErrorsWithoutARowAreIoErrorsWithTheirNumber) {
    // 101 is the code ENOSPC maps to, but given here as a raw system error it must read "I/O error
    // 101" and have code 0.
    for (int error : {EBUSY, EIO, EINTR, ESRCH, ENXIO, 100, 101, 106}) {
        try {
            ThrowSystemError(error);
            // Reached only if nothing was thrown; FAIL records the failure and returns from the
            // test.
            FAIL();
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), "I/O error " + std::to_string(error));
            EXPECT_EQ(e.code(), 0);
            EXPECT_EQ(e.systemError(), error);
        }
    }
    // Built from a code, the error has no system error behind it, which keeps code 5 apart from
    // system error 5.
    EXPECT_EQ(FileError(5).systemError(), 0);
}

// Gives 0 when open throws nothing, so it suits errors with a nonzero code. Exceptions of other
// types pass through and fail the test.
int OpenFailure(const std::function<void()>& open) {
    try {
        open();
    } catch (const FileError& e) {
        return e.code();
    }
    return 0;
}

TEST(TextFile, OpenFailuresThrowTheirFileError) {
    ScratchDir dir;
    std::filesystem::create_directory("folder");
    WriteBytes("readonly.txt", "keep");
    std::filesystem::permissions("readonly.txt", std::filesystem::perms::owner_read);
    EXPECT_EQ(OpenFailure([] { TextReader r("missing.txt"); }), feFileNotFound);
    EXPECT_EQ(OpenFailure([] { TextReader r(""); }), feFileNotFound);
    // 5000 characters exceed what Linux allows for a name (255) and for a whole path (4096).
    EXPECT_EQ(OpenFailure([] { TextReader r(std::string(5000, 'n')); }), feInvalidFilename);
    // Linux lets a directory be opened for reading and fails only the read itself, yet the refusal
    // is expected from the constructor.
    EXPECT_EQ(OpenFailure([] { TextReader r("folder"); }), feAccessDenied);
    EXPECT_EQ(OpenFailure([] { TextWriter w("folder"); }), feAccessDenied);
    EXPECT_EQ(OpenFailure([] { TextWriter w("nowhere/x.txt"); }), feFileNotFound);
    {
        // Root may write a file whatever its permission bits say, so the read-only case needs an
        // ordinary user's rights. The block ends them before the bytes are read back.
        testing::Unprivileged user(dir.path());
        ASSERT_TRUE(user.Active());
        EXPECT_EQ(OpenFailure([] { TextWriter w("readonly.txt"); }), feAccessDenied);
    }
    EXPECT_EQ(ReadBytes("readonly.txt"), "keep");
}

// A file written in place (an export, a save where only the target may be written) is opened
// without following a link at its name and only emptied once it is known to be the player's: a
// link, or another user's file, is refused with everything it names left as it was.
TEST(TextWriter, NeverWritesThroughALinkOrOverAnotherUsersFile) {
    ScratchDir dir;
    WriteBytes("victim", "DATA");
    std::filesystem::create_symlink("victim", "link.txt");
    std::filesystem::create_symlink("not-yet.txt", "dangling.txt");
    std::filesystem::create_symlink("loop.txt", "loop.txt");
    EXPECT_EQ(OpenFailure([] { TextWriter w("link.txt"); }), feAccessDenied);
    EXPECT_EQ(OpenFailure([] { TextWriter w("dangling.txt"); }), feAccessDenied);
    EXPECT_EQ(OpenFailure([] { TextWriter w("loop.txt"); }), feAccessDenied);
    // On Linux, opening a link with O_NOFOLLOW and meeting a loop among the parent directories
    // both give ELOOP, so the error number alone cannot tell this case from the one above.
    EXPECT_EQ(OpenFailure([] { TextWriter w("loop.txt/x.txt"); }), feInvalidFilename)
        << "a loop on the way to the name stays an invalid name";
    EXPECT_EQ(ReadBytes("victim"), "DATA");
    // Writing through dangling.txt would have created its target.
    EXPECT_FALSE(std::filesystem::exists("not-yet.txt"));
    // Only root can give a file away. Root could also write it regardless of permissions, so a
    // refusal here comes from the owner check.
    if (::geteuid() == 0) {
        WriteBytes("theirs.txt", "DATA");
        ASSERT_EQ(::chown("theirs.txt", 65533, 65533), 0);
        EXPECT_EQ(OpenFailure([] { TextWriter w("theirs.txt"); }), feAccessDenied);
        EXPECT_EQ(ReadBytes("theirs.txt"), "DATA") << "refused before it was emptied";
    }
    // A device is written to, never emptied: its owner does not matter.
    EXPECT_EQ(OpenFailure([] { TextWriter("/dev/null").Close(); }), 0);
}

TEST(TextWriter, AFailingCheckOrEmptyingIsReportedAndReleasesTheFile) {
    ScratchDir dir;
    const struct {
        FileCall call;
        int error;
        const char* kept;  // what the file holds afterwards
    } cases[] = {
        {FileCall::Stat, EIO, "old"},
        {FileCall::Truncate, EIO, "old"},
    };
    for (const auto& c : cases) {
        WriteBytes("out.txt", "old");
        // dup returns the lowest free descriptor, so taking and closing one records that number.
        // If it is 5 and the failed writer kept its file open, the later dup would return 6.
        const int before = ::dup(0);
        ::close(before);
        // Armed only after out.txt is written, and cleared before it is read back, so the fault is
        // aimed at the writer alone.
        InjectFault(c.call, 1, c.error);
        std::string error;
        try {
            TextWriter w("out.txt");
        } catch (const FileError& e) {
            error = e.what();
        }
        ClearFaults();
        EXPECT_EQ(error, "I/O error " + std::to_string(c.error));
        EXPECT_EQ(ReadBytes("out.txt"), c.kept);
        const int after = ::dup(0);
        ::close(after);
        EXPECT_EQ(after, before) << "the file is released";
    }
}

TEST(TextFile, EraseFile) {
    ScratchDir dir;
    WriteBytes("gone.txt", "x");
    EraseFile("gone.txt");
    EXPECT_FALSE(std::filesystem::exists("gone.txt"));
    // Erasing a name that is already gone is an error, not a silent success.
    EXPECT_EQ(OpenFailure([] { EraseFile("gone.txt"); }), feFileNotFound);
}

}  // namespace
}  // namespace nonogram
