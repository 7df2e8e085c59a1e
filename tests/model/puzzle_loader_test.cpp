/*
 * Runs LoadPuzzle on real files and checks what it leaves behind: the Board, the error text, the
 * ordered trace of display calls and whether the work file is still there. A test creates a
 * ScratchDir, then passes readable text to LoadPlain, which scrambles it for LoadStored to write
 * and load. The text holds width, height, top depth and left depth, then column clues after
 * "gorizontal" and row clues after "vertical", with "h" moving on to the next clue line and "end"
 * closing the text. Tests that index the trace rely on eight setup calls coming before the first
 * clue.
 */
#include "model/puzzle_loader.h"

#include <gtest/gtest.h>

#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::ClueLine;
using testing::ExamplePuzzle;
using testing::Lines;
using testing::LoadOutcome;
using testing::ScratchDir;
using Numbers = std::vector<std::int32_t>;

// Stores `stored` as the file "p.jkr" (already scrambled) and loads it.
LoadOutcome LoadStored(const std::string& stored, Board board = {}) {
    testing::WriteBytes("p.jkr", stored);
    // `board` is the state the load starts from, so a test can plant old values and see which ones
    // are cleared and which are kept.
    return testing::RunLoad([](Board& b, BoardView& v) { LoadPuzzle("p.jkr", b, v); }, board);
}

LoadOutcome LoadPlain(const std::string& plain, Board board = {}) {
    return LoadStored(testing::Scrambled(plain), board);
}

// Checks the clue lines up to kClueLines, not just the two columns and four rows in use, so clues
// left from elsewhere would show. It does not look at Cells or ColumnRuns; a test that cares about
// those checks them itself.
void ExpectExampleBoard(const Board& b) {
    EXPECT_EQ(b.GridWidth, 2);
    EXPECT_EQ(b.GridHeight, 4);
    EXPECT_EQ(b.TopDepth, 2);
    EXPECT_EQ(b.LeftDepth, 1);
    EXPECT_EQ(ClueLine(b.ColumnClues, 1), (Numbers{1, 2}));
    EXPECT_EQ(ClueLine(b.ColumnClues, 2), (Numbers{2}));
    for (int line = 3; line <= kClueLines; ++line)
        EXPECT_EQ(ClueLine(b.ColumnClues, line), Numbers{});
    // The array counts from 0 and the board's clue lines from 1, hence rows[r - 1].
    const Numbers rows[] = {{1}, {2}, {1}, {1}};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(ClueLine(b.RowClues, r), rows[r - 1]) << r;
    for (int line = 5; line <= kClueLines; ++line) EXPECT_EQ(ClueLine(b.RowClues, line), Numbers{});
}

TEST(PuzzleLoader, ExampleFillsTheBoardWithHandOffsInOrder) {
    ScratchDir dir;
    Board previous;
    // The old cell and run must be gone after the load, while SourceKind must survive it:
    // LoadPuzzle resets the playing state but leaves the kind of source as it found it.
    previous.Cells[101] = csFilled;
    previous.ColumnRuns[1][1] = 3;
    previous.SourceKind = skSavedGame;
    LoadOutcome out = LoadPlain(ExamplePuzzle(), previous);
    ASSERT_EQ(out.error, "");
    ExpectExampleBoard(out.board);
    EXPECT_EQ(out.board.Cells[101], csEmpty);
    EXPECT_EQ(out.board.ColumnRuns[1][1], 0);
    EXPECT_EQ(out.board.SourceKind, skSavedGame);
    EXPECT_FALSE(out.workFileLeft);
    // The whole sequence is compared, so adding, dropping or moving a display call fails here.
    // Clues are drawn in reading order, columns before rows, and the layout calls come only after
    // the last clue. The first clue sits at index 8, which later tests use directly.
    const std::vector<std::string> trace = {
        "ClearGrid",
        "SizeGrid width 2",
        "SizeGrid height 4",
        "ResetMiniature",
        "RefreshPreview",
        "PaintAllTiles",
        "ClearClueFrame",
        "FillCornerBlock 2 1",
        "DrawColumnClue 1 1 1",
        "DrawColumnClue 1 2 2",
        "DrawColumnClue 2 1 2",
        "DrawRowClue 1 1 1",
        "DrawRowClue 2 1 2",
        "DrawRowClue 3 1 1",
        "DrawRowClue 4 1 1",
        "PlacePreview",
        "RefreshPreview",
        "LayoutBoard 2 4 2 1 129",
        "DrawMajorLines",
        "ShowBoard",
    };
    EXPECT_EQ(out.trace, trace);
}

