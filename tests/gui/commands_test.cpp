// The seven commands from their buttons and keys: the order of their steps, the file dialogs'
// names, SourceKind, the cancel cases, the small windows, and the errors the file operations raise.
#include <QAbstractButton>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <tuple>

#include "model/errors.h"
#include "shell/dialog_look.h"
#include "tests/gui/game_fixture.h"
#include "tests/support/unprivileged.h"

namespace nonogram::testing {
namespace {

// Journal entries name the sound file. Where a test watches a button, the sprite that button shows
// at that moment is appended, so kPlay + " normal" means the sprite was restored before the sound,
// and kPlay + " pressed" means the sound came first.
const std::string kPlay = "play sounds/button.wav";
const std::string kRight = "play sounds/right.wav";

// Applying Scrambled to the scrambled bytes gives the readable text back, so the same function
// serves for both directions. Tests compare this text with kSmallPuzzleText or with another save.
std::string Plain(const std::string& path) { return Scrambled(ReadBytes(path)); }

// Adds three helpers to the game fixture: putting small windows away between table rows, capturing
// the whole visible state before a command, and solving the default puzzle. Most tests drive a
// command, then compare the journal from TakeEvents with the exact expected list, so an extra,
// missing or reordered step fails.
class CommandsTest : public GameTest {
  protected:
    // Hides whatever small window a command showed and gives the main window back its input.
    void DismissOverlays() {
        // The casts give the braced list one element type; three different window classes could
        // not share one otherwise.
        for (QWidget* window :
             {static_cast<QWidget*>(&game_->FormAvtor), static_cast<QWidget*>(&game_->FormExit),
              static_cast<QWidget*>(&game_->FormResultat)}) {
            window->hide();
        }
        // The two answer labels are hidden on their own as well, so that a label left over from
        // one check cannot show when the result window opens next.
        game_->FormResultat.LabelYes->hide();
        game_->FormResultat.LabelNo->hide();
        // Showing a small window disables the main one. Hiding that window directly skips its
        // button, so input must be given back here, or the next key or click would be ignored.
        Glav().setEnabled(true);
    }

    // What a failed or cancelled command must leave as it was.
    struct GameSnapshot {
        // A full copy of the board, held by pointer, so later moves on the live board do not reach
        // it.
        std::unique_ptr<Board> State;
        QImage Grid, Frame, Preview;
        QRect GridPlace, FramePlace;
        bool Open;
        DialogFileNames Names;
    };
    // The three surfaces are taken with copy(), which makes deep copies, so later painting in the
    // window cannot alter the reference pictures. The board and the dialog names are copied by
    // value for the same reason.
    GameSnapshot Snapshot() {
        TFormGlav& f = Glav();
        return {std::make_unique<Board>(f.board),
                f.ImageList->Surface().copy(),
                f.Imageform->Surface().copy(),
                f.ImageP2->Surface().copy(),
                f.ImageList->geometry(),
                f.Imageform->geometry(),
                f.PuzzleOpen(),
                f.fileNames};
    }
    // Compares model, pictures, places and dialog names, because a command that fails halfway
    // could restore the board and still leave a repainted grid or a changed file name. The what
    // text tells which table row failed.
    void ExpectUnchanged(const GameSnapshot& before, const std::string& what) {
        TFormGlav& f = Glav();
        const Board& was = *before.State;
        const Board& is = f.board;
        // The tables are compared inside EXPECT_TRUE, so a failure prints the short message and
        // not the contents of both tables.
        EXPECT_TRUE(is.Cells == was.Cells) << what << ": the cells changed";
        EXPECT_EQ(std::tie(is.GridWidth, is.GridHeight, is.TopDepth, is.LeftDepth),
                  std::tie(was.GridWidth, was.GridHeight, was.TopDepth, was.LeftDepth))
            << what;
        EXPECT_TRUE(is.ColumnClues == was.ColumnClues && is.RowClues == was.RowClues &&
                    is.ColumnRuns == was.ColumnRuns && is.RowRuns == was.RowRuns)
            << what << ": the clue tables changed";
        EXPECT_EQ(is.SourceKind, was.SourceKind) << what;
        EXPECT_EQ(f.ImageList->Surface(), before.Grid) << what << ": the grid changed";
        EXPECT_EQ(f.Imageform->Surface(), before.Frame) << what << ": the clue frame changed";
        EXPECT_EQ(f.ImageP2->Surface(), before.Preview) << what << ": the preview changed";
        EXPECT_EQ(f.ImageList->geometry(), before.GridPlace) << what;
        EXPECT_EQ(f.Imageform->geometry(), before.FramePlace) << what;
        EXPECT_EQ(f.PuzzleOpen(), before.Open) << what;
        EXPECT_EQ(f.fileNames.OpenDialogNew, before.Names.OpenDialogNew) << what;
        EXPECT_EQ(f.fileNames.OpenDialog, before.Names.OpenDialog) << what;
        EXPECT_EQ(f.fileNames.SaveDialog, before.Names.SaveDialog) << what;
    }

