/*
 * Checks saving and loading of games on real files: a saved game is the scrambled text of a puzzle
 * followed by blocks of cell values, one number per line. Block and BlockWith build such text, and
 * ReadSaved loads it and hands back the board, the error text, the drawing calls and whether the
 * work file is left. Save goes the other way and picks its source file by the board's SourceKind.
 * File names are relative, so a ScratchDir has to exist before a helper touches a file.
 */
#include "model/saved_game.h"

#include <gtest/gtest.h>

#include "model/dialog_file_names.h"
#include "model/game_text.h"
#include "model/puzzle_loader.h"
#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ExamplePuzzle;
using testing::Lines;
using testing::LoadOutcome;
using testing::ReadBytes;
using testing::Scrambled;
using testing::ScratchDir;
using testing::WriteScrambled;

// The plain text of one block holding `board`'s cells.
std::string Block(const Board& board) {
    std::string text;
    // The range is fixed and does not depend on the puzzle's size, so a 2 by 4 board gives as many
    // lines as a larger one, with indexes outside its grid written too.
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        text += std::to_string(board.Cells[index]) + "\r\n";
    }
    return text;
}

// Scrambling is an exclusive or with one key, so applying it a second time gives back the plain
// text.
std::string Plain(const fs::path& file) { return Scrambled(ReadBytes(file)); }

// A board loaded from the example puzzle in "p.jkr", as the New command leaves it.
Board LoadedExample() {
    WriteScrambled("p.jkr", ExamplePuzzle());
    Board board;
    BoardView view;
    LoadPuzzle("p.jkr", board, view);
    // SaveSource chooses the file to copy from by this field, so Save depends on it to find
    // "p.jkr".
    board.SourceKind = skPuzzle;
    return board;
}

LoadOutcome ReadSaved(const std::string& file) {
    return testing::RunLoad([&](Board& b, BoardView& v) { LoadSavedGame(file, b, v); });
}

// Saves as the window does: from the file the game came from to the save dialog's file.
void Save(const Board& board, const DialogFileNames& dialogs) {
    SaveGame(board, SaveSource(dialogs, board.SourceKind), dialogs.SaveDialog);
}

// Gives the code of a FileError, or 0 when the save went through; an exception of another type
// passes on and fails the test.
int SaveError(const Board& board, const DialogFileNames& dialogs) {
    try {
        Save(board, dialogs);
    } catch (const FileError& e) {
        return e.code();
    }
    return 0;
}

TEST(SavedGame, SaveAfterAPuzzleAndLoadGiveTheSameBoard) {
    ScratchDir dir;
    Board board = LoadedExample();
    board.Cells[CellIndex(1, 1)] = csFilled;
    board.Cells[CellIndex(2, 3)] = csCrossed;
    board.Cells[CellIndex(2, 4)] = csFilled;
    SaveGame(board, "p.jkr", "g.sav");
    EXPECT_FALSE(fs::exists(WorkFile));

    std::string plain = Plain("g.sav");
    EXPECT_EQ(plain, ExamplePuzzle() + Block(board));
    std::string block = plain.substr(ExamplePuzzle().size());
    // Three bytes a line: one digit, CR and LF. A cell value of two digits would make the block
    // longer.
    EXPECT_EQ(block.size(), 3u * kBlockLines);
    EXPECT_EQ(block.substr(0, 6), "0\r\n1\r\n");  // index 100 (no cell), then the top-left cell

    LoadOutcome out = ReadSaved("g.sav");
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.board.GridWidth, 2);
    EXPECT_EQ(out.board.GridHeight, 4);
    EXPECT_EQ(out.board.TopDepth, 2);
    EXPECT_EQ(out.board.LeftDepth, 1);
    EXPECT_EQ(out.board.ColumnClues, board.ColumnClues);
    EXPECT_EQ(out.board.RowClues, board.RowClues);
    EXPECT_EQ(out.board.Cells, board.Cells);
    // Loading does not set SourceKind; whoever calls it has to record where the game came from.
    EXPECT_EQ(out.board.SourceKind, skNone);
    EXPECT_FALSE(out.workFileLeft);
}

