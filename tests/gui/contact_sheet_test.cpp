// The blind contact sheets of tools/generators/contact_sheet: the pictures shuffled by a seed,
// drawn large and clean, twelve to a sheet, numbered only, and the key beside them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;

// The -1 that stands here until a run is recorded is outside the range of real exit codes, so it
// cannot be taken for one the tool returned.
struct SheetRun {
    int exitCode = -1;
    std::string out;
};

// The shell splits `arguments` into words, so only the tool's own path is quoted and picture names
// must hold no spaces. Both output streams go to fixed names in the working directory, and each
// run overwrites those of the run before.
SheetRun ContactSheet(const std::string& arguments) {
    const std::string command =
        std::string("'") + CONTACT_SHEET_PATH + "' " + arguments + " >sheet.out 2>sheet.err";
    const int status = std::system(command.c_str());
    // A tool killed by a signal has no exit status and gives -1, which none of the tests expects.
    // `std::system` returns only when the shell has ended, so sheet.out is complete when it is
    // read.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadBytes("sheet.out")};
}

// The key's lines, "NNN PICTURE".
std::vector<std::string> KeyLines(const std::string& file) {
    std::istringstream key(testing::ReadBytes(file));
    std::vector<std::string> lines;
    // A newline at the end of the file gives no extra empty line, so the number of lines can be
    // compared with the number of pictures.
    for (std::string line; std::getline(key, line);) lines.push_back(line);
    return lines;
}

// Thirteen pictures, p01 ... p13, of one to thirteen filled cells in a row, and the known
// picture k.txt, three cells wide and two high.
std::vector<std::string> MakePictures() {
    std::vector<std::string> names;
    for (int i = 1; i <= 13; ++i) {
        // The padding keeps the names the same length, p09.txt and then p10.txt. With a different
        // count of filled cells in each, no two of the pictures are alike.
        const std::string name = (i < 10 ? "p0" : "p") + std::to_string(i) + ".txt";
        testing::WriteBytes(name, std::string(static_cast<std::size_t>(i), '#') + "\n");
        names.push_back(name);
    }
    testing::WriteBytes("k.txt", "#.#\n.#.\n");
    names.push_back("k.txt");
    return names;
}

// Each name brings its own leading space, so the result can follow the output prefix directly:
// "blind" becomes "blind p01.txt p02.txt" and so on.
std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += " " + name;
    return joined;
}

TEST(ContactSheet, BlindSheetsShuffleBySeedAndKeepTheKeyBeside) {
    testing::ScratchDir dir;
    const std::vector<std::string> pictures = MakePictures();
    const SheetRun run = ContactSheet("--blind --seed 7 blind" + Joined(pictures));
    ASSERT_EQ(run.exitCode, 0);
    // The whole output is compared, so the seed line, the file names and their order are all fixed
    // here. Fourteen pictures make one sheet of twelve and one of two.
    EXPECT_EQ(run.out, "seed 7\nblind-01.png\nblind-02.png\nblind-key.txt\n");
    EXPECT_FALSE(fs::exists("blind-03.png")) << "14 pictures fill two sheets of twelve";

    const std::vector<std::string> key = KeyLines("blind-key.txt");
    ASSERT_EQ(key.size(), pictures.size());
    std::set<std::string> named;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char number[32];
        // For i = 0 this gives "001 ", four characters, which is why the name is cut out from
        // position 4. The assertion on the prefix comes first because `substr(4)` throws on a line
        // shorter than that.
        std::snprintf(number, sizeof number, "%03zu ", i + 1);
        ASSERT_TRUE(key[i].starts_with(number)) << key[i];
        named.insert(key[i].substr(4));
    }
    // A set hides duplicates, but the key was already found to have as many lines as there are
    // pictures, so equal sets mean that none is missing and none comes twice.
    EXPECT_EQ(named, std::set<std::string>(pictures.begin(), pictures.end()))
        << "every picture once";
    // The order is kept apart from the set, which sorts its names and would hide a missing
    // shuffle.
    std::vector<std::string> inOrder;
    for (const std::string& line : key) inOrder.push_back(line.substr(4));
    EXPECT_NE(inOrder, pictures) << "shuffled";

    ASSERT_EQ(ContactSheet("--blind --seed 7 again" + Joined(pictures)).exitCode, 0);
    EXPECT_EQ(KeyLines("again-key.txt"), key) << "the same seed, the same order";
    EXPECT_EQ(testing::ReadBytes("again-01.png"), testing::ReadBytes("blind-01.png"));
    ASSERT_EQ(ContactSheet("--blind --seed 8 other" + Joined(pictures)).exitCode, 0);
    EXPECT_NE(KeyLines("other-key.txt"), key) << "another seed, another order";
}