    // Column 1 gets rows 1, 2 and 4, which makes runs of 2 and 1; column 2 gets rows 2 and 3, one
    // run of 2. The clicks count on an empty grid, so the caller opens the puzzle afresh first.
    void FillDefaultSolution() {
        for (auto [column, row] : {std::pair{1, 1}, {1, 2}, {1, 4}, {2, 2}, {2, 3}})
            ClickCell(column, row);
    }
};

// Two orders appear in the table. New, Open and Save restore their sprite before the sound, while
// Check, Exit, Avtor and Help sound with the sprite still pressed. The dialogs get no answer here,
// which counts as a cancel, and the closing sound comes all the same.
TEST_F(CommandsTest, ButtonsRunTheirStepsInOrderWithNoPuzzleOpen) {
    const std::string help = "help " + Folder() + "help/help.chm";
    const struct {
        // A pointer to member, so that a row names a button of the main window without holding the
        // window itself; Glav().*c.Button picks it out.
        ImageButton* TFormGlav::*Button;
        Events Expected;
        QWidget* Shown;
    } cases[] = {
        {&TFormGlav::ImageNew, {"dialog OpenDialogNew pressed", kPlay + " normal"}, nullptr},
        {&TFormGlav::ImageOpen, {"dialog OpenDialog pressed", kPlay + " normal"}, nullptr},
        {&TFormGlav::ImageSave, {kPlay + " normal"}, nullptr},    // no dialog without a puzzle
        {&TFormGlav::ImageCheck, {kPlay + " pressed"}, nullptr},  // no result window either
        {&TFormGlav::ImageExit, {kPlay + " pressed"}, &game_->FormExit},
        {&TFormGlav::ImageAvtor, {kPlay + " pressed"}, &game_->FormAvtor},
        {&TFormGlav::ImageHelp, {help + " pressed", kPlay + " pressed"}, nullptr},
    };
    for (const auto& c : cases) {
        ImageButton* button = Glav().*c.Button;
        Click(button);
        EXPECT_EQ(TakeEvents(), c.Expected) << "band " << button->Band();
        // Whatever the sprite was during the steps, it must be back to normal once the click is
        // over.
        EXPECT_EQ(Sprite(button), "normal") << "band " << button->Band();
        EXPECT_FALSE(game_->FormResultat.isVisible());
        for (QWidget* window :
             {static_cast<QWidget*>(&game_->FormExit), static_cast<QWidget*>(&game_->FormAvtor)}) {
            EXPECT_EQ(window->isVisible(), window == c.Shown) << "band " << button->Band();
        }
        // The main window loses its input exactly when a small window is up, so the rows with a
        // null Shown must leave it enabled.
        EXPECT_EQ(Glav().isEnabled(), c.Shown == nullptr) << "band " << button->Band();
        EXPECT_FALSE(Glav().ImageList->isVisible());
        DismissOverlays();
    }
}

// F1 also swaps its two steps: by key the sound comes before the help, by button the help comes
// before the sound. For the other keys the events equal those of the buttons.
TEST_F(CommandsTest, KeysRunTheSameStepsExceptEscapeAndF1WhichPaintNoSprite) {
    const std::string help = "help " + Folder() + "help/help.chm";
    const struct {
        int Key;
        ImageButton* TFormGlav::*Button;
        Events Expected;
        // The sprite is painted pressed before the key. A row that ends "normal" therefore proves
        // that the command painted it back, and one that ends "pressed" proves that it left the
        // sprite alone.
        std::string SpriteAfter;
    } cases[] = {
        {Qt::Key_F1, &TFormGlav::ImageHelp, {kPlay + " pressed", help + " pressed"}, "pressed"},
        {Qt::Key_Escape, &TFormGlav::ImageExit, {kPlay + " pressed"}, "pressed"},
        {Qt::Key_F2,
         &TFormGlav::ImageNew,
         {"dialog OpenDialogNew pressed", kPlay + " normal"},
         "normal"},
        {Qt::Key_F3,
         &TFormGlav::ImageOpen,
         {"dialog OpenDialog pressed", kPlay + " normal"},
         "normal"},
        {Qt::Key_F4, &TFormGlav::ImageSave, {kPlay + " normal"}, "normal"},
        {Qt::Key_F9, &TFormGlav::ImageCheck, {kPlay + " pressed"}, "normal"},
        {Qt::Key_F12, &TFormGlav::ImageAvtor, {kPlay + " pressed"}, "normal"},
    };
    // Each of the seven keys runs with no modifier, with Shift, and with Ctrl and Alt together,
    // which makes 21 runs. Modifiers must change neither the events nor the sprite.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier},
          Qt::KeyboardModifiers{Qt::ControlModifier | Qt::AltModifier}}) {
        for (const auto& c : cases) {
            // The button shows its pressed sprite beforehand, so that a painted sprite shows.
            watched_ = Glav().*c.Button;
            watched_->PaintSprite(true);
            Key(c.Key, modifiers);
            EXPECT_EQ(TakeEvents(), c.Expected) << "key " << c.Key << " modifiers " << modifiers;
            EXPECT_EQ(Sprite(watched_), c.SpriteAfter) << "key " << c.Key;
            // F1 and Escape leave the sprite pressed, so it is reset by hand before the next
            // round.
            watched_->PaintSprite(false);
            // Escape and F12 have opened a small window and disabled the main one; without this
            // the following keys would do nothing and their rows would fail.
            DismissOverlays();
        }
    }
}

TEST_F(CommandsTest, OtherKeysAndAutoRepeatedReleasesDoNothing) {
    for (const int key : {Qt::Key_F5, Qt::Key_F10, Qt::Key_F11, Qt::Key_A, Qt::Key_Return,
                          Qt::Key_Space, Qt::Key_Shift, Qt::Key_Delete}) {
        Key(key);
    }
    // The last argument marks the event as an auto-repeat. F9 is a command key, so the repeat flag
    // and the lack of a press are what keep it quiet here, unlike the keys in the loop above,
    // which have no command.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&Glav(), &repeated);
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_TRUE(Glav().isEnabled());
}

// Commands run on the release of a key, so a release can arrive from a key that went down in
// another window. All seven command keys must ignore such a release, hence no sound, no dialog and
// no exit window.
TEST_F(CommandsTest, AReleaseWhosePressThisWindowDidNotSeeRunsNothing) {
    for (const int key : {Qt::Key_F1, Qt::Key_Escape, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,
                          Qt::Key_F9, Qt::Key_F12}) {
        QTest::keyRelease(&Glav(), static_cast<Qt::Key>(key));
    }
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_TRUE(Glav().isEnabled());
    EXPECT_FALSE(game_->FormExit.isVisible());
}