TEST(SavedGame, ReaderHandOffsInOrder) {
    ScratchDir dir;
    Board cells;
    cells.Cells[CellIndex(1, 1)] = csFilled;
    cells.Cells[CellIndex(2, 2)] = csCrossed;
    WriteScrambled("g.sav", ExamplePuzzle() + Block(cells));
    LoadOutcome out = ReadSaved("g.sav");
    ASSERT_EQ(out.error, "");
    std::vector<std::string> expected = {
        "ClearGrid",
        "PaintAllTiles",
        "SizeGrid width 2",
        "SizeGrid height 4",
        "ResetMiniature",
        "PlacePreview",
        "ClearClueFrame",
        "FillCornerBlock 2 1",
        "DrawColumnClue 1 1 1",
        "DrawColumnClue 1 2 2",
        "DrawColumnClue 2 1 2",
        "DrawRowClue 1 1 1",
        "DrawRowClue 2 1 2",
        "DrawRowClue 3 1 1",
        "DrawRowClue 4 1 1",
    };
    // Painting covers the whole stored range, index 100 included, whatever the grid's size. The
    // place is the remainder by 100 and then the quotient, so index 203 gives "3 2". The filled
    // cell also sets a pixel in the miniature; the crossed one at (2, 2) is painted but sets none.
    for (int index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        std::string place = std::to_string(index % 100) + " " + std::to_string(index / 100);
        expected.push_back("PaintCellTile " + place + " " + std::to_string(cells.Cells[index]));
        if (index == CellIndex(1, 1)) expected.push_back("SetMiniPixel " + place + " 1");
    }
    for (const char* line :
         {"RefreshPreview", "LayoutBoard 2 4 2 1 128", "DrawMajorLines", "ShowBoard"}) {
        expected.push_back(line);
    }
    EXPECT_EQ(out.trace, expected);
}

TEST(SavedGame, RepeatedSavesOverTheSameFileAddOneBlockEach) {
    ScratchDir dir;
    DialogFileNames dialogs{"p.jkr", "", "s.sav"};
    Board board = LoadedExample();
    Save(board, dialogs);  // S with one block
    Board first = board;

    // From here the game counts as opened from "s.sav", so source and target are the same file,
    // and each save has to carry over the earlier blocks before adding its own. With skPuzzle the
    // source would be "p.jkr" and the older blocks would be dropped.
    board.SourceKind = skSavedGame;
    dialogs.OpenDialog = "s.sav";
    board.Cells[CellIndex(1, 2)] = csFilled;
    Board second = board;
    Save(board, dialogs);
    board.Cells[CellIndex(2, 2)] = csCrossed;
    Board third = board;
    Save(board, dialogs);

    EXPECT_EQ(Plain("s.sav"), ExamplePuzzle() + Block(first) + Block(second) + Block(third));
    LoadOutcome out = ReadSaved("s.sav");
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.board.Cells, third.Cells);

    // Saving S to another file T: T is S and one block more, anew each time.
    std::string s = Plain("s.sav");
    for (int save = 0; save < 2; ++save) {
        // The source is still "s.sav", so the second round replaces "t.sav" and does not add to
        // what the first round put there.
        dialogs.SaveDialog = "t.sav";
        Save(board, dialogs);
        EXPECT_EQ(Plain("t.sav"), s + Block(board));
    }
    // A game from a puzzle always gets exactly one block.
    board.SourceKind = skPuzzle;
    Save(board, dialogs);
    EXPECT_EQ(Plain("t.sav"), ExamplePuzzle() + Block(board));
}

// Builds a block of zeros apart from cell 101, whose line is raw text so that tests can use values
// Block would not write. Index 100 comes first, which puts cell 101 on the second line, and the
// loop fills up the rest from there.
std::string BlockWith(const std::string& line101) {
    std::string text = "0\r\n" + line101 + "\r\n";
    for (int i = 2; i < kBlockLines; ++i) text += "0\r\n";
    return text;
}

// A number is cut to one byte: 257 is 256 + 1 and gives 1, 512 gives 0, and -1 wraps to 255. A
// value that is no cell state, such as 7, is stored without an error, and a leading space is
// accepted.
TEST(SavedGame, BlockLinesStoreTheirLowestEightBits) {
    ScratchDir dir;
    const struct {
        const char* line;
        std::uint8_t stored;
    } cases[] = {
        {"7", 7}, {"257", 1}, {"-1", 255}, {" 2", 2}, {"1", 1}, {"512", 0},
    };
    for (const auto& c : cases) {
        WriteScrambled("v.sav", ExamplePuzzle() + BlockWith(c.line));
        LoadOutcome out = ReadSaved("v.sav");
        ASSERT_EQ(out.error, "") << c.line;
        EXPECT_EQ(out.board.Cells[101], c.stored) << c.line;
    }
}

