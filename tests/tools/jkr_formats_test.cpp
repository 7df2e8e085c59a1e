// jkr on puzzles of the plain .non and the XML format: of any size up to 200 x 200 for solve
// and rate, within the game's Board for import; how a file's format is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/work_file.h"
#include "rules/board_clues.h"
#include "rules/non_format.h"
#include "rules/puzzle_xml.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/pictures.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::ReadBytes;
using testing::RunJkr;
using testing::ScratchDir;
using testing::WriteBytes;

// Sample puzzles are read from the source tree, since the tests work in a scratch directory.
// Commands put this path in single quotes so that a space in it does not split the argument.
const std::string kData = std::string(SOURCE_DIR) + "/tests/data/";

// Builds a grid by asking filled for each cell, with column and row counted from 0 and the column
// first, as in Grid::At. The function is called only before Picture returns, so a lambda may
// capture locals by reference.
Grid Picture(int width, int height, const std::function<bool(int, int)>& filled) {
    Grid grid(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            grid.At(c, r) = filled(c, r) ? LineCell::Filled : LineCell::Empty;
    return grid;
}

// A picture that line logic solves at any size: a triangle with a lattice of small blocks cut
// out of it and added beside it.
Grid Triangle(int width, int height) {
    // The != works as an exclusive or: a lattice cell inside the triangle is cleared and one
    // outside is filled. Blocks are 3 columns by 5 rows and repeat every 10 columns and 8 rows.
    // For 100 x 80, row 0 has its triangle edge at column 0; that cell is also in the lattice and
    // so is empty, while columns 1 and 2 are filled.
    return Picture(width, height, [=](int c, int r) {
        return (c <= r * width / height) != (c % 10 < 3 && r % 8 < 5);
    });
}

// What jkr solve prints for a picture that line logic solves.
std::string Solved(const Grid& picture) {
    // The text has to match jkr's output byte for byte, including the line break after the last
    // row.
    std::string out = "solved by line logic\n";
    for (int r = 0; r < picture.Height; ++r) {
        for (int c = 0; c < picture.Width; ++c)
            out += picture.At(c, r) == LineCell::Filled ? '#' : '.';
        out += '\n';
    }
    return out;
}

void WriteNon(const std::string& name, const Grid& picture) {
    // Only the clues are set, not the goal, so a picture that jkr prints for this file has to come
    // from solving it.
    NonPuzzle puzzle;
    puzzle.Clues = CluesOfGrid(picture);
    WriteBytes(name, FormatNon(puzzle));
}

void WriteXml(const std::string& name, const Grid& picture) {
    NonPuzzle puzzle;
    puzzle.Clues = CluesOfGrid(picture);
    WriteBytes(name, FormatPuzzleXml(puzzle));
}

// A 60 x 24 picture whose first row has 30 runs.
Grid ThirtyRuns() {
    const Grid triangle = Triangle(60, 24);
    // Row 0 fills the even columns 0 to 58, which makes 30 runs of one cell each. The other rows
    // keep the triangle.
    return Picture(60, 24, [&](int c, int r) {
        return r == 0 ? c % 2 == 0 : triangle.At(c, r) == LineCell::Filled;
    });
}

TEST(JkrFormats, SolveAndRateTakePuzzlesLargerThanTheBoard) {
    ScratchDir dir;
    // The sizes go past the game's limits in width, in height or in both, up to the 200 x 200 that
    // solve and rate accept. Where a picture misfits in several ways, the width is the reason
    // given: runs.non also has too many numbers in its first row.
    const struct {
        const char* file;
        Grid picture;
        std::string misfit;  // why the game cannot show it
    } cases[] = {
        {"large.non", Triangle(100, 80), "width 100 is more than the game's 50 columns"},
        {"large.xml", Triangle(100, 80), "width 100 is more than the game's 50 columns"},
        {"runs.non", ThirtyRuns(), "width 60 is more than the game's 50 columns"},
        {"runs.xml", ThirtyRuns(), "width 60 is more than the game's 50 columns"},
        {"tall.non", Triangle(40, 120), "height 120 is more than the game's 49 rows"},
        {"most.xml", Triangle(200, 200), "width 200 is more than the game's 50 columns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = c.file;
        // The ending in the table picks the writer, so the content of a file agrees with its name.
        file.ends_with(".xml") ? WriteXml(file, c.picture) : WriteNon(file, c.picture);
        const testing::JkrRun solved = RunJkr("--work-dir . solve " + file);
        EXPECT_EQ(solved.exitCode, 0) << solved.err;
        EXPECT_EQ(solved.out, Solved(c.picture));
        const testing::JkrRun rated = RunJkr("rate " + file);
        EXPECT_EQ(rated.exitCode, 0) << rated.err;
        const std::string size =
            std::to_string(c.picture.Width) + " x " + std::to_string(c.picture.Height);
        // Both lines are searched as one string, so the board line must directly follow the size
        // line.
        EXPECT_NE(
            rated.out.find("size: " + size + "\nboard: does not fit the game: " + c.misfit + "\n"),
            std::string::npos)
            << rated.out;
        // Graded by the same rules: line logic alone is medium however large the board.
        EXPECT_NE(rated.out.find("line-solvable: yes\n"), std::string::npos) << rated.out;
        EXPECT_NE(rated.out.find("grade: средний\n"), std::string::npos) << rated.out;
    }
    // The row of 30 runs on a board narrow enough for the game's width: only its numbers misfit.
    const Grid narrow = Picture(59, 3, [](int c, int r) { return r == 1 ? c % 2 == 0 : c < 20; });
    WriteNon("narrow.non", narrow);
    EXPECT_EQ(RunJkr("solve narrow.non").out, Solved(narrow));
    EXPECT_NE(RunJkr("rate narrow.non")
                  .out.find("board: does not fit the game: width 59 is more than the game's 50 "
                            "columns\n"),
              std::string::npos);
    // At 49 columns and 3 rows the size fits the game. Row index 1 fills the even columns 0 to 48,
    // which gives 25 runs against a limit of 12, so the number count is the reason reported, for
    // row 2 when counted from 1.
    const Grid deep = Picture(49, 3, [](int c, int r) { return r == 1 ? c % 2 == 0 : c < 20; });
    WriteNon("deep.non", deep);
    EXPECT_EQ(RunJkr("solve deep.non").out, Solved(deep));
    EXPECT_NE(RunJkr("rate deep.non")
                  .out.find("board: does not fit the game: row 2 has 25 numbers, more than the "
                            "game's 12\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

TEST(JkrFormats, ImportRefusesWhatTheGameCannotShowWithTheReason) {
    ScratchDir dir;
    WriteNon("sixty.non", Triangle(60, 60));
    WriteXml("sixty.xml", Triangle(60, 60));
    const Grid deep = Picture(49, 3, [](int c, int r) { return r == 1 ? c % 2 == 0 : c < 20; });
    WriteNon("deep.non", deep);
    // One column more than the readers accept. The text is put together by hand, with one clue
    // line for each of the 201 columns.
    std::string wider = "width 201\nheight 1\nrows\n1\ncolumns\n";
    for (int c = 0; c < 201; ++c) wider += "0\n";
    WriteBytes("wider.non", wider);
    // Two limits are at work. The game's board stops import alone, while the 200 columns of the
    // readers stop solve and rate as well, with the same message. The 60 x 60 picture is too wide
    // and too high, and the width is named.
    const struct {
        const char* args;
        std::string err;
    } cases[] = {
        {"import sixty.non out.jkr", "error: width 60 is more than the game's 50 columns.\n"},
        {"import sixty.xml out.jkr", "error: width 60 is more than the game's 50 columns.\n"},
        {"import deep.non out.jkr", "error: row 2 has 25 numbers, more than the game's 12.\n"},
        // Beyond what the readers take at all.
        {"import wider.non out.jkr", "error: width 201 is more than 200 columns.\n"},
        {"solve wider.non", "error: width 201 is more than 200 columns.\n"},
        {"rate wider.non", "error: width 201 is more than 200 columns.\n"},
    };
    for (const auto& c : cases) {
        const testing::JkrRun run = RunJkr(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    // A refused import must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists("out.jkr"));
    // What import refuses, solve solves.
    for (const char* file : {"sixty.non", "sixty.xml"})
        EXPECT_EQ(RunJkr(std::string("solve ") + file).out, Solved(Triangle(60, 60))) << file;
}

TEST(JkrFormats, ImportOfAnXmlPuzzleGivesTheSamePuzzleFileAsTheSameNon) {
    ScratchDir dir;
    // The steps below read the files made here, so a failure ends the test at once.
    ASSERT_EQ(RunJkr("import '" + kData + "xml/sailboat.xml' xml.jkr").exitCode, 0);
    ASSERT_EQ(RunJkr("import '" + kData + "xml/sailboat.non' non.jkr").exitCode, 0);
    // The files are compared byte for byte, so nothing of the source format may show in the puzzle
    // file.
    EXPECT_EQ(ReadBytes("xml.jkr"), ReadBytes("non.jkr"));
    // Comparing the two imports would not notice the same mistake in both, so the solved picture
    // is checked against one written out here, top row first.
    const Grid boat = testing::PictureOf({"....#.....", "....##....", "....###...", "....####..",
                                          "....#.....", "#########.", ".#######..", "..#####..."});
    EXPECT_EQ(RunJkr("solve xml.jkr").out, Solved(boat));
    // Solving the XML file directly has to give the same picture as solving the puzzle file
    // imported from it.
    EXPECT_EQ(RunJkr("solve '" + kData + "xml/sailboat.xml'").out, Solved(boat));
}

// Follows each sample along .non, p.jkr, p.xml and q.jkr and compares the two puzzle files, so a
// clue lost or changed by the export or the second import shows up as a difference.
TEST(JkrFormats, ExportToXmlThenImportGivesTheSamePuzzleFile) {
    ScratchDir dir;
    for (const std::string name : {"webpbn/1", "webpbn/21", "webpbn/26167", "xml/sailboat"}) {
        SCOPED_TRACE(name);
        const std::string source = kData + name + ".non";
        // Each pass reuses the same file names. The asserts stop the test when a step fails, so
        // files left from the pass before are not compared by mistake.
        ASSERT_EQ(RunJkr("--work-dir . import '" + source + "' p.jkr").exitCode, 0);
        const testing::JkrRun exported = RunJkr("--work-dir . export p.jkr p.xml");
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        ASSERT_EQ(RunJkr("--work-dir . import p.xml q.jkr").exitCode, 0);
        EXPECT_EQ(ReadBytes("q.jkr"), ReadBytes("p.jkr"));
        // Each has one solution, its goal, which the export writes.
        const NonPuzzle original = ParseNon(ReadBytes(source));
        EXPECT_EQ(ParsePuzzleXml(ReadBytes("p.xml")).Goal, original.Goal);
        // From the .non itself, the title, author and copyright go along.
        ASSERT_EQ(RunJkr("export '" + source + "' n.xml").exitCode, 0);
        // This second path leaves out the puzzle file and compares the parsed fields, since the
        // texts of the two formats cannot be compared directly.
        const NonPuzzle converted = ParsePuzzleXml(ReadBytes("n.xml"));
        EXPECT_EQ(converted.Title, original.Title);
        EXPECT_EQ(converted.By, original.By);
        EXPECT_EQ(converted.Copyright, original.Copyright);
        EXPECT_EQ(converted.Clues.Rows, original.Clues.Rows);
        EXPECT_EQ(converted.Clues.Columns, original.Clues.Columns);
    }
    // A puzzle larger than the board goes from one format to the other.
    WriteNon("large.non", Triangle(100, 80));
    // The .non was written from clues alone, so the goal found in the XML has to come from solving
    // them. At 100 x 80 this also shows that export is not bound to the size of the game's board.
    ASSERT_EQ(RunJkr("export large.non large.xml").exitCode, 0);
    EXPECT_EQ(ParsePuzzleXml(ReadBytes("large.xml")).Goal, Triangle(100, 80));
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

TEST(JkrFormats, AColourPuzzleIsRefusedWithTheReason) {
    ScratchDir dir;
    // Column 1 has a red count and column 2 one without a colour; the single row has both. The two
    // files below share these clues and differ in whether colours are declared.
    const std::string clues =
        "<clues type='columns'><line><count color='red'>1</count></line><line><count>1</count>"
        "</line></clues><clues type='rows'><line><count color='red'>1</count><count>1</count>"
        "</line></clues>";
    WriteBytes("three.xml",
               "<puzzleset><puzzle defaultcolor='black'><color name='white' char='.'>fff</color>"
               "<color name='black' char='X'>000</color><color name='red' char='r'>f00</color>" +
                   clues + "</puzzle></puzzleset>");
    WriteBytes("counts.xml", "<puzzleset><puzzle>" + clues + "</puzzle></puzzleset>");
    // The first file is refused for its declared colours, listed by name in alphabetical order and
    // not in file order. The second declares none, so the refusal comes from the first count that
    // names a colour, in column 1.
    const struct {
        const char* file;
        std::string err;
    } cases[] = {
        {"three.xml",
         "error: a colour puzzle (3 colours: black, red, white); only black-and-white puzzles "
         "are read.\n"},
        {"counts.xml",
         "error: column 1: a count of the colour 'red', a colour puzzle; only black-and-white "
         "puzzles are read.\n"},
    };
    for (const auto& c : cases) {
        // The loop variable is a std::string on purpose: with a plain char pointer, adding the
        // space below would move the pointer instead of joining text.
        for (const std::string command : {"import", "solve", "rate", "export"}) {
            // Import and export need an output name to get past the check of the command line;
            // solve and rate would reject one as an unexpected argument.
            const std::string args = command + ' ' + c.file +
                                     (command == "import" ? " out.jkr" : "") +
                                     (command == "export" ? " out.non" : "");
            const testing::JkrRun run = RunJkr(args);
            EXPECT_EQ(run.exitCode, 1) << args;
            EXPECT_EQ(run.out, "") << args;
            EXPECT_EQ(run.err, c.err) << args;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("out.jkr"));
    EXPECT_FALSE(std::filesystem::exists("out.non"));
}

TEST(JkrFormats, BrokenXmlEndsInAnErrorLine) {
    ScratchDir dir;
    // Each entity from l1 to l9 consists of ten references to the one before, so l9 stands for
    // 10^9 copies of "ha", about two billion characters. The expected error names l0, the first
    // one declared, so the file is refused at the declaration and not after expanding the title.
    std::string laughs = "<!DOCTYPE puzzleset [<!ENTITY l0 'ha'>";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]><puzzleset><puzzle><title>&l9;</title></puzzle></puzzleset>";
    // A valid one-row clue list, shared by the cases below so that the fault lies elsewhere in the
    // text.
    const std::string rows = "<clues type='rows'><line><count>1</count></line></clues>";
    // The huge count is 2^32 + 1, which would wrap to 1 in 32 bits and then fit the column of
    // length 1; the message must show the full number instead. The goal case has two image rows
    // against one row of clues.
    const struct {
        // A label for failure messages only, since the file name is the same for every case.
        const char* what;
        std::string text;
        std::string err;
    } cases[] = {
        {"cut short", "<puzzleset><puzzle><clues type='rows'>",
         "error: not well-formed XML: line 1: no element found.\n"},
        {"not XML at all", "<?xml version='1.0'?>\n\x01",
         "error: not well-formed XML: line 2: not well-formed (invalid token)\n"},
        {"an entity bomb", laughs,
         "error: the file declares the entity 'l0'; entities are not read.\n"},
        {"no column clues", "<puzzleset><puzzle>" + rows + "</puzzle></puzzleset>",
         "error: the puzzle has no column clues.\n"},
        {"a goal of another size",
         "<puzzleset><puzzle><clues type='columns'><line><count>1</count></line></clues>" + rows +
             "<solution><image>|X|\n|.|</image></solution></puzzle></puzzleset>",
         "error: goal: the image has 2 rows, the clues 1.\n"},
        {"a negative count",
         "<puzzleset><puzzle><clues type='columns'><line><count>-1</count></line></clues>" + rows +
             "</puzzle></puzzleset>",
         "error: column 1: the count '-1' is not a whole number.\n"},
        {"a huge count",
         "<puzzleset><puzzle><clues type='columns'><line><count>4294967297</count></line>"
         "</clues>" +
             rows + "</puzzle></puzzleset>",
         "error: column 1: the count 4294967297 is more than the column's length, 1.\n"},
    };
    for (const auto& c : cases) {
        WriteBytes("broken.xml", c.text);
        // Both commands must report a broken file with the same words.
        for (const char* command : {"solve broken.xml", "import broken.xml out.jkr"}) {
            const testing::JkrRun run = RunJkr(command);
            EXPECT_EQ(run.exitCode, 1) << c.what << ": " << command;
            EXPECT_EQ(run.err, c.err) << c.what << ": " << command;
        }
    }
}

// Writes one picture in three formats and reads it back under names that do or do not reveal the
// format. The picture is small enough for the game's board, because import has to accept it to
// make the puzzle file.
TEST(JkrFormats, TheNameTellsTheFormatElseTheContentDoes) {
    ScratchDir dir;
    const Grid picture = Triangle(12, 9);
    WriteNon("puzzle.non", picture);
    WriteXml("puzzle.xml", picture);
    ASSERT_EQ(RunJkr("import puzzle.non puzzle.jkr").exitCode, 0);
    for (const char* name : {"puzzle.non", "puzzle.xml", "puzzle.jkr"}) {
        // The same bytes under names that tell nothing.
        const std::string bytes = ReadBytes(name);
        // Only the last ending counts: puzzle.xml.txt ends in .txt, which names no format, so the
        // content has to decide.
        WriteBytes(std::string(name) + ".txt", bytes);
        WriteBytes("NO-ENDING", bytes);
        // The three bytes in front are the UTF-8 byte order mark, which must not hide the format
        // from the check of the content.
        WriteBytes("bom.txt", "\xEF\xBB\xBF" + bytes);
        for (const std::string& file : {std::string(name) + ".txt", std::string("NO-ENDING")}) {
            const testing::JkrRun run = RunJkr("solve " + file);
            EXPECT_EQ(run.exitCode, 0) << file << " as " << name << ": " << run.err;
            EXPECT_EQ(run.out, Solved(picture)) << file << " as " << name;
        }
        // The byte order mark is tried on the two text formats only, not on the scrambled puzzle
        // file.
        if (std::string(name) != "puzzle.jkr") {
            EXPECT_EQ(RunJkr("solve bom.txt").out, Solved(picture)) << name;
        }
    }
    // The name wins over the content.
    WriteBytes("xml-inside.non", ReadBytes("puzzle.xml"));
    // Read as .non, the XML text yields neither rows nor columns, hence this message and not one
    // about XML.
    EXPECT_EQ(RunJkr("solve xml-inside.non").err, "error: the file needs both rows and columns.\n");
    WriteBytes("non-inside.xml", ReadBytes("puzzle.non"));
    EXPECT_EQ(RunJkr("solve non-inside.xml").err,
              "error: not well-formed XML: line 1: syntax error.\n");
    // Import takes only the two formats.
    for (const char* file : {"puzzle.jkr", "puzzle.jkr.txt"}) {
        // The first file is known as a puzzle file by its name and the second, written in the loop
        // above, by its content. Import refuses both with the same message.
        const testing::JkrRun run = RunJkr(std::string("import ") + file + " out.jkr");
        EXPECT_EQ(run.exitCode, 1) << file;
        EXPECT_EQ(run.err,
                  "error: import reads a puzzle of the .non or the XML format, and this is "
                  "neither.\n")
            << file;
    }
    EXPECT_FALSE(std::filesystem::exists("out.jkr"));
    // The help of each command that reads these files says what it takes.
    for (const char* command : {"solve", "rate", "import", "export"}) {
        const std::string help = RunJkr(std::string(command) + " --help").out;
        for (const char* word : {".non", ".xml", "XML"})
            EXPECT_NE(help.find(word), std::string::npos) << command << ": " << word;
    }
    // The size limit is looked for only in the help of the two commands that solve puzzles larger
    // than the board without writing a file.
    for (const char* command : {"solve", "rate"})
        EXPECT_NE(RunJkr(std::string(command) + " --help").out.find("200 x 200"), std::string::npos)
            << command;
}

}  // namespace
}  // namespace nonogram
