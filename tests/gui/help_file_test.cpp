// The compiled help file that the build puts into the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "shell/chm_archive.h"

namespace nonogram {
namespace {

// Opens the help file in the game's folder and checks its pages as raw HTML text, without
// rendering them. One test walks from the contents file to the pages and on to their link targets;
// the others look for exact fragments, so a change of markup or wording in a page must be matched
// here. Each test opens the archive itself and stops if that fails, as everything after it reads
// from the archive.
const std::string kHelpFile = std::string(GAME_DIR) + "/help/help.chm";

// A value containing '#' or ':' does not match at all, because the closing quote must follow the
// captured text. So "page.html#part" and "mailto:x" are skipped whole, while "files.html" is kept.
// Repeated values collapse in the set.
std::set<std::string> Links(const std::string& html, const char* attribute) {
    std::set<std::string> links;
    const std::regex pattern(std::string(attribute) + "=\"([^\"#:]+)\"");
    for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
        links.insert((*it)[1]);
    return links;
}

TEST(HelpFile, DefaultTopicAndEveryLinkIsInTheFile) {
    const auto archive = ChmArchive::Open(kHelpFile);
    ASSERT_TRUE(archive.has_value()) << kHelpFile;
    EXPECT_EQ(archive->DefaultTopic(), "/index.html");

    const auto contents = archive->Read("/toc.hhc");
    ASSERT_TRUE(contents.has_value());
    const std::set<std::string> pages = Links(*contents, "value");  // the Local parameters
    std::set<std::string> htmlPages;
    // The search takes every value attribute in the contents, whatever it holds, so only names
    // ending in .html are treated as pages.
    for (const std::string& page : pages)
        if (page.ends_with(".html")) htmlPages.insert(page);
    // Without a minimum, a contents file that yielded no pages would let the loop below pass
    // without checking anything.
    EXPECT_GE(htmlPages.size(), 5u);
    for (const std::string& page : htmlPages) {
        SCOPED_TRACE(page);
        const auto html = archive->Read(page);
        ASSERT_TRUE(html.has_value());
        EXPECT_NE(html->find("charset=\"utf-8\""), std::string::npos);
        // Targets are looked up exactly as written, not relative to the page's folder, so links
        // must be spelled from the archive's root.
        for (const std::string& target : Links(*html, "href"))
            EXPECT_TRUE(archive->Read(target).has_value()) << target;
    }
}

TEST(HelpFile, NamesEveryCommandWithItsKey) {
    const auto archive = ChmArchive::Open(kHelpFile);
    ASSERT_TRUE(archive.has_value());
    // A missing page becomes an empty string, so each fragment is reported as not found instead of
    // the test throwing.
    const std::string commands = archive->Read("commands.html").value_or("");
    const struct {
        const char* caption;
        const char* key;
    } rows[] = {{"Помощь", "F1"},    {"Выход", "Esc"},    {"Новая игра", "F2"}, {"Загрузить", "F3"},
                {"Сохранить", "F4"}, {"Проверить", "F9"}, {"Об авторе", "F12"}};
    for (const auto& row : rows) {
        // Caption and key must stand in neighbouring cells with nothing between the tags, which
        // ties each key to its own command.
        const std::string cells =
            std::string("<td>") + row.caption + "</td><td><kbd>" + row.key + "</kbd></td>";
        EXPECT_NE(commands.find(cells), std::string::npos) << row.caption;
    }
    const std::string files = archive->Read("files.html").value_or("");
    for (const char* fact :
         {"<b>maps</b>", "<b>saves</b>", "(15 X 20) - 1.jkr", "012 (20 X 15).jkr"})
        EXPECT_NE(files.find(fact), std::string::npos) << fact;
}

TEST(HelpFile, SaysWhereToStartAndWhatTheGradesMean) {
    const auto archive = ChmArchive::Open(kHelpFile);
    ASSERT_TRUE(archive.has_value());
    const std::string levels = archive->Read("levels.html").value_or("");
    for (const char* fact : {"<b>1 лёгкие</b>", "<b>2 средние</b>", "<b>3 трудные</b>",
                             "<b>4 очень трудные</b>", "<td>лёгкий</td>", "<td>средний</td>",
                             "<td>трудный</td>", "<td>очень трудный</td>", "(15 X 20) - 1.jkr"})
        EXPECT_NE(levels.find(fact), std::string::npos) << fact;
    const std::string index = archive->Read("index.html").value_or("");
    EXPECT_NE(index.find("<b>1 лёгкие</b>"), std::string::npos)
        << "the first page points a new player to the easy puzzles";
}

}  // namespace
}  // namespace nonogram