TEST_F(CommandsTest, EscapeThatClosesAFileDialogOpensNoExitWindow) {
    // A real dialog that, like the file dialog, closes on the press of Escape; the release then
    // reaches the main window.
    dialogs_.During = [] {
        QDialog dialog;
        QTimer::singleShot(0, &dialog,
                           [&dialog] { QTest::keyPress(dialog.windowHandle(), Qt::Key_Escape); });
        dialog.exec();
    };
    Key(Qt::Key_F2);
    // The hook is removed so that a later dialog in this test would not open the real one again.
    dialogs_.During = nullptr;
    // The release goes to the native window handle, as it would from the window system, after the
    // press went to the dialog. The main window saw no Escape go down, so it must not open the
    // exit window.
    QTest::keyRelease(Glav().windowHandle(), Qt::Key_Escape);
    // The journal holds the cancelled dialog and its closing sound and nothing from the Escape
    // release.
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", kPlay}));
    EXPECT_FALSE(game_->FormExit.isVisible());
    EXPECT_TRUE(Glav().isEnabled());
    // The next Escape pressed here works as ever.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(game_->FormExit.isVisible());
}

// Covers two ways for a press to be missed: F9 goes down in the small window itself, and Escape
// goes down on the main window while it is disabled. Both are released after the main window has
// its input back.
TEST_F(CommandsTest, AKeyPressedWhileASmallWindowHadTheKeyboardRunsNothingWhenReleasedHere) {
    Key(Qt::Key_F12);
    ASSERT_TRUE(game_->FormAvtor.isVisible());
    QTest::keyPress(&game_->FormAvtor, Qt::Key_F9);
    QTest::keyPress(&Glav(), Qt::Key_Escape);  // the disabled main window takes no keys
    Click(game_->FormAvtor.ImageOK);
    // Throws away the sounds of opening and closing the window, so that the next check sees only
    // what the two releases cause.
    TakeEvents();
    QTest::keyRelease(&Glav(), Qt::Key_F9);
    QTest::keyRelease(&Glav(), Qt::Key_Escape);
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_FALSE(game_->FormResultat.isVisible());
    EXPECT_FALSE(game_->FormExit.isVisible());
}

TEST_F(CommandsTest, AHeldKeyRunsItsCommandOnceOnItsRelease) {
    QTest::keyPress(&Glav(), Qt::Key_F4, Qt::ShiftModifier);
    // Imitates a held key as a window system may report it: five pairs of release and press, all
    // flagged as repeats. None may run the command, and none may make the window forget the
    // genuine first press.
    for (int i = 0; i < 5; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::ShiftModifier, QString(), true);
        QApplication::sendEvent(&Glav(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::ShiftModifier, QString(), true);
        QApplication::sendEvent(&Glav(), &press);
    }
    EXPECT_EQ(TakeEvents(), Events{});
    // No puzzle is open, so F4 brings only its sound and no dialog; one sound in the journal
    // therefore means one run of the command.
    QTest::keyRelease(&Glav(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(TakeEvents(), Events{kPlay});
    // The first release used up the press, so a further one finds nothing to match.
    QTest::keyRelease(&Glav(), Qt::Key_F4, Qt::ShiftModifier);  // a second release alone
    EXPECT_EQ(TakeEvents(), Events{});
}

// The start folder is maps while the dialog is shown, yet InitialDir reads "." afterwards, so the
// folder applies to the one showing only. The chosen path stays in OpenDialogNew and is offered
// the next time.
TEST_F(CommandsTest, NewShowsThePuzzleDialogInMapsAndLoadsTheChosenPuzzle) {
    OpenPuzzle(kDefaultPuzzleName);
    ASSERT_EQ(dialogs_.Calls.size(), 1u);
    EXPECT_EQ(dialogs_.Calls[0].Kind, DialogKind::OpenPuzzle);
    EXPECT_EQ(dialogs_.Calls[0].Filter, "Duredero vazizozare |*.jkr");
    EXPECT_EQ(dialogs_.Calls[0].StartFolder, Folder() + "maps");
    EXPECT_EQ(dialogs_.Calls[0].CurrentName, "");
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", kPlay}));
    EXPECT_TRUE(Glav().ImageList->isVisible());
    EXPECT_EQ(Glav().board.SourceKind, skPuzzle);
    EXPECT_EQ(Glav().board.GridWidth, 2);
    EXPECT_EQ(Glav().fileNames.OpenDialogNew, MapPath(kDefaultPuzzleName));
    EXPECT_EQ(Glav().fileNames.OpenDialog, "");
    EXPECT_EQ(Glav().fileNames.SaveDialog, "*.sav");
    EXPECT_EQ(Glav().OpenDialogNew.InitialDir, ".");

    // The next time the dialog shows the chosen file.
    Key(Qt::Key_F2);
    ASSERT_EQ(dialogs_.Calls.size(), 2u);
    EXPECT_EQ(dialogs_.Calls[1].CurrentName, MapPath(kDefaultPuzzleName));
}

// With no answer queued the dialog reports a cancel. The board must then stay at skNone, with the
// grid hidden, and the sound still ends the command.
TEST_F(CommandsTest, NewCancelledAtFirstLoadsNothing) {
    Key(Qt::Key_F2);
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", kPlay}));
    EXPECT_FALSE(Glav().ImageList->isVisible());
    EXPECT_EQ(Glav().board.SourceKind, skNone);
}

TEST_F(CommandsTest, ACancelledDialogKeepsTheGameTheScreenAndTheNames) {
    // The saved game holds one filled cell, (2, 2). The rows marked "saved game" load it again;
    // the others start from the bare puzzle.
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    SaveAs("game.sav");
    const struct {
        const char* Opened;  // how the game on the board came there
        int Key;
        ImageButton* TFormGlav::*Button;
        const char* Dialog;
    } cases[] = {
        {"puzzle", Qt::Key_F2, &TFormGlav::ImageNew, "dialog OpenDialogNew"},
        {"puzzle", Qt::Key_F3, &TFormGlav::ImageOpen, "dialog OpenDialog"},
        {"saved game", Qt::Key_F2, &TFormGlav::ImageNew, "dialog OpenDialogNew"},
        {"saved game", Qt::Key_F3, &TFormGlav::ImageOpen, "dialog OpenDialog"},
        {"saved game", Qt::Key_F4, &TFormGlav::ImageSave, "dialog SaveDialog"},
    };
    for (const auto& c : cases) {
        if (std::string(c.Opened) == "puzzle") {
            OpenPuzzle("small.jkr");
        } else {
            OpenSavedGame("game.sav");
        }
        // These two moves are in no file. If a cancelled command read the puzzle or the save
        // again, they would vanish and the snapshot comparison would show it.
        ClickCell(1, 1);
        ClickCell(3, 3, Qt::RightButton);
        const GameSnapshot before = Snapshot();
        TakeEvents();
        watched_ = Glav().*c.Button;
        // Painting the sprite pressed first lets the journal show that the dialog opens before the
        // sprite is restored and the sound comes after.
        watched_->PaintSprite(true);
        Key(c.Key);  // cancelled
        EXPECT_EQ(TakeEvents(), (Events{std::string(c.Dialog) + " pressed", kPlay + " normal"}))
            << c.Opened << " key " << c.Key;
        ExpectUnchanged(before, std::string(c.Opened) + " key " + std::to_string(c.Key));
    }
    // Only game.sav may be in the folder after all five cancels.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path() / "saves"),
                            std::filesystem::directory_iterator()),
              1)
        << "a cancelled save writes nothing";
}