TEST(SavedGame, TheLastBlockCounts) {
    ScratchDir dir;
    WriteScrambled("b.sav", ExamplePuzzle() + BlockWith("1") + BlockWith("2") + BlockWith("0"));
    EXPECT_EQ(ReadSaved("b.sav").board.Cells[101], csEmpty);
    WriteScrambled("b.sav", ExamplePuzzle() + BlockWith("0") + BlockWith("2"));
    EXPECT_EQ(ReadSaved("b.sav").board.Cells[101], csCrossed);

    // The file may end right after the last block's last digit, and lines may end with LF alone.
    std::string lastLineOpen = BlockWith("2");
    // Drops the final CR and LF, which leaves a digit as the last byte of the file.
    lastLineOpen.resize(lastLineOpen.size() - 2);
    std::string lineFeeds = BlockWith("1");
    std::erase(lineFeeds, '\r');
    for (const std::string& block : {lastLineOpen, lineFeeds}) {
        WriteScrambled("b.sav", ExamplePuzzle() + block);
        LoadOutcome out = ReadSaved("b.sav");
        EXPECT_EQ(out.error, "");
        EXPECT_EQ(out.board.Cells[101], block == lineFeeds ? csFilled : csCrossed);
        EXPECT_FALSE(out.workFileLeft);
    }
}

// Cells are stored as their lines are read and are not rolled back on failure, so cell101 shows
// how far each load came: 0 if it failed before that line, 1 after the first block's, 2 once the
// second block's line has overwritten it.
TEST(SavedGame, MalformedSavedGamesFail) {
    ScratchDir dir;
    std::string full = BlockWith("1");
    // Thirty bytes are ten lines of "0\r\n", so the text stops at a line boundary, ten lines
    // short, and the next read finds an empty line.
    std::string cut = full.substr(0, full.size() - 30);
    const struct {
        const char* name;
        std::string plain;
        std::string error;
        std::uint8_t cell101;  // what the Board holds afterwards
    } cases[] = {
        {"a puzzle given the .sav extension", ExamplePuzzle(), "'' is not a valid integer value",
         0},
        {"a block line that is no number", ExamplePuzzle() + "0\r\n1\r\nx\r\n",
         "'x' is not a valid integer value", 1},
        {"a cut block", ExamplePuzzle() + cut, "'' is not a valid integer value", 1},
        {"a blank line after the last block", ExamplePuzzle() + full + "\r\n",
         "'' is not a valid integer value", 1},
        {"a lone CR after the last block", ExamplePuzzle() + full + "\r",
         "'' is not a valid integer value", 1},
        {"a second block cut", ExamplePuzzle() + full + "0\r\n2\r\n",
         "'' is not a valid integer value", 2},
        {"a malformed puzzle part", Lines({"2", "4", "2", "1", "gorizontal", "end"}),
         "'end' is not a valid integer value", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScrambled("m.sav", c.plain);
        LoadOutcome out = ReadSaved("m.sav");
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.board.Cells[101], c.cell101);
        EXPECT_TRUE(out.workFileLeft);
        // A load that succeeds ends with ShowBoard, so a failed one must have stopped before it.
        EXPECT_EQ(out.trace.back().rfind("ShowBoard", 0), std::string::npos);
    }
}

TEST(SavedGame, MissingSavedGameEmptiesTheBoardAfterTheFirstHandOff) {
    ScratchDir dir;
    // These old values make the reset visible: the width and the cell are emptied although the
    // file does not exist, so the previous game is gone before the file is opened. SourceKind
    // alone keeps its value.
    Board previous;
    previous.GridWidth = 2;
    previous.Cells[101] = csFilled;
    previous.SourceKind = skPuzzle;
    LoadOutcome out =
        testing::RunLoad([](Board& b, BoardView& v) { LoadSavedGame("none.sav", b, v); }, previous);
    EXPECT_EQ(out.error, "File not found");
    EXPECT_EQ(out.board.GridWidth, 0);
    EXPECT_EQ(out.board.Cells[101], csEmpty);
    EXPECT_EQ(out.board.SourceKind, skPuzzle);
    EXPECT_EQ(out.trace, (std::vector<std::string>{"ClearGrid", "PaintAllTiles"}));
    EXPECT_FALSE(out.workFileLeft);
}

// Sets up a default puzzle of 15 by 20 and a saved game of 2 by 4, so the width and the
// LayoutBoard entries tell which of the two was loaded. The member dir_ is constructed before
// SetUp runs, which puts the relative paths inside the scratch folder.
class OpeningSequence : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories("game/maps");
        WriteScrambled(DefaultPuzzlePath("game/"),
                       Lines({"15", "20", "3", "4", "vertical", "1", "end"}));
        Board cells;
        cells.Cells[CellIndex(2, 1)] = csFilled;
        WriteScrambled("s.sav", ExamplePuzzle() + Block(cells));
    }
    ScratchDir dir_;
};

