// Real files through the loaders onto the window: what a puzzle load and a saved-game load leave
// on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/sprites.h"
#include "model/errors.h"
#include "model/saved_game.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"
#include "window_fixture.h"

namespace nonogram::testing {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kAqua = 0xFF00FFFF;
constexpr QRgb kBlack = 0xFF000000;

// 30 x 25 with four clue rows and five clue columns, every line "1 1 1".
std::string LargePuzzle() {
    // The header gives width, height, clue rows and clue columns, and the first block holds the 30
    // column groups. By the frame formula used below this puzzle takes 15 * (5 + 30) + 39 = 564 by
    // 15 * (4 + 25) + 39 = 474 pixels, more than the small one both ways.
    std::string text = Lines({"30", "25", "4", "5", "gorizontal"});
    for (int c = 0; c < 30; ++c) text += Lines({"1", "1", "1", "h"});
    text += Lines({"vertical"});
    for (int r = 0; r < 25; ++r) text += Lines({"1", "1", "1", "h"});
    return text + Lines({"end"});
}

bool Uniform(const QImage& image, QRect area, QRgb colour) {
    // bottom() and right() of a QRect are the last row and column inside it, hence the inclusive
    // bounds: QRect(2, 6, 4, 4) covers x 2 to 5 and y 6 to 9.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour) return false;
        }
    }
    return true;
}

bool SameInside(const QImage& image, int x, int y, Box sprite) {
    // Offsets start at 1, so the sprite's top row and left column are not compared. For a sprite
    // with Right - Left = 15 the columns compared are 1 to 14.
    for (int dy = 1; dy < sprite.Bottom - sprite.Top; ++dy) {
        for (int dx = 1; dx < sprite.Right - sprite.Left; ++dx) {
            if (image.pixel(x + dx, y + dy) != TileSheet().pixel(sprite.Left + dx, sprite.Top + dy))
                return false;
        }
    }
    return true;
}

TEST(FileLoad, SmallPuzzleAfterALargeOneShowsOnlyTheSmallOne) {
    ScratchDir scratch;
    WriteScrambled("large.jkr", LargePuzzle());
    WriteScrambled("small.jkr", ExamplePuzzle());
    Window window;
    window.Show();
    TFormGlav& f = *window.Form;
    f.fileNames.OpenDialogNew = "large.jkr";
    f.Button2Click();
    // This mark gives the second load something to clear: cell (1, 1) also exists in the small
    // puzzle and must show the empty tile at the end.
    f.board.Cells[CellIndex(1, 1)] = csFilled;
    f.fileNames.OpenDialogNew = "small.jkr";
    f.Button2Click();

    // Frame 15 * (1 + 2) + 39 = 84 wide, 15 * (2 + 4) + 39 = 129 high.
    EXPECT_EQ(f.Imageform->size(), QSize(84, 129));
    // Cells are 15 pixels apart with one more pixel to close the grid: 15 * 2 + 1 = 31 and 15 * 4
    // + 1 = 61. The grid begins after the clues, at 19 + 15 * 1 = 34 across and 19 + 15 * 2 = 49
    // down.
    EXPECT_EQ(f.ImageList->size(), QSize(31, 61));
    EXPECT_EQ(f.ImageList->pos(), f.Imageform->pos() + QPoint(34, 49));
    const QImage& frame = f.Imageform->Surface();
    // The two strips lie right of the small frame and below it, where remains of the larger frame
    // would show if the load did not wipe them.
    EXPECT_TRUE(Uniform(frame, QRect(84, 0, 1000 - 84, 1000), kWhite));
    EXPECT_TRUE(Uniform(frame, QRect(0, 129, 84, 1000 - 129), kWhite));
    // Clue positions count outwards from the grid: position 1 is directly above it at y = 49 - 15
    // = 34, position 2 at y = 19.
    EXPECT_TRUE(SameInside(frame, 34, 34, ColumnGlyph(1)));      // column 1, position 1
    EXPECT_TRUE(SameInside(frame, 34, 19, ColumnGlyph(2)));      // column 1, position 2
    EXPECT_TRUE(SameInside(frame, 49, 34, ColumnGlyph(2)));      // column 2, position 1
    EXPECT_TRUE(Uniform(frame, QRect(50, 20, 14, 14), kWhite));  // column 2 has no second clue
    EXPECT_TRUE(SameInside(frame, 19, 64, RowGlyph(2)));         // row 2
    EXPECT_TRUE(f.PuzzleOpen());
    EXPECT_EQ(f.ImageP2->size(), QSize(12, 20));
    EXPECT_TRUE(Uniform(f.ImageP2->Surface(), QRect(1, 1, 10, 18), kBlack));
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 2; ++column) {
            EXPECT_TRUE(SameInside(f.ImageList->Surface(), 15 * (column - 1), 15 * (row - 1),
                                   CellTile(csEmpty)));
        }
    }
}