TEST_F(CommandsTest, ASaveCancelledAfterAFailedSaveWritesNothing) {
    OpenPuzzle("small.jkr");
    std::filesystem::create_directory(SavePath("taken.sav"));  // a folder: the save fails
    SaveAs("taken.sav");
    // A failed save leaves its full path as the dialog's name, where a successful one resets it to
    // "*.sav".
    ASSERT_EQ(Glav().fileNames.SaveDialog, SavePath("taken.sav"));
    // With the folder gone the path could be written, so a command that took the leftover name for
    // an answer would create the file and fail the last check.
    std::filesystem::remove(SavePath("taken.sav"));
    TakeEvents();
    Key(Qt::Key_F4);  // cancelled: the name the failed save left is not written
    EXPECT_EQ(TakeEvents(), (Events{"dialog SaveDialog", kPlay}));
    EXPECT_FALSE(std::filesystem::exists(SavePath("taken.sav")));
}

// A puzzle load leaves the load dialog's name empty, and the cancel must not turn that empty name
// into an attempt to read a file.
TEST_F(CommandsTest, LoadCancelledAfterNewLoadsNothing) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    TakeEvents();
    Key(Qt::Key_F3);
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialog", kPlay}));
    EXPECT_EQ(Cell(2, 2), csFilled);
    EXPECT_EQ(Glav().board.SourceKind, skPuzzle);
}

TEST_F(CommandsTest, LoadRunsTheOpeningSequenceThroughTheDefaultPuzzle) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    ClickCell(3, 1, Qt::RightButton);
    SaveAs("game.sav");
    // The default puzzle is 2 cells wide and the saved one 3, so the width checked after the load
    // must come from the saved game and not from what was open before.
    OpenPuzzle(kDefaultPuzzleName);
    TakeEvents();

    OpenSavedGame("game.sav");
    const JournalDialogs::Call& call = dialogs_.Calls.back();
    EXPECT_EQ(call.Kind, DialogKind::OpenSavedGame);
    EXPECT_EQ(call.Filter, "Сохранение кроссвордов|*.sav");
    EXPECT_EQ(call.StartFolder, Folder() + "saves");
    EXPECT_EQ(call.CurrentName, "");  // emptied by the last puzzle load
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialog", kPlay}));
    EXPECT_EQ(Glav().board.SourceKind, skSavedGame);
    EXPECT_EQ(Glav().board.GridWidth, 3);
    EXPECT_EQ(Cell(2, 2), csFilled);
    EXPECT_EQ(Cell(3, 1), csCrossed);
    // Each kind of load clears the other's name: the puzzle load emptied OpenDialog, and this load
    // now empties OpenDialogNew. Only the source of the present game keeps its path.
    EXPECT_EQ(Glav().fileNames.OpenDialogNew, "");
    EXPECT_EQ(Glav().fileNames.OpenDialog, SavePath("game.sav"));
    EXPECT_EQ(Glav().OpenDialog.InitialDir, ".");
}

TEST_F(CommandsTest, LoadCancelledAfterLoadKeepsTheMovesMadeSince) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    SaveAs("game.sav");
    OpenSavedGame("game.sav");
    // This move is newer than game.sav, which holds only (2, 2). It would be lost if either
    // cancelled dialog made the game load its file again.
    ClickCell(1, 1);
    Key(Qt::Key_F2);  // cancelled
    EXPECT_EQ(Cell(1, 1), csFilled);
    EXPECT_EQ(Glav().board.SourceKind, skSavedGame);

    Key(Qt::Key_F3);  // cancelled: the saved game is not read again
    EXPECT_EQ(Cell(1, 1), csFilled);
    EXPECT_EQ(Cell(2, 2), csFilled);
    EXPECT_EQ(Glav().board.SourceKind, skSavedGame);
    EXPECT_EQ(Glav().fileNames.OpenDialog, SavePath("game.sav"));
}