TEST_F(OpeningSequence, LoadsTheDefaultPuzzleThenTheSavedGame) {
    EXPECT_EQ(DefaultPuzzlePath("game/"), "game/maps/(15 X 20) - 1.jkr");
    auto open = [](Board& b, BoardView& v) { OpenSavedGame("s.sav", "game/", b, v); };
    LoadOutcome out = testing::RunLoad(open);
    ASSERT_EQ(out.error, "");
    EXPECT_EQ(out.board.GridWidth, 2);
    EXPECT_EQ(out.board.Cells[CellIndex(2, 1)], csFilled);
    EXPECT_EQ(out.trace.front(), "ClearGrid");
    EXPECT_NE(std::find(out.trace.begin(), out.trace.end(), "LayoutBoard 15 20 3 4 384"),
              out.trace.end());
    // DrawMajorLines and ShowBoard follow LayoutBoard, so the last layout stands third from the
    // end.
    EXPECT_EQ(out.trace[out.trace.size() - 3], "LayoutBoard 2 4 2 1 128");
    EXPECT_FALSE(out.workFileLeft);
}

TEST_F(OpeningSequence, AMissingOrMalformedDefaultPuzzleStopsBeforeTheSavedGame) {
    auto open = [](Board& b, BoardView& v) { OpenSavedGame("s.sav", "game/", b, v); };
    WriteScrambled(DefaultPuzzlePath("game/"), Lines({"15", "x"}));
    LoadOutcome malformed = testing::RunLoad(open);
    EXPECT_EQ(malformed.error, "'x' is not a valid integer value");
    // The width was stored before the second line failed. A width of 2 would mean that the saved
    // game had been read after all.
    EXPECT_EQ(malformed.board.GridWidth, 15);

    fs::remove(DefaultPuzzlePath("game/"));
    // The malformed load may have left its work file, which would make the workFileLeft check
    // below fail for the wrong reason.
    fs::remove(WorkFile);
    LoadOutcome missing = testing::RunLoad(open);
    EXPECT_EQ(missing.error, "File not found");
    EXPECT_EQ(missing.board.GridWidth, 0);
    EXPECT_EQ(missing.board.Cells[CellIndex(2, 1)], csEmpty);
    // A puzzle's file is opened before the first drawing call, unlike a saved game's, where
    // ClearGrid and PaintAllTiles come first.
    EXPECT_TRUE(missing.trace.empty());
    EXPECT_FALSE(missing.workFileLeft);
}

TEST(SavedGameWriter, AMissingSourceWritesNothing) {
    ScratchDir dir;
    DialogFileNames dialogs;
    Board board = LoadedExample();
    // Each case puts the existing "p.jkr" in the slot its kind must not use, so falling back on
    // the other name would succeed and be noticed. With skNone both names exist and the save still
    // finds no source.
    const struct {
        TSourceKind kind;
        const char* puzzle;
        const char* saved;
    } cases[] = {
        {skPuzzle, "gone.jkr", "p.jkr"},
        {skSavedGame, "p.jkr", "gone.sav"},
        {skNone, "p.jkr", "p.jkr"},
    };
    for (const auto& c : cases) {
        board.SourceKind = c.kind;
        dialogs = DialogFileNames{c.puzzle, c.saved, "target.sav"};
        EXPECT_EQ(SaveError(board, dialogs), feFileNotFound);
        EXPECT_FALSE(fs::exists("target.sav"));
        EXPECT_FALSE(fs::exists(WorkFile));
    }
}

TEST(SavedGameWriter, AFailedSaveKeepsTheOldFile) {
    ScratchDir dir;
    DialogFileNames dialogs{"p.jkr", "", ""};
    Board board = LoadedExample();
    board.Cells[101] = csFilled;
    fs::create_directory("locked");
    testing::WriteBytes("old.sav", "the player's earlier game");
    testing::WriteBytes("locked/old.sav", "the player's earlier game");
    fs::permissions("old.sav", fs::perms::owner_read);
    // Neither the folder nor the file in it may be written (a writable file in a locked folder is
    // saved in place), also when the tests run as the files' owner.
    fs::permissions("locked/old.sav", fs::perms::owner_read);
    // Read and execute let the folder be listed and entered, but nothing in it can be created,
    // renamed or removed.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Root is not held back by permission bits, so the saves have to run without its rights.
        testing::Unprivileged user(dir.path());
        ASSERT_TRUE(user.Active());
        for (const char* target : {"old.sav", "locked/old.sav", "locked/new.sav"}) {
            // A failed save leaves its work file, so the old one goes first; otherwise the content
            // check could pass on the previous target's file.
            fs::remove(WorkFile);
            dialogs.SaveDialog = target;
            EXPECT_EQ(SaveError(board, dialogs), feAccessDenied) << target;
            EXPECT_EQ(testing::ReadBytes(WorkFile), ExamplePuzzle() + Block(board)) << target;
        }
    }
    EXPECT_EQ(ReadBytes("old.sav"), "the player's earlier game");
    EXPECT_EQ(ReadBytes("locked/old.sav"), "the player's earlier game");
    EXPECT_FALSE(fs::exists("locked/new.sav"));
    std::size_t entries = 0;
    // One entry means that no temporary file was left beside the old game.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("locked")) ++entries;
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace nonogram
