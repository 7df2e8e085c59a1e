/*
 * Checks the error wording for failed file operations and bad numbers, and the full stop
 * ReportText adds to it.
 */
#include "model/errors.h"

#include <gtest/gtest.h>

namespace nonogram {
namespace {

TEST(Errors, FileErrorTexts) {
    // Code 28 has no text of its own, so it falls back to the number.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {28, "I/O error 28"},
    };
    for (const auto& c : cases) {
        // The std::string makes this compare characters; two plain char pointers would be compared
        // by address.
        EXPECT_EQ(FileError(c.code).what(), std::string(c.text));
        EXPECT_EQ(FileError(c.code).code(), c.code);
    }
}

TEST(Errors, ReportTextAddsFullStopOnlyAfterCharactersSortingAfterIt) {
    EXPECT_EQ(ReportText("File not found"), "File not found.");
    EXPECT_EQ(ReportText("'' is not a valid integer value"), "'' is not a valid integer value.");
    EXPECT_EQ(ReportText("I/O error 28"), "I/O error 28.");  // '8' sorts after '.'
    EXPECT_EQ(ReportText("Done."), "Done.");
    EXPECT_EQ(ReportText("Why!"), "Why!");  // '!' sorts before '.'
    // In ASCII '-' is 45, '.' is 46 and '/' is 47, so this line and the next test both sides of
    // the limit.
    EXPECT_EQ(ReportText("a-"), "a-");
    EXPECT_EQ(ReportText("a/"), "a/.");
    EXPECT_EQ(ReportText(""), "");
}

TEST(Errors, ConvertErrorQuotesTheLine) {
    EXPECT_STREQ(ConvertError("3 ").what(), "'3 ' is not a valid integer value");
    EXPECT_STREQ(ConvertError("").what(), "'' is not a valid integer value");
}

}  // namespace
}  // namespace nonogram
