/*
 * Tests the commands that convert and display files: encode and decode, which transcode between
 * plain and scrambled text, and show, which loads a puzzle or saved game and prints the board.
 * Inputs are built from ExamplePuzzle or short hand-made texts and scrambled by a helper, then the
 * outputs are compared, mostly in full. With --trace, show also prints the calls the loader makes
 * while it reads, which fixes their order. The tests also watch WorkFile: successful runs remove
 * it, a failed load leaves it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "model/board.h"
#include "model/scramble.h"
#include "model/work_file.h"
#include "tests/support/loading.h"
#include "tests/support/run_jkr.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

using testing::ExamplePuzzle;
using testing::kExampleBoard;
using testing::Lines;
using testing::ReadBytes;
using testing::RunJkr;
using testing::ScratchDir;
using testing::WriteBytes;

TEST(JkrTranscode, EncodeAndDecodeAreTheGamesTranscoding) {
    ScratchDir dir;
    WriteBytes("plain.txt", ExamplePuzzle());
    ASSERT_EQ(RunJkr("encode plain.txt p.jkr").exitCode, 0);
    EXPECT_EQ(ReadBytes("p.jkr"), testing::Scrambled(ExamplePuzzle()));
    ASSERT_EQ(RunJkr("decode p.jkr back.txt").exitCode, 0);
    EXPECT_EQ(ReadBytes("back.txt"), ExamplePuzzle());

    // A raw byte 26 in the input ends the reading, so the scrambled 34 behind it is dropped.
    WriteBytes("cut.jkr", testing::Scrambled("12") + "\x1a" + testing::Scrambled("34"));
    ASSERT_EQ(RunJkr("decode cut.jkr cut.txt").exitCode, 0);
    EXPECT_EQ(ReadBytes("cut.txt"), "12");
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

// The whole input is read before the output is made: the same file as input and output ends up
// holding the transcoding of what it held, for every kind of content, in jkr's own work folder
// and in the game's way alike.
TEST(JkrTranscode, TheSameFileAsInputAndOutputGetsItsTranscoding) {
    ScratchDir dir;
    // What an empty input turns into, in both directions: a single byte, the end marker combined
    // with the key.
    const std::string marker(1, static_cast<char>(kEndMarker ^ ScrambleKey));
    // Long content would show up a transcoder that opens its output, and so empties the shared
    // file, while part of the input is still unread.
    const std::string big(300000, '7');
    // Literals with a hex escape are split before a following digit, because "\x1a78" would be
    // read as one overlong escape. Encoding can itself produce byte 26, as the last case does from
    // 0xbd; only a 26 in the input ends the reading.
    const struct {
        const char* command;
        std::string before;
        std::string after;
    } cases[] = {
        {"encode", ExamplePuzzle(), testing::Scrambled(ExamplePuzzle())},
        {"decode", testing::Scrambled(ExamplePuzzle()), ExamplePuzzle()},
        {"encode", big, testing::Scrambled(big)},
        {"decode", testing::Scrambled(big), big},
        {"encode", "", marker},
        {"decode", "", marker},
        {"decode", testing::Scrambled("12") + "\x1a" + testing::Scrambled("34"), "12"},
        {"encode", std::string("56\x1a") + "78", testing::Scrambled("56")},
        // A byte that turns into 26 is transcoded like any other.
        {"decode", "\xbd" + testing::Scrambled("9"), "\x1a" + std::string("9")},
        {"encode", std::string("\xbd") + "9", "\x1a" + testing::Scrambled("9")},
    };
    // The empty folder leaves jkr to its own work folder. The element type is std::string because
    // + on two plain literals would not compile below.
    for (const std::string folder : {"", "--work-dir . "}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(folder + c.command + " of " + std::to_string(c.before.size()) + " bytes");
            // Written anew for each case, since the previous run has replaced the content of f.
            WriteBytes("f", c.before);
            const testing::JkrRun run = RunJkr(folder + c.command + " f f");
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(ReadBytes("f"), c.after);
            EXPECT_FALSE(std::filesystem::exists(WorkFile));
        }
    }
    // Counts the entries of the current folder after all runs; exactly one, f, may remain, so
    // temporary files of any name would be noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing but the file";
}

TEST(JkrTranscode, FailuresAndUsage) {
    ScratchDir dir;
    testing::JkrRun missing = RunJkr("decode missing.jkr out.txt");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "error: File not found.\n");
    // A missing input must be noticed before the output is created.
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
    for (const char* args : {"encode", "encode a", "decode a b c"})
        EXPECT_EQ(RunJkr(args).exitCode, 2) << args;
}

TEST(JkrShow, PrintsTheLoadedBoard) {
    ScratchDir dir;
    WriteBytes("p.jkr", testing::Scrambled(ExamplePuzzle()));
    testing::JkrRun run = RunJkr("--work-dir . show p.jkr");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, kExampleBoard);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(WorkFile));
}

TEST(JkrShow, TracePrintsTheHandOffsFirst) {
    ScratchDir dir;
    // The four numbers are width, height, top depth and left depth. An h separates the clue lists
    // within a section, and the words vertical and end close the last list of each. Column 1 holds
    // 1 and 0: the trace draws the 0 as empty, and the board listing leaves it out.
    WriteBytes("p.jkr",
               testing::Scrambled(Lines({"2", "4", "2", "1", "gorizontal", "1", "0", "h", "2",
                                         "vertical", "1", "h", "2", "h", "1", "h", "1", "end"})));
    testing::JkrRun run = RunJkr("show --trace p.jkr");
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared, so any change in the order of the loader's calls fails here,
    // even when the finished board is the same.
    EXPECT_EQ(
        run.out,
        "ClearGrid\nSizeGrid width 2\nSizeGrid height 4\nResetMiniature\nRefreshPreview\n"
        "PaintAllTiles\nClearClueFrame\nFillCornerBlock 2 1\nDrawColumnClue 1 1 1\n"
        "DrawColumnClue 1 2 empty\nDrawColumnClue 2 1 2\nDrawRowClue 1 1 1\nDrawRowClue 2 1 2\n"
        "DrawRowClue 3 1 1\nDrawRowClue 4 1 1\nPlacePreview\nRefreshPreview\n"
        "LayoutBoard 2 4 2 1 129\nDrawMajorLines\nShowBoard\n"
        "GridWidth 2\nGridHeight 4\nTopDepth 2\nLeftDepth 1\n"
        "ColumnClues 1: 1\nColumnClues 2: 2\n"
        "RowClues 1: 1\nRowClues 2: 2\nRowClues 3: 1\nRowClues 4: 1\n"
        "Cells\n..\n..\n..\n..\n");
}

TEST(JkrShow, AFailedLoadPrintsTheBoardAsLeftAndTheError) {
    ScratchDir dir;
    // The loader gets through the sizes and the 4 of column 1, then meets x where a number
    // belongs. The 4 exceeds the height of 2 and is accepted all the same.
    WriteBytes("bad.jkr",
               testing::Scrambled(Lines({"3", "2", "1", "1", "gorizontal", "4", "h", "x"})));
    // What was read before the failure stays on the board and is printed; a missing file leaves
    // everything 0. In that case --trace adds nothing, because opening fails before the first call
    // to the view.
    const struct {
        const char* args;
        std::string out;
        std::string err;
    } cases[] = {
        {"--work-dir . show bad.jkr",
         "GridWidth 3\nGridHeight 2\nTopDepth 1\nLeftDepth 1\nColumnClues 1: 4\nCells\n...\n...\n",
         "error: 'x' is not a valid integer value.\n"},
        {"--work-dir . show missing.jkr",
         "GridWidth 0\nGridHeight 0\nTopDepth 0\nLeftDepth 0\nCells\n", "error: File not found.\n"},
        {"--work-dir . show --trace missing.jkr",
         "GridWidth 0\nGridHeight 0\nTopDepth 0\nLeftDepth 0\nCells\n", "error: File not found.\n"},
    };
    for (const auto& c : cases) {
        testing::JkrRun run = RunJkr(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    // Here the work file does stay behind, in contrast to the successful runs with the same
    // option.
    EXPECT_TRUE(std::filesystem::exists(WorkFile));
}

// The puzzle text followed by one state per line for the full index range, whatever the puzzle's
// size. An index is row * 100 + column: 101 is row 1, column 1, and 402 is row 4, column 2. State
// 1 is filled, 2 crossed, and 7 is a value that show prints as a question mark.
std::string SavedExample() {
    std::string text = ExamplePuzzle();
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        const char* state = index == 101 ? "1" : index == 202 ? "2" : index == 402 ? "7" : "0";
        text += std::string(state) + "\r\n";
    }
    return text;
}

TEST(JkrShow, ReadsSavedGamesWithTheSavedGameReader) {
    ScratchDir dir;
    WriteBytes("g.sav", testing::Scrambled(SavedExample()));
    testing::JkrRun plain = RunJkr("show g.sav");
    EXPECT_EQ(plain.exitCode, 0);
    std::string board = kExampleBoard;
    // The cells are the last 12 characters of the expected board: 4 rows of 2 cells and a line
    // feed each.
    EXPECT_EQ(plain.out, board.replace(board.size() - 12, 12, "#.\n.x\n..\n.?\n"));

    testing::JkrRun traced = RunJkr("show --trace g.sav");
    EXPECT_EQ(traced.exitCode, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests a
    // prefix. The saved game reader paints all tiles before it sizes the grid; the puzzle loader
    // does so afterwards.
    EXPECT_EQ(traced.out.rfind("ClearGrid\nPaintAllTiles\nSizeGrid width 2\n", 0), 0u);
    // The line feed in front ties each fragment to the start of a line. Column 0, column 3 and row
    // 50 lie outside the 2 x 4 grid, yet their tiles are painted too.
    for (const char* line :
         {"\nPaintCellTile 0 1 0\n", "\nPaintCellTile 1 1 1\nSetMiniPixel 1 1 1\n",
          "\nPaintCellTile 2 4 7\nPaintCellTile 3 4 0\n", "\nPaintCellTile 0 50 0\n",
          "\nRefreshPreview\nLayoutBoard 2 4 2 1 128\nDrawMajorLines\nShowBoard\nGridWidth 2\n"}) {
        EXPECT_NE(traced.out.find(line), std::string::npos) << line;
    }

    // The same text as a puzzle ignores the cells.
    WriteBytes("g.jkr", testing::Scrambled(SavedExample()));
    // The bytes equal those of g.sav, so the file name alone decides which reader is used.
    EXPECT_EQ(RunJkr("show g.jkr").out, kExampleBoard);
}

TEST(JkrShow, UsageErrors) {
    ScratchDir dir;
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"show", "missing FILE"},
        {"show a b", "unexpected argument 'b'"},
        {"show --trace", "missing FILE"},
        {"show --trace a b", "unexpected argument 'b'"},
        {"show --trace=1 a", "option '--trace' takes no value"},
        {"show --limit 5 a", "unknown option '--limit'"},  // solve's, not show's
    };
    for (const auto& c : cases) {
        testing::JkrRun run = RunJkr(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        // The full error text is compared: command name, message and the hint about --help.
        // Standard output stays empty, so scripts never mistake an error for a board.
        EXPECT_EQ(run.err, std::string("jkr: show: ") + c.message +
                               "\nTry 'jkr show --help' for more information.\n")
            << c.args;
    }
}

}  // namespace
}  // namespace nonogram