TEST_F(CommandsTest, SaveWritesThroughTheSaveDialogAndResetsItsName) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    TakeEvents();
    SaveAs("one.sav");
    const JournalDialogs::Call& call = dialogs_.Calls.back();
    EXPECT_EQ(call.Kind, DialogKind::SaveGame);
    EXPECT_EQ(call.Filter, "Сохранение кроссворда|*.sav");
    EXPECT_EQ(call.StartFolder, Folder() + "saves");
    EXPECT_EQ(call.CurrentName, "*.sav");
    EXPECT_EQ(TakeEvents(), (Events{"dialog SaveDialog", kPlay}));
    EXPECT_EQ(Glav().fileNames.SaveDialog, "*.sav");
    EXPECT_EQ(Glav().SaveDialog.InitialDir, ".");
    const std::string saved = Plain(SavePath("one.sav"));
    // rfind with position 0 looks for a match at the very start only, so a result of 0 means
    // "begins with". The same test is used throughout for saves and error texts.
    EXPECT_EQ(saved.rfind(kSmallPuzzleText, 0), 0u) << "a save from a puzzle begins with its text";

    // A save of a saved game begins with that saved game's whole text; a name typed without an
    // extension gets ".sav", so that the load dialog lists it.
    OpenSavedGame("one.sav");
    SaveAs("two");
    EXPECT_FALSE(std::filesystem::exists(SavePath("two")));
    // Saves grow: two.sav starts with all of one.sav, puzzle text included, and the greater size
    // below shows that the new state was added after it.
    EXPECT_EQ(Plain(SavePath("two.sav")).rfind(saved, 0), 0u);
    EXPECT_GT(Plain(SavePath("two.sav")).size(), saved.size());
    EXPECT_EQ(Glav().fileNames.SaveDialog, "*.sav");
}

// The extension is added to the whole name and replaces nothing, so "уровень 1.5" becomes "уровень
// 1.5.sav". A name ending in a dot does not get a second one, and ".SAV" in capitals counts as the
// extension already.
TEST_F(CommandsTest, ASaveNamedWithoutAnExtensionGetsSavAndOneWithAnExtensionKeepsIt) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    const struct {
        const char* Typed;
        const char* Written;
    } cases[] = {
        {"первая", "первая.sav"},
        {"вторая.sav", "вторая.sav"},
        {"Третья.SAV", "Третья.SAV"},
        {"notes.txt", "notes.txt"},
        {"уровень 1.5", "уровень 1.5.sav"},  // a number after the dot is no extension
        {"игра.", "игра.sav"},
    };
    for (const auto& c : cases) {
        SaveAs(c.Typed);
        EXPECT_TRUE(std::filesystem::is_regular_file(SavePath(c.Written))) << c.Typed;
        EXPECT_EQ(Plain(SavePath(c.Written)).rfind(kSmallPuzzleText, 0), 0u) << c.Typed;
        // Where the two names differ, the name as typed must not exist too, or the save would have
        // been written twice.
        if (std::string(c.Typed) != c.Written) {
            EXPECT_FALSE(std::filesystem::exists(SavePath(c.Typed))) << c.Typed;
        }
    }
    // Six rows must leave exactly six files, so no row overwrote another's file or left a stray
    // one. The cast matches the signed count from std::distance.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path() / "saves"),
                            std::filesystem::directory_iterator()),
              static_cast<long>(std::size(cases)));
}

TEST_F(CommandsTest, ReplacingASaveAsksFirstAndNoGoesBackToTheDialogWritingNothing) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    SaveAs("a.sav");
    // One more filled cell makes b.sav differ from a.sav, so the later comparisons can tell the
    // two files apart.
    ClickCell(1, 1);
    SaveAs("b.sav");
    OpenSavedGame("a.sav");  // the game now comes from a.sav
    ClickCell(3, 3);
    const std::string a = ReadBytes(SavePath("a.sav"));
    const std::string b = ReadBytes(SavePath("b.sav"));
    const auto savesHeld = [this] {
        return std::distance(std::filesystem::directory_iterator(scratch_.path() / "saves"),
                             std::filesystem::directory_iterator());
    };
    // The question names the file that would really be replaced, extension included, though the
    // user typed only "b".
    const std::string question = "question Файл «b.sav» уже есть.\nЗаменить его?";
    watched_ = nullptr;
    TakeEvents();

    // No, then a cancel of the dialog shown again: nothing is written.
    dialogs_.Answer(SavePath("b"));  // typed without its extension
    // One dialog answer and one "no" are queued. The dialog that comes back after the "no" finds
    // no answer left and so counts as cancelled.
    AnswerReplace(false);
    // Remembers how many dialogs were shown so far, so that the two of this command can be found
    // by position: calls for the first, calls + 1 for the one shown again.
    const std::size_t calls = dialogs_.Calls.size();
    Key(Qt::Key_F4);
    // One sound follows the answer to the question and another ends the command, which is why the
    // sound stands twice here and twice in a row after a "yes".
    EXPECT_EQ(TakeEvents(),
              (Events{"dialog SaveDialog", question, kPlay, "dialog SaveDialog", kPlay}));
    ASSERT_EQ(dialogs_.Calls.size(), calls + 2);
    EXPECT_EQ(dialogs_.Calls[calls].CurrentName, "*.sav");
    EXPECT_EQ(dialogs_.Calls[calls + 1].CurrentName, SavePath("b")) << "the name as typed";
    EXPECT_EQ(dialogs_.Calls[calls + 1].StartFolder, Folder() + "saves");
    EXPECT_EQ(ReadBytes(SavePath("a.sav")), a);
    EXPECT_EQ(ReadBytes(SavePath("b.sav")), b);
    EXPECT_EQ(savesHeld(), 2);
    EXPECT_FALSE(std::filesystem::exists("1.lll"));
    EXPECT_EQ(Glav().fileNames.SaveDialog, "*.sav");
    EXPECT_EQ(Glav().SaveDialog.InitialDir, ".");

    // No, then another name: that one is written, b.sav stays as it was.
    dialogs_.Answer(SavePath("b.sav"));
    AnswerReplace(false);
    dialogs_.Answer(SavePath("c"));
    Key(Qt::Key_F4);
    EXPECT_EQ(TakeEvents(),
              (Events{"dialog SaveDialog", question, kPlay, "dialog SaveDialog", kPlay}));
    EXPECT_EQ(ReadBytes(SavePath("b.sav")), b);
    // The game was loaded from a.sav, so its next save begins with that file's whole text,
    // whatever name it is written under.
    EXPECT_EQ(Plain(SavePath("c.sav")).rfind(Plain(SavePath("a.sav")), 0), 0u);

    // Yes: b.sav is replaced by the game, which begins with the text of a.sav.
    dialogs_.Answer(SavePath("b"));
    AnswerReplace(true);
    Key(Qt::Key_F4);
    EXPECT_EQ(TakeEvents(), (Events{"dialog SaveDialog", question, kPlay, kPlay}));
    EXPECT_EQ(ReadBytes(SavePath("a.sav")), a);
    EXPECT_NE(ReadBytes(SavePath("b.sav")), b);
    // No move was made between writing c.sav and replacing b.sav, and the game still comes from
    // a.sav, so the two files must match byte for byte. This also shows that nothing of the old
    // b.sav remains.
    EXPECT_EQ(ReadBytes(SavePath("b.sav")), ReadBytes(SavePath("c.sav")));
    EXPECT_EQ(savesHeld(), 3);
    EXPECT_EQ(Glav().fileNames.SaveDialog, "*.sav");
}