// Replaces each match from left to right. The search resumes behind the inserted text, so a
// replacement that contains `from`, such as "end" to "h\r\nend", is not matched again and the loop
// ends. `from` must not be empty, since an empty string is found at any position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(PuzzleLoader, VariantsOfTheExampleGiveTheSameBoard) {
    ScratchDir dir;
    std::string example = ExamplePuzzle();
    // `stored` holds the scrambled bytes, not the readable text, because one case puts a raw byte
    // 26 between two scrambled parts. An "h" right before a keyword only moves on to a clue line
    // that gets no numbers, so the board stays the same. Cutting two characters off the example
    // removes its last CR LF.
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"h before the keywords",
         testing::Scrambled(
             Replace(Replace(example, "vertical", "h\r\nvertical"), "end", "h\r\nend"))},
        {"LF line ends", testing::Scrambled(Replace(example, "\r\n", "\n"))},
        {"lone CRs inside lines",
         testing::Scrambled(Replace(example, "gorizontal", "gori\rzontal\r"))},
        {"a saved game's block after end",
         testing::Scrambled(example + Lines({"0", "1", "2", "junk", ""}))},
        {"no line end after end", testing::Scrambled(example.substr(0, example.size() - 2))},
        {"a stored byte 26 after end",
         testing::Scrambled(example) + "\x1a" + testing::Scrambled("x\r\n")},
        {"leading blanks", testing::Scrambled(Replace(example, "\r\n1\r\n", "\r\n  1\r\n"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOutcome out = LoadStored(c.stored);
        ASSERT_EQ(out.error, "");
        ExpectExampleBoard(out.board);
        EXPECT_FALSE(out.workFileLeft);
    }
}

TEST(PuzzleLoader, ClueLinesAreHandedToTheDisplayAsRead) {
    ScratchDir dir;
    // The drawing depends on the text of the line and not only on its value: "0", "00" and "-0"
    // are all stored as 0, but only "0" is drawn as empty.
    const struct {
        const char* line;
        std::int32_t stored;
        const char* drawn;
    } cases[] = {
        {"0", 0, "DrawColumnClue 1 1 empty"}, {"00", 0, "DrawColumnClue 1 1 0"},
        {"-0", 0, "DrawColumnClue 1 1 0"},    {" 3", 3, "DrawColumnClue 1 1 3"},
        {"+7", 7, "DrawColumnClue 1 1 7"},    {"99", 99, "DrawColumnClue 1 1 99"},
        {"-4", -4, "DrawColumnClue 1 1 -4"},
    };
    for (const auto& c : cases) {
        // The same line stands in both sections, so the column call is at index 8 of the trace and
        // the matching row call at index 9.
        LoadOutcome out =
            LoadPlain(Lines({"1", "1", "1", "1", "gorizontal", c.line, "vertical", c.line, "end"}));
        ASSERT_EQ(out.error, "") << c.line;
        EXPECT_EQ(out.board.ColumnClues[1][1], c.stored) << c.line;
        EXPECT_EQ(out.board.RowClues[1][1], c.stored) << c.line;
        // Stops the test before the two index accesses below could run past the end of a short
        // trace.
        ASSERT_GE(out.trace.size(), 10u);
        EXPECT_EQ(out.trace[8], c.drawn);
        EXPECT_EQ(out.trace[9], Replace(c.drawn, "Column", "Row"));
    }
}

// A line is read in bounded memory, keeping only the start an error quotes: a longer line still
// converts, compares and is quoted as a whole, also where it crosses the reader's buffer and
// where lone CRs stand in it.
TEST(PuzzleLoader, LinesLongerThanAQuoteReadAsWholeLines) {
    ScratchDir dir;
    const std::string blanks(100000, ' ');
    const std::string notANumber = "' is not a valid integer value";
    const struct {
        const char* what;
        std::string line;
        std::int32_t stored;
        const char* drawn;  // nullptr: the line fails with `error`
        // A quote holds at most the first 200 bytes, and "..." follows only if the line is longer.
        // So 200 nines are quoted whole, while 201 nines give 200 of them and "...". The counts in
        // the table add up to that limit: "vertical" has 8 characters, so 192 of the x's follow
        // it. In the accepted cases the digits may lie wholly behind byte 200, so the value cannot
        // be taken from the kept start.
        std::string error;
    } cases[] = {
        {"blanks, then a number", blanks + "42", 42, "DrawColumnClue 1 1 42", ""},
        {"blanks across the buffer", std::string(70000, ' ') + "-12", -12, "DrawColumnClue 1 1 -12",
         ""},
        {"leading zeros", std::string(150000, '0') + "7", 7, "DrawColumnClue 1 1 7", ""},
        {"sign and zeros at the limit", "-" + std::string(300, '0') + "2147483648", -2147483647 - 1,
         "DrawColumnClue 1 1 -2147483648", ""},
        {"zeros alone", std::string(300, '0'), 0, "DrawColumnClue 1 1 0", ""},
        {"lone CRs", std::string(150, ' ') + "\r" + std::string(150, ' ') + "\r9", 9,
         "DrawColumnClue 1 1 9", ""},
        {"blanks, a sign far behind", std::string(300, ' ') + "+" + std::string(100, '0') + "8", 8,
         "DrawColumnClue 1 1 8", ""},
        {"200 bytes", std::string(199, ' ') + "5", 5, "DrawColumnClue 1 1 5", ""},
        {"201 bytes", std::string(200, ' ') + "5", 5, "DrawColumnClue 1 1 5", ""},
        {"202 bytes", std::string(201, ' ') + "5", 5, "DrawColumnClue 1 1 5", ""},
        {"too many digits", std::string(300, '7'), 0, nullptr,
         "'" + std::string(200, '7') + "..." + notANumber},
        {"a one and zeros", "1" + std::string(300, '0'), 0, nullptr,
         "'1" + std::string(199, '0') + "..." + notANumber},
        {"blanks alone", std::string(250, ' '), 0, nullptr,
         "'" + std::string(200, ' ') + "..." + notANumber},
        {"a number, then blanks", "12" + std::string(1000, ' '), 0, nullptr,
         "'12" + std::string(198, ' ') + "..." + notANumber},
        {"a number, then a letter far behind", "3" + blanks + "x", 0, nullptr,
         "'3" + std::string(199, ' ') + "..." + notANumber},
        {"a keyword with more behind", "vertical" + std::string(300, 'x'), 0, nullptr,
         "'vertical" + std::string(192, 'x') + "..." + notANumber},
        {"201 bytes, no number", std::string(201, '9'), 0, nullptr,
         "'" + std::string(200, '9') + "..." + notANumber},
        {"200 bytes, no number", std::string(200, '9'), 0, nullptr,
         "'" + std::string(200, '9') + notANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadOutcome out =
            LoadPlain(Lines({"1", "1", "1", "1", "gorizontal", c.line, "vertical", "end"}));
        // A failing case has no board value or drawn clue to compare, so it ends with the error
        // text and the work file.
        if (c.drawn == nullptr) {
            EXPECT_EQ(out.error, c.error);
            EXPECT_TRUE(out.workFileLeft);
            continue;
        }
        ASSERT_EQ(out.error, "");
        EXPECT_EQ(out.board.ColumnClues[1][1], c.stored);
        ASSERT_GE(out.trace.size(), 9u);
        EXPECT_EQ(out.trace[8], c.drawn);
    }
}

TEST(PuzzleLoader, SectionsThatAreSkippedOrShort) {
    ScratchDir dir;
    const struct {
        const char* name;
        std::string plain;
        Numbers column1;
        Numbers row1;
    } cases[] = {
        {"text ends after line 4", Lines({"3", "3", "1", "1"}), {}, {}},
        {"text ends without a line end", "3\r\n3\r\n1\r\n1", {}, {}},
        {"line 5 is vertical",
         Lines({"3", "3", "1", "1", "vertical", "2", "1", "end"}),
         {},
         {2, 1}},
        {"line 5 is neither keyword",
         Lines({"3", "3", "1", "1", "Gorizontal", "2", "end"}),
         {},
         {}},
        {"empty section", Lines({"3", "3", "1", "1", "gorizontal", "vertical", "end"}), {}, {}},
        {"lines without numbers",
         Lines({"3", "3", "1", "1", "gorizontal", "h", "h", "4", "vertical", "end"}),
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOutcome out = LoadPlain(c.plain);
        ASSERT_EQ(out.error, "");
        EXPECT_EQ(out.board.GridWidth, 3);
        EXPECT_EQ(ClueLine(out.board.ColumnClues, 1), c.column1);
        EXPECT_EQ(ClueLine(out.board.RowClues, 1), c.row1);
        EXPECT_FALSE(out.workFileLeft);
        EXPECT_EQ(out.trace.back(), "ShowBoard");
    }
    LoadOutcome out =
        LoadPlain(Lines({"3", "3", "1", "1", "gorizontal", "h", "h", "4", "vertical", "end"}));
    EXPECT_EQ(out.board.ColumnClues[3][1], 4);
}

TEST(PuzzleLoader, MalformedTextsFailWithTheirMessageAndLeaveTheWorkFile) {
    ScratchDir dir;
    // A valid start of 2 by 4 with depths 2 and 1, so the cases built on it fail in a clue section
    // and not in the first four lines.
    const std::string head = Lines({"2", "4", "2", "1"});
    const struct {
        const char* name;
        std::string plain;
        std::string error;
        std::int32_t gridWidth;  // what the Board holds afterwards
    } cases[] = {
        {"column section runs into end", head + Lines({"gorizontal", "1", "end"}),
         "'end' is not a valid integer value", 2},
        {"text ends in the column section", head + Lines({"gorizontal", "1"}),
         "'' is not a valid integer value", 2},
        {"text ends in the row section", head + Lines({"vertical", "1", "h"}),
         "'' is not a valid integer value", 2},
        {"trailing blank", head + Lines({"gorizontal", "3 ", "vertical", "end"}),
         "'3 ' is not a valid integer value", 2},
        {"wrong case keyword", head + Lines({"gorizontal", "1", "Vertical", "end"}),
         "'Vertical' is not a valid integer value", 2},
        {"h with a blank", head + Lines({"vertical", "1", "h ", "end"}),
         "'h ' is not a valid integer value", 2},
        {"line 1 not a number", Lines({"x", "4"}), "'x' is not a valid integer value", 0},
        {"line 2 empty", Lines({"2", "", "2", "1"}), "'' is not a valid integer value", 2},
        {"line 4 missing", Lines({"2", "4", "2"}), "'' is not a valid integer value", 2},
        {"empty text", "",
         std::string("'") + static_cast<char>(kEndMarker ^ ScrambleKey) +
             "' is not a valid integer value",
         0},
        {"width too large", Lines({"51", "4", "2", "1"}), "Grid width 51 is out of range 1..50", 0},
        {"width zero", Lines({"0", "4", "2", "1"}), "Grid width 0 is out of range 1..50", 0},
        {"height too large", Lines({"2", "50", "2", "1"}), "Grid height 50 is out of range 1..49",
         2},
        {"negative height", Lines({"2", "-1", "2", "1"}), "Grid height -1 is out of range 1..49",
         2},
        {"top depth too large", Lines({"2", "4", "13", "1"}),
         "Top clue depth 13 is out of range 1..12", 2},
        {"left depth zero", Lines({"2", "4", "2", "0"}), "Left clue depth 0 is out of range 1..12",
         2},
        {"width out of int32", Lines({"2147483648"}), "'2147483648' is not a valid integer value",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOutcome out = LoadPlain(c.plain);
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.board.GridWidth, c.gridWidth);
        EXPECT_TRUE(out.workFileLeft);
        // ShowBoard is the last call of a successful load, so its absence shows that a failed one
        // stopped before presenting the board.
        EXPECT_TRUE(std::find(out.trace.begin(), out.trace.end(), "ShowBoard") == out.trace.end());
    }
}

TEST(PuzzleLoader, FailedLoadsReleaseEveryFile) {
    ScratchDir dir;
    // Counts the entries under /proc/self/fd, which makes this test depend on Linux. The
    // descriptor used for the listing itself is included in each count, so it cancels out when
    // counts are compared.
    auto openDescriptors = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    };
    std::size_t before = openDescriptors();
    // Three places to fail: a first line that is no number, a text that ends inside the row
    // section, and a width out of range. A successful load is measured after them against the same
    // starting count.
    for (const std::string& plain :
         {Lines({"x"}), Lines({"2", "4", "2", "1", "vertical"}), Lines({"60"})}) {
        EXPECT_NE(LoadPlain(plain).error, "");
        EXPECT_EQ(openDescriptors(), before);
    }
    EXPECT_EQ(LoadPlain(ExamplePuzzle()).error, "");
    EXPECT_EQ(openDescriptors(), before);
}

TEST(PuzzleLoader, AFailureKeepsWhatWasReadAndTheDrawingSoFar) {
    ScratchDir dir;
    // The "h" has already moved on to column 2 when "x" fails. Column 1 keeps its 1 and 2, and the
    // last display call is the one for the 2, because clues are drawn while they are read and not
    // after the whole text is accepted.
    LoadOutcome out = LoadPlain(Lines({"2", "4", "2", "1", "gorizontal", "1", "2", "h", "x"}));
    EXPECT_EQ(out.error, "'x' is not a valid integer value");
    EXPECT_EQ(ClueLine(out.board.ColumnClues, 1), (Numbers{1, 2}));
    EXPECT_EQ(out.trace.back(), "DrawColumnClue 1 2 2");
}

TEST(PuzzleLoader, MissingFileEmptiesTheBoardAndCreatesNothing) {
    ScratchDir dir;
    Board previous;
    // The old board is emptied although the load fails: GridWidth goes to 0 and the crossed cell
    // to csEmpty. TopDepth keeps its 3, and the display is not called at all.
    previous.GridWidth = 5;
    previous.TopDepth = 3;
    previous.Cells[101] = csCrossed;
    LoadOutcome out =
        testing::RunLoad([](Board& b, BoardView& v) { LoadPuzzle("missing.jkr", b, v); }, previous);
    EXPECT_EQ(out.error, "File not found");
    EXPECT_EQ(out.board.GridWidth, 0);
    EXPECT_EQ(out.board.Cells[101], csEmpty);
    EXPECT_EQ(out.board.TopDepth, 3);
    EXPECT_TRUE(out.trace.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PuzzleLoader, ALeftoverWorkFileIsReplacedAndErased) {
    ScratchDir dir;
    // The leftover is a readable puzzle whose numbers are within range, so using it by mistake
    // might raise no error. The board check would catch it: GridWidth would be 9 instead of 2.
    testing::WriteBytes(WorkFile, "9\r\n9\r\n9\r\n9\r\nvertical\r\n7\r\nend\r\n and more");
    LoadOutcome out = LoadPlain(ExamplePuzzle());
    ASSERT_EQ(out.error, "");
    ExpectExampleBoard(out.board);
    EXPECT_FALSE(out.workFileLeft);
}

TEST(PuzzleLoader, LargestBoardLoads) {
    ScratchDir dir;
    std::string text = Lines({"50", "49", "12", "12", "gorizontal"});
    // Each column gets its own number twelve times, so finding 50 in ColumnClues[50][12] shows
    // that the last slot of the last column was reached. The closing "h" also follows column 50,
    // and the load must accept that.
    for (int column = 1; column <= 50; ++column) {
        for (int q = 1; q <= 12; ++q) text += std::to_string(column) + "\r\n";
        text += "h\r\n";
    }
    text += Lines({"vertical", "49", "end"});
    LoadOutcome out = LoadPlain(text);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.board.ColumnClues[50][12], 50);
    EXPECT_EQ(out.board.RowClues[1][1], 49);
    // LayoutBoard is third from the end, before DrawMajorLines and ShowBoard.
    EXPECT_EQ(out.trace[out.trace.size() - 3], "LayoutBoard 50 49 12 12 954");
}

TEST(PuzzleLoader, CluesBeyondTheTablesAreIgnored) {
    ScratchDir dir;
    // The grid is 5 wide with a top depth of 2, yet neither limits what is stored. The limits that
    // count here are 50 clue lines and 12 numbers in a line.
    std::string text = Lines({"5", "5", "2", "2", "gorizontal"});
    for (int q = 1; q <= 15; ++q) text += std::to_string(q) + "\r\n";  // 15 numbers in column 1
    for (int line = 2; line <= 60; ++line) text += "h\r\n" + std::to_string(line) + "\r\n";
    text += Lines({"vertical", "1", "end"});
    LoadOutcome out = LoadPlain(text);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(ClueLine(out.board.ColumnClues, 1), (Numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ClueLine(out.board.ColumnClues, 50), (Numbers{50}));
    // The row clue arrives only if the surplus column numbers were read and dropped, leaving the
    // reader in step with the text up to "vertical".
    EXPECT_EQ(out.board.RowClues[1][1], 1);
    // Extra lines up to 50 and numbers up to position 12 are drawn; nothing beyond.
    int columnClues = 0;
    for (const auto& line : out.trace) {
        // rfind with position 0 can match only at the start of the string, so this is a prefix
        // test.
        if (line.rfind("DrawColumnClue", 0) == 0) ++columnClues;
    }
    EXPECT_EQ(columnClues, 12 + 49);
    EXPECT_NE(std::find(out.trace.begin(), out.trace.end(), "DrawColumnClue 50 1 50"),
              out.trace.end());
    EXPECT_NE(std::find(out.trace.begin(), out.trace.end(), "DrawColumnClue 1 12 12"),
              out.trace.end());
}

}  // namespace
}  // namespace nonogram
