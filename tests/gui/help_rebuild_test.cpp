// The committed help file is what its HTML sources compile to: the build compiles them again
// (assets/CMakeLists.txt) and every page, the contents and the default topic must match. The
// compiler's bytes differ from run to run, so the files are compared object by object.
#include <chm_lib.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/chm_archive.h"

namespace nonogram {
namespace {

// The paths of the pages, pictures and contents in a help file (the compiler's own records,
// whose names start with "#" or "$", left out).
int CollectPath(chmFile*, chmUnitInfo* unit, void* paths) {
    const std::string path = unit->path;
    if (path.size() > 1 && path[1] != '#' && path[1] != '$' && path.back() != '/')
        static_cast<std::map<std::string, std::string>*>(paths)->emplace(path, std::string());
    return CHM_ENUMERATOR_CONTINUE;
}

std::map<std::string, std::string> Objects(const std::string& file) {
    std::map<std::string, std::string> objects;
    chmFile* chm = chm_open(file.c_str());
    if (chm == nullptr) return objects;
    chm_enumerate(chm, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectPath, &objects);
    chm_close(chm);
    const auto archive = ChmArchive::Open(file);
    for (auto& [path, bytes] : objects) bytes = archive->Read(path).value_or("<unreadable>");
    return objects;
}

TEST(HelpFile, CommittedFileMatchesItsSources) {
#ifndef REBUILT_HELP
    GTEST_SKIP() << "chmcmd (fp-utils) was not found: the help was not compiled again";
#else
    const std::string committed = std::string(SOURCE_DIR) + "/assets/help/help.chm";
    const auto rebuilt = Objects(REBUILT_HELP);
    const auto shipped = Objects(committed);
    ASSERT_FALSE(rebuilt.empty()) << REBUILT_HELP;
    EXPECT_TRUE(rebuilt.contains("/toc.hhc"));
    EXPECT_TRUE(rebuilt.contains("/index.html"));
    for (const auto& [path, bytes] : rebuilt) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(shipped.contains(path)) << "missing from the committed file; copy "
                                            << REBUILT_HELP << " to assets/help/help.chm";
        EXPECT_EQ(shipped.at(path), bytes)
            << "stale page; copy " << REBUILT_HELP << " to assets/help/help.chm";
    }
    for (const auto& [path, bytes] : shipped) EXPECT_TRUE(rebuilt.contains(path)) << path;
    EXPECT_EQ(ChmArchive::Open(committed)->DefaultTopic(),
              ChmArchive::Open(REBUILT_HELP)->DefaultTopic());
#endif
}

}  // namespace
}  // namespace nonogram