TEST_F(CommandsTest, OnlyAFileThatIsThereAlreadyBringsTheQuestion) {
    OpenPuzzle("small.jkr");
    // Both "folder" and "folder.sav" are taken, but by folders. The save must fail with an error
    // and not offer to replace them.
    std::filesystem::create_directory(SavePath("folder.sav"));
    std::filesystem::create_directory(SavePath("folder"));
    watched_ = nullptr;
    TakeEvents();
    // A name that is free, one whose typed form is taken but not with its extension, and a folder
    // (which the writer refuses): none of them asks.
    WriteBytes(SavePath("plain"), "an old save without its extension");
    SaveAs("plain");
    EXPECT_EQ(ReadBytes(SavePath("plain")), "an old save without its extension");
    EXPECT_TRUE(std::filesystem::is_regular_file(SavePath("plain.sav")));
    SaveAs("folder");
    const Events events = TakeEvents();
    // Two saves give four events: dialog and sound for "plain", then dialog and error for
    // "folder". A question would make a fifth. The count is asserted first because the lines below
    // index into the list.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "dialog SaveDialog");
    EXPECT_EQ(events[1], kPlay);
    EXPECT_EQ(events[2], "dialog SaveDialog");
    EXPECT_EQ(events[3].rfind("error ", 0), 0u) << events[3];
    EXPECT_TRUE(std::filesystem::is_directory(SavePath("folder.sav")));
}

TEST_F(CommandsTest, SaveCancelledWritesNothing) {
    OpenPuzzle("small.jkr");
    // The cancel is tried by key and by button, since each way in must leave the saves folder
    // empty.
    Key(Qt::Key_F4);
    Click(Glav().ImageSave);
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.path() / "saves"));
    EXPECT_EQ(Glav().fileNames.SaveDialog, "*.sav");
    EXPECT_FALSE(std::filesystem::exists("1.lll"));
}

TEST_F(CommandsTest, CheckAnswersInTheResultWindowUntilOk) {
    OpenPuzzle(kDefaultPuzzleName);
    TakeEvents();
    TFormResultat& result = game_->FormResultat;
    // The order wrong, right, wrong matters: the third row shows that the label and the second
    // sound of a solved puzzle do not carry over into the next check.
    const struct {
        bool Solve;
        Events Expected;
    } cases[] = {
        {false, {kPlay + " pressed"}},
        {true, {kPlay + " pressed", kRight + " normal"}},
        {false, {kPlay + " pressed"}},
    };
    for (const auto& c : cases) {
        // Opening the puzzle again empties the grid, so the third row does not inherit the
        // solution filled in by the second.
        OpenPuzzle(kDefaultPuzzleName);  // afresh
        if (c.Solve) FillDefaultSolution();
        TakeEvents();
        Click(Glav().ImageCheck);
        // A solved puzzle gives two sounds, with the sprite restored between them; an unsolved one
        // gives only the button sound.
        EXPECT_EQ(TakeEvents(), c.Expected);
        EXPECT_TRUE(result.isVisible());
        EXPECT_FALSE(Glav().isEnabled());
        // Exactly one label may show, so each is checked against Solve from opposite sides.
        EXPECT_EQ(result.LabelYes->isVisible(), c.Solve);
        EXPECT_EQ(result.LabelNo->isVisible(), !c.Solve);

        Click(result.ImageOK);
        EXPECT_EQ(TakeEvents(),
                  Events{kPlay + " normal"});  // the sprite comes back before the sound
        EXPECT_FALSE(result.isVisible());
        EXPECT_TRUE(Glav().isEnabled());
        EXPECT_TRUE(result.LabelYes->isHidden());
        EXPECT_TRUE(result.LabelNo->isHidden());
    }
}