TEST(ContactSheet, BlindTilesShowThePictureLargeAndCleanInAThinFrame) {
    testing::ScratchDir dir;
    const std::vector<std::string> pictures = MakePictures();
    ASSERT_EQ(ContactSheet("--blind --seed 3 s" + Joined(pictures)).exitCode, 0);
    const std::vector<std::string> key = KeyLines("s-key.txt");
    // The space in " k.txt" ties the match to the whole name after the number.
    const auto known = std::find_if(
        key.begin(), key.end(), [](const std::string& line) { return line.ends_with(" k.txt"); });
    ASSERT_NE(known, key.end());
    // The index in the key is also the position on the sheets, counted from 0: places 0 to 11 lie
    // on the first sheet, and 12 and 13 take the first two slots of the second.
    const int place = static_cast<int>(known - key.begin());

    const QImage sheet(QString::fromStdString(place < 12 ? "s-01.png" : "s-02.png"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet.size(), QSize(4 * 348, 3 * 368));
    // Slots of 348 x 368, the 320 x 320 box 14 in and 10 down; 3 x 2 cells of 100 pixels
    // centred in it.
    const int slot = place % 12;
    // The picture measures 300 x 200 in the 320 box, which leaves 10 pixels at the left and 60 at
    // the top. Slot 5, the second column of the second row, gives x0 = 348 + 24 = 372 and y0 = 368
    // + 70 = 438.
    const int x0 = (slot % 4) * 348 + 14 + 10, y0 = (slot / 4) * 368 + 10 + 60;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(176, 176, 176);
    const char* const rows[] = {"#.#", ".#."};
    // Wrong pixels are counted over the 300 x 200 area, so a bad tile fails with one number and
    // not with up to 60000 messages.
    int off = 0;
    for (int y = y0; y < y0 + 200; ++y)
        for (int x = x0; x < x0 + 300; ++x) {
            const bool filled = rows[(y - y0) / 100][(x - x0) / 100] == '#';
            off += sheet.pixel(x, y) != (filled ? black : white);
        }
    EXPECT_EQ(off, 0) << "pixels of the cells not black or white as the picture has them";
    // Six white pixels round the picture, then the one-pixel grey frame, then white.
    for (int d = 1; d <= 6; ++d) {
        EXPECT_EQ(sheet.pixel(x0 - d, y0 + 50), white) << d;
        EXPECT_EQ(sheet.pixel(x0 + 299 + d, y0 + 50), white) << d;
        EXPECT_EQ(sheet.pixel(x0 + 150, y0 - d), white) << d;
        EXPECT_EQ(sheet.pixel(x0 + 150, y0 + 199 + d), white) << d;
    }
    // The frame lies 7 pixels out on each side. The last picture column is x0 + 299, so the right
    // edge is at x0 + 306, and the lowest row y0 + 199 puts the bottom edge at y0 + 206. Two
    // opposite corners show that the edges meet.
    for (const QPoint& p :
         {QPoint(x0 - 7, y0 + 50), QPoint(x0 + 306, y0 + 50), QPoint(x0 + 150, y0 - 7),
          QPoint(x0 + 150, y0 + 206), QPoint(x0 - 7, y0 - 7), QPoint(x0 + 306, y0 + 206)})
        EXPECT_EQ(sheet.pixel(p), grey) << p.x() << ", " << p.y();
    EXPECT_EQ(sheet.pixel(x0 - 8, y0 + 50), white);
    EXPECT_EQ(sheet.pixel(x0 + 307, y0 + 50), white);

    // The number under the box: some dark pixels in the label, none between box and label.
    const int labelTop = (slot / 4) * 368 + 10 + 320 + 10;
    int dark = 0, between = 0;
    for (int y = labelTop; y < labelTop + 28; ++y)
        for (int x = (slot % 4) * 348 + 14; x < (slot % 4) * 348 + 334; ++x)
            dark += qGray(sheet.pixel(x, y)) < 128;
    for (int y = labelTop - 10; y < labelTop; ++y)
        for (int x = (slot % 4) * 348; x < (slot % 4) * 348 + 348; ++x)
            between += sheet.pixel(x, y) != white;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(between, 0);
}

TEST(ContactSheet, SmallestCellsAreTwoPixels) {
    testing::ScratchDir dir;
    // 160 cells wide: 300 / 160 gives 1, the blind tiles take 2 pixels a cell, 320 wide, the
    // whole box.
    testing::WriteBytes("wide.txt", "#" + std::string(158, '.') + "#\n");
    ASSERT_EQ(ContactSheet("--blind --seed 1 w wide.txt").exitCode, 0);
    const QImage sheet(QStringLiteral("w-01.png"));
    ASSERT_FALSE(sheet.isNull());
    // The picture fills the width of the box, so it has no margin at the left. Its single row is 2
    // pixels high, which puts it at 10 + 159 = 169.
    const int x0 = 14, y0 = 10 + (320 - 2) / 2;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    // Both filled cells are checked at opposite corners: the first covers x0 and x0 + 1, the last,
    // cell 160, covers x0 + 318 and x0 + 319.
    for (const QPoint& p :
         {QPoint(x0, y0), QPoint(x0 + 1, y0 + 1), QPoint(x0 + 318, y0), QPoint(x0 + 319, y0 + 1)})
        EXPECT_EQ(sheet.pixel(p), black) << p.x() << ", " << p.y();
    // These points touch the filled cells from outside: the empty cell on either side, the row
    // below, and the first pixel past the box. A cell drawn 3 pixels wide would reach one of them.
    for (const QPoint& p :
         {QPoint(x0 + 2, y0), QPoint(x0 + 317, y0 + 1), QPoint(x0, y0 + 2), QPoint(x0 + 320, y0)})
        EXPECT_EQ(sheet.pixel(p), white) << p.x() << ", " << p.y();
}

TEST(ContactSheet, RefusesWrongArguments) {
    testing::ScratchDir dir;
    // The picture exists, so a command line that names it cannot be refused for a missing file.
    testing::WriteBytes("p.txt", "#\n");
    for (const char* arguments : {"--blind out", "--seed 3 out p.txt", "--blind --seed x out p.txt",
                                  "--blind --small out p.txt", "--frobnicate out p.txt", "out"})
        EXPECT_EQ(ContactSheet(arguments).exitCode, 2) << arguments;
    EXPECT_EQ(ContactSheet("out p.txt").exitCode, 0) << "the normal sheets as before";
    EXPECT_TRUE(fs::exists("out-01.png"));
}

}  // namespace
}  // namespace nonogram
