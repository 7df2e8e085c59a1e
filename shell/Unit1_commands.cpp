// The commands of the main window: the image buttons' releases and the keys.
#include <QKeyEvent>

#include "model/saved_game.h"
#include "rules/solution_check.h"
#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/UnitExit.h"
#include "shell/UnitResultat.h"

namespace nonogram {

// Translates Qt's key codes into the codes that FormKeyUp switches on. A new shortcut needs a case
// in both functions, since a key not listed here comes out as 0.
int VirtualKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            return vkEscape;
        case Qt::Key_F1:
            return vkF1;
        case Qt::Key_F2:
            return vkF2;
        case Qt::Key_F3:
            return vkF3;
        case Qt::Key_F4:
            return vkF4;
        case Qt::Key_F9:
            return vkF9;
        case Qt::Key_F12:
            return vkF12;
        default:
            return 0;
    }
}

void TFormGlav::SetOverlays(SecondaryWindows windows) { overlays_ = windows; }

void TFormGlav::PlaySound(const char* path) { services_.Sound->Play(path); }

// The main window stays disabled until the overlay enables it again, as FormAvtor does on OK. An
// overlay that closes without doing so leaves the game without mouse and key input.
void TFormGlav::ShowOverlay(QWidget* window) {
    window->show();
    window->activateWindow();
    setEnabled(false);
}

void TFormGlav::ImageNewMouseUp() {
    OpenDialogNew.InitialDir = ProgramFolder + "maps";
    OpenDialogNew.Execute(*services_.Dialogs);
    // Runs only once Execute has returned, so the button keeps its previous sprite while the
    // dialog is open.
    ImageNew->PaintSprite(false);
    if (!OpenDialogNew.FileName.empty()) {
        Button2Click();
        board.SourceKind = skPuzzle;
    }
    OpenDialogNew.InitialDir = ".";
    PlaySound(kButtonSound);
}

void TFormGlav::ImageOpenMouseUp() {
    OpenDialog.InitialDir = ProgramFolder + "saves";
    OpenDialog.Execute(*services_.Dialogs);
    ImageOpen->PaintSprite(false);
    // With an empty name nothing is loaded, and the board keeps its puzzle and its SourceKind.
    if (!OpenDialog.FileName.empty()) {
        OpenSavedGame(board, *display_, fileNames, ProgramFolder);
        board.SourceKind = skSavedGame;
    }
    OpenDialog.InitialDir = ".";
    PlaySound(kButtonSound);
}

void TFormGlav::ImageSaveMouseUp() {
    if (PuzzleOpen()) {
        SaveDialog.InitialDir = ProgramFolder + "saves";
        SaveDialog.Execute(*services_.Dialogs);
        // Unlike the two open dialogs, this one is tested against its pattern and not for
        // emptiness: a name that still equals the pattern skips the save.
        if (SaveDialog.FileName != kSaveDialogPattern) ButtonSaveClick();
        SaveDialog.InitialDir = ".";
    }
    ImageSave->PaintSprite(false);
    PlaySound(kButtonSound);
}

void TFormGlav::ImageCheckMouseUp() {
    PlaySound(kButtonSound);
    ImageCheck->PaintSprite(false);
    if (!PuzzleOpen()) return;
    const int mismatches = CheckSolution(board);
    ShowOverlay(overlays_.FormResultat);
    // One label is shown and the other is not hidden here, so both have to be hidden beforehand,
    // or the two verdicts would appear together.
    if (mismatches == 0) {
        overlays_.FormResultat->LabelYes->show();
        PlaySound(kRightSound);
    } else {
        overlays_.FormResultat->LabelNo->show();
    }
}

void TFormGlav::ExitCommand(bool fromKey) {
    PlaySound(kButtonSound);
    // Escape arrives with fromKey true and leaves the image button alone, because no mouse press
    // changed its sprite.
    if (!fromKey) ImageExit->PaintSprite(false);
    ShowOverlay(overlays_.FormExit);
}

void TFormGlav::ImageExitMouseUp() { ExitCommand(false); }

void TFormGlav::ImageAvtorMouseUp() {
    PlaySound(kButtonSound);
    ImageAvtor->PaintSprite(false);
    ShowOverlay(overlays_.FormAvtor);
}

void TFormGlav::ImageHelpMouseUp() {
    services_.Help->ShowDefaultTopic(ProgramFolder + kHelpFile);
    PlaySound(kButtonSound);
    ImageHelp->PaintSprite(false);
}

// The F1 counterpart of ImageHelpMouseUp, without the sprite, for the same reason as in
// ExitCommand. F2, F3, F4, F9 and F12 simply run the mouse handlers, repaint included.
void TFormGlav::HelpKey() {
    PlaySound(kButtonSound);
    services_.Help->ShowDefaultTopic(ProgramFolder + kHelpFile);
}

// Expects a code from VirtualKeyCode, not a raw Qt key; unknown codes do nothing.
void TFormGlav::FormKeyUp(int key) {
    switch (key) {
        case vkF1:
            HelpKey();
            break;
        case vkEscape:
            ExitCommand(true);
            break;
        case vkF2:
            ImageNewMouseUp();
            break;
        case vkF3:
            ImageOpenMouseUp();
            break;
        case vkF4:
            ImageSaveMouseUp();
            break;
        case vkF9:
            ImageCheckMouseUp();
            break;
        case vkF12:
            ImageAvtorMouseUp();
            break;
        default:
            break;
    }
}

}  // namespace nonogram