// Escape has opened the exit window. A click on a button, two command keys and a click on a cell
// are then tried on the disabled main window, and none may leave a sound, a dialog, a filled cell
// or a pressed sprite.
TEST_F(CommandsTest, WhileASmallWindowIsShownTheMainWindowTakesNoInput) {
    OpenPuzzle(kDefaultPuzzleName);
    Key(Qt::Key_Escape);
    TakeEvents();
    QTest::mousePress(Glav().ImageNew, Qt::LeftButton, {}, QPoint(75, 20));
    QTest::mouseRelease(Glav().ImageNew, Qt::LeftButton, {}, QPoint(75, 20));
    Key(Qt::Key_F9);
    Key(Qt::Key_F2);
    ClickCell(1, 1);
    EXPECT_EQ(TakeEvents(), Events{});
    EXPECT_EQ(Cell(1, 1), csEmpty);
    EXPECT_EQ(Sprite(Glav().ImageNew), "normal");
}

// Both windows are left through a button that only closes them, so besides the window state the
// test checks that the move at (2, 2) and the puzzle as the source survive.
TEST_F(CommandsTest, NoAndOkGoBackToTheGameAsItWas) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    const struct {
        int Key;
        QWidget* Window;
        ImageButton* Button;
    } cases[] = {
        {Qt::Key_Escape, &game_->FormExit, game_->FormExit.ImageNo},
        {Qt::Key_F12, &game_->FormAvtor, game_->FormAvtor.ImageOK},
    };
    for (const auto& c : cases) {
        Key(c.Key);
        EXPECT_TRUE(c.Window->isVisible());
        EXPECT_FALSE(Glav().isEnabled());
        TakeEvents();
        Click(c.Button);
        EXPECT_EQ(TakeEvents(), Events{kPlay + " pressed"});  // the sound before the sprite
        EXPECT_EQ(Sprite(c.Button), "normal");
        EXPECT_FALSE(c.Window->isVisible());
        EXPECT_TRUE(Glav().isEnabled());
        EXPECT_EQ(Cell(2, 2), csFilled);
        EXPECT_EQ(Glav().board.SourceKind, skPuzzle);
    }
}

TEST_F(CommandsTest, YesClosesTheHelpWindowsAndTheMainWindow) {
    // Opens the help first, so there is something to close when the player says yes.
    Key(Qt::Key_F1);
    Click(Glav().ImageExit);
    TakeEvents();
    Click(game_->FormExit.ImageYes);
    // The help windows are closed while the button still looks pressed; the sprite is restored
    // next, and the sound comes last.
    EXPECT_EQ(TakeEvents(), (Events{"help close all pressed", kPlay + " normal"}));
    EXPECT_FALSE(Glav().isVisible());
    EXPECT_EQ(Glav().windowState(), Qt::WindowNoState);
    EXPECT_FALSE(game_->FormExit.isVisible());
    EXPECT_FALSE(game_->FormAvtor.isVisible());
    EXPECT_FALSE(game_->FormResultat.isVisible());
}

TEST_F(CommandsTest, FailedLoadsAreReportedOnceAndEndTheCommand) {
    // The first line reads as a number and the second does not, so the load fails on 'abc', and
    // the error text quotes that very line.
    WriteScrambled(MapPath("bad.jkr"), "2\r\nabc\r\n");
    const struct {
        std::string Name;
        std::string Error;
    } cases[] = {
        {"missing.jkr", "error File not found."},
        {"bad.jkr", "error 'abc' is not a valid integer value."},
    };
    for (const auto& c : cases) {
        const GameSnapshot before = Snapshot();
        OpenPuzzle(c.Name);
        // The error ends the command before its closing sound, so a failed load leaves two entries
        // where a cancelled one leaves dialog and sound.
        EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", c.Error})) << c.Name;  // no sound
        EXPECT_FALSE(Glav().ImageList->isVisible());
        EXPECT_EQ(Sprite(Glav().ImageNew), "normal");
        ExpectUnchanged(before, c.Name);
    }
    // Play goes on: the next command runs.
    OpenPuzzle("small.jkr");
    EXPECT_EQ(Glav().board.GridWidth, 3);
}

TEST_F(CommandsTest, AFailedNewOrLoadLeavesTheOpenGameAsItWas) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    SaveAs("game.sav");
    WriteScrambled(MapPath("bad.jkr"), "2\r\n4\r\n1\r\n1\r\ngorizontal\r\n1\r\n77\r\n");
    // The save begins with a whole valid puzzle text and breaks off soon after it. A loader that
    // changed the board while reading would have altered the open game by the time it fails.
    WriteScrambled(SavePath("bad.sav"), std::string(kSmallPuzzleText) + "1\r\n2\r\n");
    const struct {
        const char* Opened;
        int Key;
        std::string Answer;
        std::string Error;  // empty: any error text
    } cases[] = {
        {"puzzle", Qt::Key_F2, MapPath("missing.jkr"), "File not found."},
        {"puzzle", Qt::Key_F2, MapPath("bad.jkr"), ""},
        {"puzzle", Qt::Key_F3, SavePath("missing.sav"), "File not found."},
        {"puzzle", Qt::Key_F3, SavePath("bad.sav"), ""},
        {"saved game", Qt::Key_F2, MapPath("missing.jkr"), "File not found."},
        {"saved game", Qt::Key_F3, SavePath("bad.sav"), ""},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.Opened) + " then " + c.Answer;
        if (std::string(c.Opened) == "puzzle") {
            OpenPuzzle("small.jkr");
        } else {
            OpenSavedGame("game.sav");
        }
        // A filled and a crossed cell that are in neither file, so the snapshot holds moves that
        // only the running game knows.
        ClickCell(1, 3);
        ClickCell(3, 1, Qt::RightButton);
        const GameSnapshot before = Snapshot();
        TakeEvents();
        dialogs_.Answer(c.Answer);
        Key(c.Key);
        const Events events = TakeEvents();
        // The size is asserted before events[1] is read, since a command that reported nothing
        // would leave a shorter list.
        ASSERT_EQ(events.size(), 2u) << what;  // the dialog and one error box, no sound
        EXPECT_EQ(events[1].rfind("error ", 0), 0u) << what << ": " << events[1];
        if (!c.Error.empty()) {
            EXPECT_EQ(events[1], "error " + c.Error) << what;
        }
        ExpectUnchanged(before, what);
        // The game goes on where it was.
        ClickCell(2, 1);
        EXPECT_EQ(Cell(2, 1), csFilled) << what;
        ClickCell(2, 1);
    }
}

