/*
 * Checks reading and writing of XML puzzle sets through ParsePuzzleXml and FormatPuzzleXml. Most
 * documents are put together in memory: Line makes a clue line, Set wraps clue blocks in a
 * one-puzzle set, and the parser's result is compared with expected clues, title and goal.
 * Refusals go through MessageOf, which turns a NonFormatError into its text, so a table can pin
 * the exact wording. Sample files under tests/data tie the XML reader to ParseNon, which has to
 * give the same puzzle from the .non form.
 */
#include "rules/puzzle_xml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/pictures.h"

namespace nonogram {
namespace {

// Opened in binary mode so that line ends and non-ASCII bytes reach the parser as they are stored.
// A file that cannot be opened gives an empty string, not an error here; for XML that then shows
// up as the parser's "no element found".
std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(SOURCE_DIR) + "/tests/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A set of one puzzle with these attributes and elements.
std::string Set(const std::string& body, const std::string& attributes = "") {
    // The attributes are pasted straight after the tag name, so a non-empty value has to begin
    // with a blank, as in " type='grid'".
    return "<puzzleset><puzzle" + attributes + ">" + body + "</puzzle></puzzleset>";
}

// Counts are strings, not numbers, so that tests can pass malformed ones such as "x", "+2" or " 0
// ". Nothing is escaped. Line({"1", "2"}) gives <line><count>1</count><count>2</count></line>, and
// Line({""}) gives a count element without text.
std::string Line(const std::vector<std::string>& counts) {
    std::string line = "<line>";
    for (const std::string& count : counts) line += "<count>" + count + "</count>";
    return line + "</line>";
}

// Clue blocks of two columns (2; 1) and two rows (1; 2): the picture "#." over "##".
const std::string kColumns = "<clues type=\"columns\">" + Line({"2"}) + Line({"1"}) + "</clues>";
const std::string kRows = "<clues type=\"rows\">" + Line({"1"}) + Line({"2"}) + "</clues>";

// Gives the refusal's text, or "(read)" when the document is accepted, so a puzzle let through by
// mistake fails the comparison with a readable value. An exception of a type not derived from
// NonFormatError passes through and fails the test.
std::string MessageOf(const std::string& text) {
    try {
        ParsePuzzleXml(text);
    } catch (const NonFormatError& error) {
        return error.what();
    }
    return "(read)";
}

// The expected clues are computed from a drawn picture, so the clue blocks and the goal image of
// the file are both checked against one source. Row 6, "#########.", for instance has to read as
// the single run 9.
TEST(PuzzleXmlTest, ReadsAPuzzleSetWithItsAttributionAndGoal) {
    const NonPuzzle puzzle = ParsePuzzleXml(ReadData("xml/sailboat.xml"));
    EXPECT_EQ(puzzle.Title, "Sailboat");
    EXPECT_EQ(puzzle.By, "Nonogram test team");
    EXPECT_EQ(puzzle.Copyright, "© 2026 the nonogram test team");
    const Grid boat = testing::PictureOf({"....#.....", "....##....", "....###...", "....####..",
                                          "....#.....", "#########.", ".#######..", "..#####..."});
    // A missing goal has to end the test here, because the next line dereferences the optional.
    ASSERT_TRUE(puzzle.Goal.has_value());
    EXPECT_EQ(*puzzle.Goal, boat);
    const Clues expected = CluesOfGrid(boat);
    EXPECT_EQ(puzzle.Clues.Width, 10);
    EXPECT_EQ(puzzle.Clues.Height, 8);
    EXPECT_EQ(puzzle.Clues.Columns, expected.Columns);
    EXPECT_EQ(puzzle.Clues.Rows, expected.Rows);
    // The same puzzle as the .non file beside it.
    const NonPuzzle non = ParseNon(ReadData("xml/sailboat.non"));
    EXPECT_EQ(non.Clues.Columns, puzzle.Clues.Columns);
    EXPECT_EQ(non.Clues.Rows, puzzle.Clues.Rows);
    EXPECT_EQ(non.Title, puzzle.Title);
    // Compares two optionals: equal when both hold the same grid.
    EXPECT_EQ(non.Goal, puzzle.Goal);
}

// Accepted spellings of small puzzles, each with the clues they have to yield. An empty line
// element and a count of 0 both become an empty clue, and yet they still take up a column: the
// third case has three columns, {}, {} and {1}.
TEST(PuzzleXmlTest, ReadsTheFormsTheFormatAllows) {
    const struct {
        const char* what;
        std::string text;
        std::vector<LineClue> columns;
        std::vector<LineClue> rows;
    } cases[] = {
        {"no colours, type or attributes: black on white",
         Set(kColumns + kRows),
         {{2}, {1}},
         {{1}, {2}}},
        {"rows before columns", Set(kRows + kColumns), {{2}, {1}}, {{1}, {2}}},
        {"empty lines, a count 0, blanks around counts",
         Set("<clues type='columns'><line/><line></line>" + Line({" 0 ", "\n1\n"}) +
             "</clues><clues type='rows'>" + Line({"1"}) + "</clues>"),
         {{}, {}, {1}},
         {{1}}},
        {"colours named otherwise, counts naming the default",
         Set("<color name='paper' char='-'>fff</color><color name='ink' char='#'>000</color>"
             "<clues type='columns'><line><count color='ink'>1</count></line></clues>"
             "<clues type='rows'><line><count>1</count></line></clues>",
             " type='grid' defaultcolor='ink' backgroundcolor='paper'"),
         {{1}},
         {{1}}},
        {"unknown elements and attributes",
         Set("<note x='1'>hi</note>" + kColumns + kRows),
         {{2}, {1}},
         {{1}, {2}}},
        {"a count of many digits with leading zeros",
         Set("<clues type='columns'>" + Line({"0000000000000001"}) + "</clues><clues type='rows'>" +
             Line({"1"}) + "</clues>"),
         {{1}},
         {{1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NonPuzzle puzzle;
        // On failure the text is parsed a second time through MessageOf to print the reason. The
        // ASSERT also leaves the whole test, since the checks below would look at a default
        // puzzle.
        ASSERT_NO_THROW(puzzle = ParsePuzzleXml(c.text)) << MessageOf(c.text);
        EXPECT_EQ(puzzle.Clues.Columns, c.columns);
        EXPECT_EQ(puzzle.Clues.Rows, c.rows);
        // The size comes from the number of line elements, empty ones included.
        EXPECT_EQ(puzzle.Clues.Width, static_cast<int>(c.columns.size()));
        EXPECT_EQ(puzzle.Clues.Height, static_cast<int>(c.rows.size()));
        EXPECT_FALSE(puzzle.Goal.has_value());
    }
}

// The image is decoded by the char attributes of the colours, so 'o' is an empty cell here and '#'
// a filled one. The second solution has the type 'solution' and would be refused as a goal, having
// one row for two and characters of neither colour; reading without an error shows that it is
// passed over.
TEST(PuzzleXmlTest, TheGoalImageUsesTheColoursCharacters) {
    const std::string colours =
        "<color name='white' char='o'>fff</color><color name='black' char='#'>000</color>";
    // The line breaks and the indentation outside the '|' frames are not part of the picture.
    const std::string image = "<solution><image>\n  |#o|\n  |##|\n</image></solution>";
    const NonPuzzle puzzle =
        ParsePuzzleXml(Set(colours + kColumns + kRows + image +
                           "<solution type='solution'><image>|zz|</image></solution>"));
    ASSERT_TRUE(puzzle.Goal.has_value());
    EXPECT_EQ(*puzzle.Goal, testing::PictureOf({"#.", "##"}));
}

// Each field falls back by itself: the title comes from the set, while the puzzle's own author
// wins over the set's and loses its surrounding blanks. A field given in neither place is an empty
// string.
TEST(PuzzleXmlTest, TakesTheAttributionOfTheSetWhenThePuzzleHasNone) {
    const NonPuzzle puzzle = ParsePuzzleXml(
        "<puzzleset><title>Set</title><author>Set author</author><puzzle><author> Own </author>" +
        kColumns + kRows + "</puzzle></puzzleset>");
    EXPECT_EQ(puzzle.Title, "Set");
    EXPECT_EQ(puzzle.By, "Own");
    EXPECT_EQ(puzzle.Copyright, "");
}

TEST(PuzzleXmlTest, ReadsOtherEncodingsIntoUtf8) {
    // The XML declaration has to be the very first thing in the document, so it is put before the
    // set. Byte E9 is é in ISO-8859-1, which is the two bytes C3 A9 in UTF-8.
    const NonPuzzle puzzle = ParsePuzzleXml("<?xml version='1.0' encoding='ISO-8859-1'?>" +
                                            Set("<title>Caf\xE9</title>" + kColumns + kRows));
    EXPECT_EQ(puzzle.Title, "Caf\xC3\xA9");
}

// Each case pairs a document with the full message it has to give, including the line, column or
// row named. Rewording a message in the parser therefore means changing it here as well.
TEST(PuzzleXmlTest, RefusesWhatIsNoBlackAndWhitePuzzleAndSaysWhy) {
    // A valid puzzle of one filled cell, used in the entity cases so that the entity declaration
    // is the one thing left to refuse.
    const std::string oneByOne = "<clues type='columns'>" + Line({"1"}) +
                                 "</clues><clues type='rows'>" + Line({"1"}) + "</clues>";
    std::string deep;
    // Forty open tags without an end. The expected message is about depth, not about a missing
    // end, so the limit has to act while elements are being opened. The last case cuts the string
    // to 32 * 3 characters, which is 32 tags of three characters, and makes <b/> the 33rd level.
    for (int i = 0; i < 40; ++i) deep += "<a>";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "not well-formed XML: line 1: no element found"},
        {"<puzzleset><puzzle>", "not well-formed XML: line 1: no element found"},
        {"<puzzleset>\n<puzzle></puzzleset>", "not well-formed XML: line 2: mismatched tag"},
        {Set(kColumns + kRows) + "<puzzleset/>",
         "not well-formed XML: line 1: junk after document element"},
        {"<puzzle>" + kColumns + kRows + "</puzzle>",
         "the document is a <puzzle>, not a <puzzleset>"},
        {"<puzzleset/>", "the puzzle set holds 0 puzzles; one is read from a file"},
        {"<puzzleset><puzzle/><puzzle/></puzzleset>",
         "the puzzle set holds 2 puzzles; one is read from a file"},
        {Set(kColumns + kRows, " type='triddler'"),
         "the puzzle is of the type 'triddler'; only grids are read"},
        // Colours: more than two, or a count of a colour other than the default.
        {Set("<color name='red' char='r'>f00</color>" + kColumns + kRows),
         "a colour puzzle (3 colours: black, red, white); only black-and-white puzzles are read"},
        {Set("<clues type='columns'><line><count color='red'>1</count></line></clues>" + kRows),
         "column 1: a count of the colour 'red', a colour puzzle; only black-and-white puzzles "
         "are read"},
        {Set("<clues type='columns'><line><count color='white'>1</count></line></clues>" + kRows),
         "column 1: a count of the colour 'white', a colour puzzle; only black-and-white puzzles "
         "are read"},
        {Set(kColumns + kRows, " defaultcolor='white'"),
         "the default colour 'white' is the background colour"},
        {Set("<color name='white' char='X'>fff</color>" + kColumns + kRows),
         "both colours have the character 'X'"},
        // Clue blocks.
        {Set(kRows), "the puzzle has no column clues"},
        {Set(kColumns), "the puzzle has no row clues"},
        {Set(kColumns + kRows + kRows), "two blocks of row clues"},
        {Set(kColumns + kRows + "<clues type='diagonal'/>"),
         "clues of the type 'diagonal'; only rows and columns are read"},
        {Set(kColumns + kRows + "<clues/>"), "a <clues> element without its type"},
        {Set("<clues type='columns'/>" + kRows), "the column clues have no lines"},
        {Set(kColumns + "<clues type='rows'></clues>"), "the row clues have no lines"},
        // Counts: whole numbers that fit their line.
        {Set("<clues type='columns'>" + Line({"-1"}) + Line({"1"}) + "</clues>" + kRows),
         "column 1: the count '-1' is not a whole number"},
        {Set(kColumns + "<clues type='rows'>" + Line({"1"}) + Line({"1", "x"}) + "</clues>"),
         "row 2: the count 'x' is not a whole number"},
        {Set(kColumns + "<clues type='rows'>" + Line({"1"}) + Line({""}) + "</clues>"),
         "row 2: the count '' is not a whole number"},
        {Set(kColumns + "<clues type='rows'>" + Line({"1"}) + Line({"+2"}) + "</clues>"),
         "row 2: the count '+2' is not a whole number"},
        {Set(kColumns + "<clues type='rows'>" + Line({"3"}) + Line({"1"}) + "</clues>"),
         "row 1: the count 3 is more than the row's length, 2"},
        {Set("<clues type='columns'>" + Line({"99999999999999999999"}) + Line({"1"}) + "</clues>" +
             kRows),
         "column 1: the count 99999999999999999999 is more than the column's length, 2"},
        {Set("<clues type='columns'>" + Line({"2147483648"}) + Line({"1"}) + "</clues>" + kRows),
         "column 1: the count 2147483648 is more than the column's length, 2"},
        // The goal image.
        {Set(kColumns + kRows + "<solution><image>|#.|</image></solution>"),
         "goal: the image has 1 rows, the clues 2"},
        {Set(kColumns + kRows + "<solution><image>|X.|\n|XXX|</image></solution>"),
         "goal: image row 2 has 3 cells, the clues 2"},
        {Set(kColumns + kRows + "<solution><image>|X.|\n|X?|</image></solution>"),
         "goal: image row 2 has the character '?' of neither colour"},
        {Set(kColumns + kRows + "<solution><image>|X.|\nXX</image></solution>"),
         "goal: the image line 'XX' is not framed by '|'"},
        {Set(kColumns + kRows + "<solution type='goal'/>"), "goal: a solution needs one <image>"},
        // Entities of the document's own are never expanded.
        {"<!DOCTYPE puzzleset [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;'>]>" +
             Set("<title>&b;</title>" + oneByOne),
         "the file declares the entity 'a'; entities are not read"},
        {"<!DOCTYPE puzzleset [<!ENTITY % p '<!ENTITY q \"x\">'> %p;]>" + Set(oneByOne),
         "the file declares the entity 'p'; entities are not read"},
        {"<!DOCTYPE puzzleset SYSTEM 'outside.dtd' [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" +
             Set("<title>&e;</title>" + oneByOne),
         "the file declares the entity 'e'; entities are not read"},
        {deep, "elements are nested more than 32 deep"},
        // Stopped at an empty element, whose end still comes.
        {deep.substr(0, 32 * 3) + "<b/>" + "</a>", "elements are nested more than 32 deep"},
    };
    // EXPECT, not ASSERT, so that one wrong message does not hide the cases after it.
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.text), c.message) << c.text;
}

TEST(PuzzleXmlTest, RefusesPuzzlesAndFilesBeyondItsLimits) {
    // Builds a clue block of the given type with that many lines, each holding the single count 1.
    const auto lines = [](const char* type, int count) {
        std::string block = std::string("<clues type='") + type + "'>";
        for (int i = 0; i < count; ++i) block += Line({"1"});
        return block + "</clues>";
    };
    // The largest size allowed, 200 by 200, is still read; the checks after it go past the limit
    // in one direction at a time.
    EXPECT_EQ(ParsePuzzleXml(Set(lines("columns", 200) + lines("rows", 200))).Clues.Width, 200);
    EXPECT_EQ(MessageOf(Set(lines("columns", 201) + lines("rows", 1))),
              "width 201 is more than 200 columns");
    EXPECT_EQ(MessageOf(Set(lines("columns", 1) + lines("rows", 250))),
              "height 250 is more than 200 rows");

    std::string many = "<puzzleset>";
    // The root counts as an element too, so the full number of <x/> inside it is already one too
    // many.
    for (std::size_t i = 0; i < kMaxPuzzleXmlElements; ++i) many += "<x/>";
    EXPECT_EQ(MessageOf(many + "</puzzleset>"), "more than 200000 elements");
    // The blanks alone fill the byte limit, and the root's tags take the text past it.
    std::string large = "<puzzleset>" + std::string(kMaxPuzzleXmlBytes, ' ') + "</puzzleset>";
    EXPECT_EQ(MessageOf(large), "the file is larger than 8 MiB");
}

// Takes puzzles from .non files through the writer and back through the reader. Clues, size,
// attribution and goal all have to survive; a puzzle without a goal has to come back without one,
// as the optionals are compared whole.
TEST(PuzzleXmlTest, FormatThenParseGivesTheSamePuzzle) {
    for (const char* name :
         {"webpbn/1.non", "webpbn/21.non", "webpbn/26167.non", "xml/sailboat.non"}) {
        const NonPuzzle puzzle = ParseNon(ReadData(name));
        const NonPuzzle back = ParsePuzzleXml(FormatPuzzleXml(puzzle));
        EXPECT_EQ(back.Title, puzzle.Title) << name;
        EXPECT_EQ(back.By, puzzle.By) << name;
        EXPECT_EQ(back.Copyright, puzzle.Copyright) << name;
        EXPECT_EQ(back.Clues.Width, puzzle.Clues.Width) << name;
        EXPECT_EQ(back.Clues.Height, puzzle.Clues.Height) << name;
        EXPECT_EQ(back.Clues.Rows, puzzle.Clues.Rows) << name;
        EXPECT_EQ(back.Clues.Columns, puzzle.Clues.Columns) << name;
        EXPECT_EQ(back.Goal, puzzle.Goal) << name;
    }
}

TEST(PuzzleXmlTest, WritesAnyTitleAsCharacterDataXmlCanHold) {
    NonPuzzle puzzle;
    puzzle.Clues = CluesOfGrid(testing::PictureOf({"#"}));
    // The first string is the title given to the writer, the second what the reader has to return.
    // An XML parser turns a bare CR or CR LF into LF, so the CR cases hold just when the writer
    // emits CR as a character reference.
    const struct {
        std::string title;
        std::string read;
    } cases[] = {
        {"<b> & \"q\" 'a'", "<b> & \"q\" 'a'"},
        {"Ёлка ✓ 𝄞", "Ёлка ✓ 𝄞"},
        {"bell\a tab\t", "bell? tab"},  // a control character; blanks at the end are trimmed
        {"CR\rLF\nCR LF\r\n.", "CR\rLF\nCR LF\r\n."},  // not taken for line ends
        {"cp1251 \xB8\xEB\xEA\xE0", "cp1251 ????"},
        {"cut \xD0", "cut ?"},                        // a character cut short
        {"surrogate \xED\xA0\x80", "surrogate ???"},  // no character of its own
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong ?? ???"},
        {"not a character \xEF\xBF\xBF", "not a character ???"},
    };
    for (const auto& c : cases) {
        // The one-cell puzzle is shared by the cases, and the title is the only thing changed
        // between them.
        puzzle.Title = c.title;
        const std::string text = FormatPuzzleXml(puzzle);
        NonPuzzle back;
        ASSERT_NO_THROW(back = ParsePuzzleXml(text)) << text << MessageOf(text);
        EXPECT_EQ(back.Title, c.read) << c.title;
    }
}

}  // namespace
}  // namespace nonogram
