// arrange_puzzles on small collections of its own: the pictures moved to the folders of their
// grades and numbered in play order, SOURCES.md following them and taking in the notes, and
// nothing changed when something is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tools/puzzles/collection.h"

namespace puzzles {
namespace {

namespace fs = std::filesystem;
using nonogram::testing::ReadBytes;
using nonogram::testing::ScratchDir;
using nonogram::testing::WriteBytes;

// exitCode is -1 when the shell did not exit normally, which matches none of the codes 0, 1 and 2
// expected below.
struct ArrangeRun {
    int exitCode = -1;
    std::string out, err;
};

// `arguments` is not quoted, so "one two" reaches the tool as two arguments. The captured output
// lies beside the folder "puzzles", not in it, and so stays out of Files("puzzles").
ArrangeRun Arrange(const std::string& arguments) {
    const std::string command =
        std::string("'") + ARRANGE_PATH + "' " + arguments + " >arrange.out 2>arrange.err";
    const int status = std::system(command.c_str());
    ArrangeRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes("arrange.out");
    run.err = ReadBytes("arrange.err");
    return run;
}

std::string Lines(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// Pictures with one solution each, of known grades and efforts.
const std::string kFrame = Lines({"####", "#..#", "#..#", "####"});  // easy, 1 round, 16 cells
const std::string kBlock = Lines({"###", "###", "###"});             // easy, 1 round, 9 cells
const std::string kPlus = Lines({"..#..", "..#..", "#####", "..#..", "..#.."});  // 1 round, 25
const std::string kHand = Lines({
    ".....#.##.....",
    ".##..#..#.....",
    "######..#.....",
    "#...##..#.....",
    "#...##..##....",
    ".#..##..####..",
    ".#...#..#..##.",
    ".##..#.......#",
    "..#..........#",
    "..#..........#",
    "..##.........#",
    "..##..........",
    "..##........#.",
    "..##........#.",
    "..##........#.",
    "...#########..",
});  // medium: 10 rounds
const std::string kOneContradiction =
    Lines({".#..##", "..##..", "##.#.#", ".#....", "...##.", "..#..#"});  // hard
const std::string kTenContradictions = Lines({
    ".#...#.##.",
    "....#.#...",
    "##.##..#..",
    "#...###.#.",
    "#..###.##.",
    "..........",
    ".#.#..##..",
    "#.#...#...",
    "...###.###",
    "##..##..#.",
});  // hard, after the one above

// Stops right after the heading of the "Drawn here" table, so that MakeCollection can add its rows
// directly; a blank line between would end the Markdown table.
const char* const kSourcesHead =
    "# Sources\n\n| Source | Pictures |\n|---|---|\n| drawn by hand for this game | 5 |\n\n"
    "## Drawn here\n\n| N | Picture | Size | Source | How |\n|---|---|---|---|---|\n";
// The leading line feed closes the table above. The hand's row sits in another section, where it
// must stay while its number goes from 3 to 4.
const char* const kSourcesTail =
    "\n## From public-domain clip art\n\n| N | Picture | Size | Source | How |\n"
    "|---|---|---|---|---|\n| 3 | hand | 14 x 16 | `body/hand.svg` (A. B.) | rendered |\n"
    "\n## Rendered from free fonts\n\n| N | Picture | Size | Source | How |\n"
    "|---|---|---|---|---|\n";

// A collection in disorder: grades in the wrong folders, a new picture numbered 300 whose
// origin a notes file tells.
void MakeCollection(const fs::path& root) {
    for (const char* folder : {"1-easy", "2-medium", "3-hard"})
        fs::create_directories(root / folder);
    WriteBytes(root / "001-frame.txt", kFrame);
    // None of the five graded pictures lies in its own folder: two hard ones and a medium one sit
    // too low, two easy ones too high.
    WriteBytes(root / "1-easy" / "002-hard-one.txt", kOneContradiction);
    WriteBytes(root / "1-easy" / "003-hand.txt", kHand);
    WriteBytes(root / "3-hard" / "004-plus.txt", kPlus);
    WriteBytes(root / "3-hard" / "005-block.txt", kBlock);
    WriteBytes(root / "2-medium" / "300-ten.txt", kTenContradictions);
    // Picture 300 has no row here; its origin stands only in the notes.
    WriteBytes(root / "SOURCES.md",
               std::string(kSourcesHead) +
                   "| 1 | frame | 4 x 4 | drawn by hand for this game | cell by cell |\n"
                   "| 2 | hard one | 6 x 6 | drawn by hand for this game | cell by cell |\n"
                   "| 4 | plus | 5 x 5 | drawn by hand for this game | cell by cell |\n"
                   "| 5 | block | 3 x 3 | drawn by hand for this game | cell by cell |\n" +
                   kSourcesTail);
    // Three ways a note can meet the collection. 300 brings a new picture: "new -> ten" becomes
    // the name ten, and "; in 2-medium" is expected to vanish from its text. 5 adds to a picture
    // that SOURCES.md already lists, giving "cell by cell; one cell set". 099 tells of a dropped
    // picture that has no file, and must leave no row.
    WriteBytes(root / "NOTES-art.md",
               "# New\n\n| N | Slug | Size | Source | How |\n|---|---|---|---|---|\n"
               "| 300 | new -> ten | 10 x 10 | drawn by hand for this game | drawn cell by cell; "
               "in 2-medium |\n"
               "| 5 | block | 3 x 3 | drawn by hand for this game | one cell set |\n"
               "| 099 | gone -> dropped | 5 x 5 | drawn by hand for this game | dropped |\n");
}

// Every file under `root`, by its path below it, with its text.
std::map<std::string, std::string> Files(const fs::path& root) {
    // Sorted by path, so two snapshots compare equal whatever order the folders are walked in.
    // Empty folders leave no trace in it.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    return files;
}

TEST(ArrangePuzzles, MovesEachPictureToItsGradeAndNumbersThemInPlayOrder) {
    ScratchDir dir;
    MakeCollection("puzzles");
    const ArrangeRun run = Arrange("puzzles");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::string> files = Files("puzzles");
    // SOURCES.md is compared on its own, which leaves only pictures to match `expected`; a
    // leftover notes file would show as an extra key.
    const std::string sources = files["SOURCES.md"];
    files.erase("SOURCES.md");
    const std::map<std::string, std::string> expected = {
        {"001-frame.txt", kFrame},
        {"1-easy/002-block.txt", kBlock},  // 1 round on 9 cells before 1 round on 25
        {"1-easy/003-plus.txt", kPlus},
        {"2-medium/004-hand.txt", kHand},
        {"3-hard/005-hard-one.txt", kOneContradiction},  // 1 contradiction before 10
        {"3-hard/006-ten.txt", kTenContradictions},
    };
    EXPECT_EQ(files, expected) << "the notes file goes, nothing else is left";
    // The numbers follow the new file names: block goes from 5 to 2, plus from 4 to 3, hard one
    // from 2 to 5 and ten from 300 to 6. The counts 5, 1 and 0 match the rows below them, although
    // the old table had only its first line.
    EXPECT_EQ(
        sources,
        std::string(
            "# Sources\n\n| Source | Pictures |\n|---|---|\n"
            "| drawn by hand for this game | 5 |\n"
            "| public-domain clip art (Open Clip Art Library) | 1 |\n"
            "| glyphs of free fonts | 0 |\n\n"
            "## Drawn here\n\n| N | Picture | Size | Source | How |\n|---|---|---|---|---|\n"
            "| 1 | frame | 4 x 4 | drawn by hand for this game | cell by cell |\n"
            "| 2 | block | 3 x 3 | drawn by hand for this game | cell by cell; one cell set |\n"
            "| 3 | plus | 5 x 5 | drawn by hand for this game | cell by cell |\n"
            "| 5 | hard one | 6 x 6 | drawn by hand for this game | cell by cell |\n"
            "| 6 | ten | 10 x 10 | drawn by hand for this game | drawn cell by cell |\n"
            "\n## From public-domain clip art\n\n| N | Picture | Size | Source | How |\n"
            "|---|---|---|---|---|\n"
            "| 4 | hand | 14 x 16 | `body/hand.svg` (A. B.) | rendered |\n"
            "\n## Rendered from free fonts\n\n| N | Picture | Size | Source | How |\n"
            "|---|---|---|---|---|\n"));
    EXPECT_NE(run.out.find("004 2-medium     14 x 16 hand  <- 1-easy/003-hand.txt  (line logic, "
                           "10 rounds)"),
              std::string::npos)
        << run.out;
    // The two hard pictures, hard one and ten.
    EXPECT_NE(run.out.find("need lookahead: 2"), std::string::npos) << run.out;

    // Arranged once, it stays as it is.
    const ArrangeRun again = Arrange("puzzles");
    // The notes file is gone by now, so the second run has to take each origin from SOURCES.md
    // alone.
    ASSERT_EQ(again.exitCode, 0) << again.err;
    std::map<std::string, std::string> after = Files("puzzles");
    EXPECT_EQ(after["SOURCES.md"], sources);
    after.erase("SOURCES.md");
    EXPECT_EQ(after, expected);
}

// The plan must show the final number, 006 for ten, while the files, the notes among them, stay as
// they were.
TEST(ArrangePuzzles, ADryRunOnlyPrintsThePlan) {
    ScratchDir dir;
    MakeCollection("puzzles");
    const std::map<std::string, std::string> before = Files("puzzles");
    const ArrangeRun run = Arrange("--dry-run puzzles");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("006 3-hard       10 x 10 ten  <- 2-medium/300-ten.txt"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Files("puzzles"), before);
}

TEST(ArrangePuzzles, ChangesNothingWhenAPictureIsWrong) {
    struct Case {
        const char* what;
        fs::path file;
        std::string text;
        const char* error;
    };
    // Each case adds one file to a collection that the first test arranges without error. In the 2
    // x 2 diagonal every row and column holds one cell, so the other diagonal fits too. 002 is
    // already used by 1-easy/002-hard-one.txt, while 400 is free, so those cases do not clash over
    // a number.
    const Case cases[] = {
        {"two solutions", "2-medium/400-diagonal.txt", Lines({"#.", ".#"}),
         "error: 2-medium/400-diagonal.txt: several solutions"},
        {"no origin told", "2-medium/400-cross.txt", Lines({".#.", "###", ".#."}),
         "error: 2-medium/400-cross.txt: neither SOURCES.md nor a notes file says"},
        {"a number taken", "3-hard/002-again.txt", kBlock, "is taken by"},
        {"a bad name", "2-medium/Big Picture.txt", kBlock, "the name must be NNN-slug.txt"},
        {"the default in a folder", "1-easy/001-other.txt", kBlock,
         "the default puzzle lies at the top"},
        {"a folder of no grade", "5-extra/400-block.txt", kBlock,
         "error: 5-extra: pictures in a folder that is no grade's"},
        {"too wide for the game", "2-medium/400-wide.txt", std::string(51, '#') + "\n",
         "error: 2-medium/400-wide.txt: 51 columns, at most 50 fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory per case, so that the wrong file of one case is gone before the next.
        ScratchDir dir;
        MakeCollection("puzzles");
        // Needed for 5-extra, the one folder here that MakeCollection does not make.
        fs::create_directories(("puzzles" / c.file).parent_path());
        WriteBytes("puzzles" / c.file, c.text);
        // Taken after the wrong file is written, since that file too must stay untouched.
        const std::map<std::string, std::string> before = Files("puzzles");
        const ArrangeRun run = Arrange("puzzles");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing changed"), std::string::npos) << run.err;
        EXPECT_EQ(Files("puzzles"), before);
    }
}

TEST(ArrangePuzzles, WarnsOfWhatTheCollectionsTestWouldFind) {
    ScratchDir dir;
    MakeCollection("puzzles");
    // The frame once more at twice its size, and a picture without a foothold.
    WriteBytes("puzzles/2-medium/301-frame-large.txt",
               Lines({"########", "########", "##....##", "##....##", "##....##", "##....##",
                      "########", "########"}));
    // In each line the free room is at least as long as the longest run, so no cell is certain
    // from one line alone: a run of 3 in 6 cells fits in cells 1 to 3 and in cells 4 to 6.
    WriteBytes("puzzles/2-medium/302-no-foothold.txt",
               Lines({"#...#.", "..###.", ".....#", "##...#", "##....", ".###.."}));
    // Both pictures need an origin, or the run would end in an error as in the case "no origin
    // told". The rows continue the notes' table, whose text ends with a line feed.
    std::string notes = ReadBytes("puzzles/NOTES-art.md");
    notes +=
        "| 301 | frame-large | 8 x 8 | drawn by hand for this game | drawn |\n"
        "| 302 | no-foothold | 6 x 6 | drawn by hand for this game | drawn |\n";
    WriteBytes("puzzles/NOTES-art.md", notes);
    const ArrangeRun run = Arrange("--dry-run puzzles");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // At 16 x 16, each cell of the 4 x 4 frame covers 4 x 4 points and each cell of the 8 x 8 one
    // covers 2 x 2, so all 256 points agree.
    for (const char* warning :
         {"warning: 001-frame.txt and 2-medium/301-frame-large.txt are the same drawing (16x16: "
          "0 of 256 differ)",
          "warning: 2-medium/302-no-foothold.txt: line logic finds only 0 of 36 cells"})
        EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
}

// Wrong usage gives exit code 2, apart from the 1 for a wrong collection. The cases are no folder,
// an option without its value, a limit of 0, a job count that is no number, an unknown option and
// two folders.
TEST(ArrangePuzzles, RefusesWrongArguments) {
    ScratchDir dir;
    for (const char* arguments : {"", "--limit", "--limit 0 puzzles", "--jobs x puzzles",
                                  "--frobnicate puzzles", "one two"}) {
        const ArrangeRun run = Arrange(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("usage: arrange_puzzles"), std::string::npos) << arguments;
    }
}

}  // namespace
}  // namespace puzzles