TEST(FileLoad, SavedGameShowsItsFilledCellsAndAShorterBottomGlow) {
    ScratchDir scratch;
    WriteScrambled("small.jkr", ExamplePuzzle());
    Window window;
    window.Show();
    TFormGlav& f = *window.Form;
    f.fileNames.OpenDialogNew = "small.jkr";
    f.Button2Click();
    // The kind decides which file a save copies; skPuzzle means the one named in OpenDialogNew,
    // here small.jkr.
    f.board.SourceKind = skPuzzle;
    window.Press(Qt::LeftButton, window.CellPoint(1, 2));
    window.Release(Qt::LeftButton, window.CellPoint(1, 2));
    window.Press(Qt::RightButton, window.CellPoint(2, 3));
    window.Release(Qt::RightButton, window.CellPoint(2, 3));
    f.fileNames.SaveDialog = (scratch.path() / "game.sav").string();
    f.ButtonSaveClick();

    // Reopening the puzzle clears the marks, so those found after ButtonOpenClick must have come
    // from game.sav.
    f.fileNames.OpenDialogNew = "small.jkr";
    f.Button2Click();
    EXPECT_TRUE(Uniform(f.ImageP2->Surface(), QRect(2, 2, 8, 16), kBlack))
        << "a puzzle opens blank";
    f.fileNames.OpenDialog = (scratch.path() / "game.sav").string();
    f.ButtonOpenClick();

    EXPECT_EQ(f.board.Cells[CellIndex(1, 2)], csFilled);
    EXPECT_TRUE(SameInside(f.ImageList->Surface(), 0, 15, CellTile(csFilled)));
    EXPECT_TRUE(SameInside(f.ImageList->Surface(), 15, 30, CellTile(csCrossed)));
    // ImageP2 has a margin of 2 and 4 pixels for a cell, so cell (1, 2) is at x = 2, y = 2 + 4 = 6
    // and cell (2, 3) at x = 6, y = 2 + 8 = 10.
    EXPECT_TRUE(Uniform(f.ImageP2->Surface(), QRect(2, 6, 4, 4), kAqua));
    EXPECT_TRUE(Uniform(f.ImageP2->Surface(), QRect(6, 10, 4, 4), kBlack)) << "crosses do not show";
    const QImage& frame = f.Imageform->Surface();
    // A frame 129 high ends at y = 128. After a saved game that row is white while y = 127 is
    // still drawn, so the two checks fix the edge from both sides.
    EXPECT_TRUE(Uniform(frame, QRect(0, 128, 84, 1), kWhite)) << "the saved game's last frame row";
    EXPECT_FALSE(Uniform(frame, QRect(0, 127, 84, 1), kWhite));
}

// The error of one file operation, or "" when it went through.
template <typename Operation>
std::string ErrorOf(Operation&& operation) {
    // Only a GameError becomes text; another exception passes through and fails the test.
    try {
        operation();
    } catch (const GameError& e) {
        return e.what();
    }
    return "";
}

