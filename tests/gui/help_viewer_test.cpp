// The help viewer over a compiled help file made here with chmcmd: default topic, links, windows.
#include "shell/help_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/chm_archive.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

// Compiles a help file of two pages in the current directory and returns its path.
std::string MakeHelpFile() {
    // Everything is written relative to the current directory, so a caller creates its ScratchDir
    // first. The Cyrillic text, with its declared charset, lets the viewer test notice wrongly
    // decoded pages.
    WriteBytes("index.html",
               "<html><head><meta charset=\"utf-8\"></head><body><p>Первая страница</p>"
               "<a href=\"sub/page2.html\">дальше</a></body></html>");
    std::filesystem::create_directory("sub");
    WriteBytes("sub/page2.html", "<html><body><p>Second page</p></body></html>");
    WriteBytes(
        "help.hhp",
        "[OPTIONS]\r\nCompiled file=help.chm\r\nDefault topic=index.html\r\nTitle=Test\r\n\r\n"
        "[FILES]\r\nindex.html\r\nsub/page2.html\r\n");
    // A fatal assertion cannot be used in a function that returns a value. If chmcmd is absent or
    // fails, this records the failure and the path is still returned, so callers must check that
    // the file opens.
    EXPECT_EQ(std::system("chmcmd help.hhp >/dev/null 2>&1"), 0);
    return (std::filesystem::current_path() / "help.chm").string();
}

// Builds one record: code and data length as 16-bit numbers, low byte first, then the data.
// Record(2, "a.html") gives the bytes 02 00 06 00 followed by the six letters. The data must stay
// below 65536 bytes for its length to fit.
std::string Record(std::uint16_t code, const std::string& data) {
    std::string record;
    record += static_cast<char>(code & 0xFF);
    record += static_cast<char>(code >> 8);
    record += static_cast<char>(data.size() & 0xFF);
    record += static_cast<char>(data.size() >> 8);
    return record + data;
}

TEST(ChmArchiveTest, DefaultTopicIsRecordTwoOfTheSystemFile) {
    // The length is passed explicitly because the text contains zero bytes and would otherwise end
    // at the first one.
    const std::string version("\x03\x00\x00\x00", 4);
    // The topic is found behind other records, and with or without a closing zero byte, which is
    // not part of the result. A record claiming 0x40 = 64 bytes with only 5 left, or data shorter
    // than the four-byte header, yields an empty topic.
    const struct {
        std::string System;
        std::string Topic;
    } cases[] = {
        {version + Record(0, "toc.hhc") + Record(2, std::string("start.htm\0", 10)) +
             Record(3, "T"),
         "start.htm"},
        {version + Record(2, "a.html"), "a.html"},
        {version + Record(3, "Title only"), ""},
        {version + Record(0, "x") + std::string("\x02\x00\x40\x00", 4) + "short",
         ""},  // length past the end
        {std::string("\x03\x00", 2), ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultTopicOfSystem(c.System), c.Topic);
}

TEST(ChmArchiveTest, ReadsTheDefaultTopicAndPagesOfARealFile) {
    ScratchDir scratch;
    const std::optional<ChmArchive> archive = ChmArchive::Open(MakeHelpFile());
    ASSERT_TRUE(archive.has_value());
    // The project file names the topic without a slash, yet it is reported with one; Read below
    // also accepts a path without it.
    EXPECT_EQ(archive->DefaultTopic(), "/index.html");
    const std::optional<std::string> page = archive->Read("sub/page2.html");
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(page->find("Second page"), std::string::npos);
    EXPECT_FALSE(archive->Read("/missing.html").has_value());
    EXPECT_FALSE(ChmArchive::Open("no-such-file.chm").has_value());
}

TEST(HelpViewerTest, ShowsTheDefaultTopicInATopLevelWindowAndFollowsLinks) {
    ScratchDir scratch;
    const std::string file = MakeHelpFile();
    ChmHelpViewer viewer;
    viewer.ShowDefaultTopic(file);
    ASSERT_EQ(viewer.OpenWindows().size(), 1u);
    // Kept to prove later that the second request reuses this very window.
    HelpWindow* window = viewer.OpenWindows().front();
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    // Qt leaves such a window out when it decides whether the last one has closed, so open help
    // does not keep the application running.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("Первая страница")));

    // Resolves the relative address against the current page, the way a clicked link is followed.
    window->setSource(window->source().resolved(QUrl(QStringLiteral("sub/page2.html"))));
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("Second page")));

    // Asking again brings the same window back to its default topic.
    viewer.ShowDefaultTopic(file);
    ASSERT_EQ(viewer.OpenWindows().size(), 1u);
    EXPECT_EQ(viewer.OpenWindows().front(), window);
    EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8("Первая страница")));

    viewer.CloseAll();
    EXPECT_TRUE(viewer.OpenWindows().empty());
    // The pointer is still used after CloseAll, so closing may hide the window or delete it later,
    // but must not destroy it on the spot.
    EXPECT_FALSE(window->isVisible());
}

// The scratch directory holds no help folder, so opening fails; closing with no window open must
// also be harmless.
TEST(HelpViewerTest, AMissingHelpFileShowsNothing) {
    ScratchDir scratch;
    ChmHelpViewer viewer;
    viewer.ShowDefaultTopic("help/help.chm");
    EXPECT_TRUE(viewer.OpenWindows().empty());
    viewer.CloseAll();
}

}  // namespace
}  // namespace nonogram