// Loading a saved game goes through the default puzzle's file first. With that file removed, "File
// not found." refers to it and not to game.sav, which is still there, and the open game must stay
// untouched.
TEST_F(CommandsTest, LoadWithoutTheDefaultPuzzleReadsNoSavedGame) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    SaveAs("game.sav");
    std::filesystem::remove(MapPath(kDefaultPuzzleName));
    TakeEvents();
    const GameSnapshot before = Snapshot();
    OpenSavedGame("game.sav");
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialog", "error File not found."}));
    ExpectUnchanged(before, "no default puzzle");
    EXPECT_EQ(Cell(2, 2), csFilled);
}

TEST_F(CommandsTest, ASaveThatCannotBeWrittenIsReported) {
    OpenPuzzle("small.jkr");
    // Write permission on the folder is taken from the owner here and from the group and others in
    // the next call, because creating a file needs write access to its folder.
    std::filesystem::permissions(scratch_.path() / "saves", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    std::filesystem::permissions(
        scratch_.path() / "saves",
        std::filesystem::perms::group_write | std::filesystem::perms::others_write,
        std::filesystem::perm_options::remove);
    TakeEvents();
    {
        // A privileged user such as root passes over permission bits, so the save is run without
        // those rights. The scope ends right after it, and the checks below run outside it.
        Unprivileged nobody(scratch_.path());
        // If the rights could not be dropped, the save might succeed and the checks below would
        // mislead, so the test stops here.
        ASSERT_TRUE(nobody.Active());
        SaveAs("locked.sav");
    }
    EXPECT_EQ(TakeEvents(), (Events{"dialog SaveDialog", "error File access denied."}));
    // As with other failed saves, the name is kept and not reset to "*.sav".
    EXPECT_EQ(Glav().fileNames.SaveDialog, SavePath("locked.sav"));
    EXPECT_FALSE(std::filesystem::exists(SavePath("locked.sav")));
}

// Something that fails while it handles an event.
class Thrower : public QObject {
  public:
    // Throws for any event it receives. The text has no full stop, while the reported one reads
    // "Disk full.", so the report adds it.
    bool event(QEvent*) override { throw GameError("Disk full"); }
};

TEST_F(CommandsTest, AnErrorInsideADialogsOwnEventLoopIsReportedAndTheCommandGoesOn) {
    Thrower thrower;
    dialogs_.During = [&] {
        QEventLoop loop;
        // The event is queued, not handled on the spot, so the exception is thrown while
        // loop.exec() is running. Qt owns the posted event and deletes it; thrower must outlive
        // the loop, which it does as a local of the test.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    };
    Key(Qt::Key_F2);
    // The error stands between the dialog and the sound: it was reported inside the dialog's loop,
    // and the command then ran on to its usual end.
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", "error Disk full.", kPlay}));
}

TEST(MessageBoxReportTest, ShowsACriticalBoxTitledWithTheGameTitle) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QColor background, button;
    int aquaPixels = 0;
    // Show blocks until the box is closed, so the inspection is queued beforehand and runs in the
    // box's own event loop. It copies what it finds into the locals above, and the checks follow
    // once Show has returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        // The game's look: black, the caption aqua, the OK button violet.
        const QImage shot = box->grab().toImage();
        background = shot.pixelColor(1, 1);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        // Two pixels in from the left edge at half height is on the button's face, clear of its
        // centred text.
        const QPoint face = ok->mapTo(box, QPoint(2, ok->height() / 2));
        button = shot.pixelColor(face);
        // This is the object name Qt itself gives to the text label of a message box.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QRect caption(label->mapTo(box, QPoint(0, 0)), label->size());
        // Counts the caption's aqua pixels: little red, strong green, and blue equal to green.
        // Pure aqua (0, 255, 255) counts, white fails on red and black fails on green. Darker edge
        // pixels such as (0, 160, 160) still count.
        for (int y = caption.top(); y <= caption.bottom(); ++y) {
            for (int x = caption.left(); x <= caption.right(); ++x)
                aquaPixels += shot.pixelColor(x, y).red() < 60 &&
                              shot.pixelColor(x, y).green() > 150 &&
                              shot.pixelColor(x, y).green() == shot.pixelColor(x, y).blue();
        }
        // Closes the box; without this Show would not return and the test would hang.
        box->accept();
    });
    MessageBoxReport().Show("File not found.");
    EXPECT_EQ(title, QStringLiteral("Duredero vazizozare"));
    EXPECT_EQ(text, QStringLiteral("File not found."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(background, QColor(Qt::black));
    // The button may be drawn plain or lit, and either violet is accepted.
    EXPECT_TRUE(button == QColor(kButtonViolet) || button == QColor(kButtonVioletLit))
        << button.name().toStdString();
    EXPECT_GT(aquaPixels, 30) << "the text is aqua";
}

}  // namespace
}  // namespace nonogram::testing