// What each file command leaves in the dialogs' names, done or failed.
TEST(FileLoad, EachFileCommandKeepsTheDialogNames) {
    ScratchDir scratch;
    WriteScrambled("small.jkr", ExamplePuzzle());
    WriteScrambled("bad.jkr", Lines({"2", "x"}));
    Window window;
    window.Show();
    TFormGlav& f = *window.Form;
    const auto expectNames = [&](const DialogFileNames& names, const std::string& what) {
        EXPECT_EQ(f.fileNames.OpenDialogNew, names.OpenDialogNew) << what;
        EXPECT_EQ(f.fileNames.OpenDialog, names.OpenDialog) << what;
        EXPECT_EQ(f.fileNames.SaveDialog, names.SaveDialog) << what;
    };

    // A puzzle that loads empties the saved-game name; one that fails changes no name.
    const struct {
        const char* puzzle;
        const char* error;
    } puzzles[] = {
        {"bad.jkr", "'x' is not a valid integer value"},
        {"missing.jkr", "File not found"},
        {"small.jkr", ""},
    };
    for (const auto& c : puzzles) {
        f.fileNames = {c.puzzle, "earlier.sav", "*.sav"};
        EXPECT_EQ(ErrorOf([&] { f.Button2Click(); }), c.error) << c.puzzle;
        expectNames({c.puzzle, *c.error ? "earlier.sav" : "", "*.sav"}, c.puzzle);
    }

    // A save copies the file the game came from and then names no target; a failed save writes
    // nothing and keeps the target's name.
    const struct {
        TSourceKind kind;
        const char* puzzle;
        const char* saved;
        const char* error;
    } saves[] = {
        {skPuzzle, "gone.jkr", "small.jkr", "File not found"},
        {skSavedGame, "small.jkr", "gone.sav", "File not found"},
        {skNone, "small.jkr", "small.jkr", "File not found"},
        {skPuzzle, "small.jkr", "gone.sav", ""},
        {skSavedGame, "gone.jkr", "target.sav", ""},
    };
    // Row order matters. skPuzzle copies from the puzzle name, skSavedGame from the saved name,
    // and skNone finds no source although small.jkr exists. The fourth row creates target.sav; the
    // fifth then has it as both source and target.
    for (const auto& c : saves) {
        SCOPED_TRACE(c.kind);
        f.board.SourceKind = c.kind;
        f.fileNames = {c.puzzle, c.saved, "target.sav"};
        const bool existed = std::filesystem::exists("target.sav");
        EXPECT_EQ(ErrorOf([&] { f.ButtonSaveClick(); }), c.error);
        expectNames({c.puzzle, c.saved, *c.error ? "target.sav" : "*.sav"}, "save");
        // existed is false in the first four rows, so a failed save must create no file. In the
        // fifth the file must survive being saved onto itself.
        EXPECT_EQ(std::filesystem::exists("target.sav"), existed || !*c.error);
    }

    // Reading a saved game changes no name.
    f.fileNames = {"other.jkr", "target.sav", "*.sav"};
    EXPECT_EQ(ErrorOf([&] { f.ButtonOpenClick(); }), "");
    expectNames({"other.jkr", "target.sav", "*.sav"}, "read");

    // Opening a saved game names the default puzzle while it loads and no puzzle once it has
    // loaded; the saved game's name stays.
    std::filesystem::create_directories("game/maps");
    f.ProgramFolder = "game/";
    WriteScrambled(DefaultPuzzlePath("game/"),
                   Lines({"15", "20", "3", "4", "vertical", "1", "end"}));
    f.fileNames = {"other.jkr", "target.sav", "*.sav"};
    // The three calls show the order of steps by the puzzle name they leave. A missing saved game
    // fails after the default puzzle has loaded, when the name is already empty; a missing default
    // puzzle fails earlier, with its path still set. The error text is the same for both.
    EXPECT_EQ(ErrorOf([&] { f.OpenSavedGame(); }), "");
    expectNames({"", "target.sav", "*.sav"}, "open");
    f.fileNames = {"other.jkr", "none.sav", "*.sav"};
    EXPECT_EQ(ErrorOf([&] { f.OpenSavedGame(); }), "File not found");
    expectNames({"", "none.sav", "*.sav"}, "open a missing saved game");
    std::filesystem::remove(DefaultPuzzlePath("game/"));
    f.fileNames = {"other.jkr", "target.sav", "*.sav"};
    EXPECT_EQ(ErrorOf([&] { f.OpenSavedGame(); }), "File not found");
    expectNames({DefaultPuzzlePath("game/"), "target.sav", "*.sav"}, "open without default");
}

}  // namespace
}  // namespace nonogram::testing
