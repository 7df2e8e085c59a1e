// The commands of the main window: the image buttons' releases and the keys.
#include <QKeyEvent>
#include <filesystem>
#include <memory>
#include <system_error>

#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "rules/solution_check.h"
#include "shell/about_window.h"
#include "shell/exit_window.h"
#include "shell/main_window.h"
#include "shell/replace_window.h"
#include "shell/result_window.h"

namespace nonogram {

int VirtualKeyCode(int qtKey) {
    // The function keys are numbered in the same order in both.
    if (qtKey == Qt::Key_Escape) return kKeyEscape;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kKeyF1 + (qtKey - Qt::Key_F1);
    return 0;
}

void TFormGlav::SetOverlays(SecondaryWindows windows) { overlays_ = windows; }

void TFormGlav::PlaySound(const char* path) { services_.Sound->Play(path); }

void TFormGlav::TryLoad(const std::function<void(Board&, BoardView&)>& load) {
    const auto scratch = std::make_unique<Board>();
    BoardView nothing;
    load(*scratch, nothing);
}

void TFormGlav::ShowOverlay(QWidget* window) {
    // Kept above the main window by a window manager; raised by hand for when there is none, and
    // above the help window, which a second showing would otherwise leave on top.
    if (window->windowHandle() == nullptr) window->winId();
    window->windowHandle()->setTransientParent(windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
    setEnabled(false);
}

// What sets the New and the Load command apart: the dialog and the folder it starts in, the
// button, how a chosen file is tried over a scratch Board, the operation that then loads it from
// the dialog's name, and the kind of file the game comes from afterwards.
struct TFormGlav::OpenCommand {
    FileDialog& Dialog;
    const char* Folder;
    ImageButton* Button;
    std::function<void(const std::string& file, Board& scratch, BoardView& view)> Try;
    void (TFormGlav::*Open)();
    TSourceKind Source;
};

void TFormGlav::RunOpenCommand(const OpenCommand& command) {
    command.Dialog.InitialDir = ProgramFolder + command.Folder;
    const std::optional<std::string> chosen = command.Dialog.Ask(*services_.Dialogs);
    command.Button->PaintSprite(false);
    if (chosen && !chosen->empty()) {
        TryLoad([&](Board& scratch, BoardView& view) { command.Try(*chosen, scratch, view); });
        command.Dialog.FileName = *chosen;
        (this->*command.Open)();
        board.SourceKind = command.Source;
    }
    command.Dialog.InitialDir = ".";
    PlaySound(kButtonSound);
}

void TFormGlav::ImageNewMouseUp() {
    RunOpenCommand(
        {OpenDialogNew, kPuzzleFolder, ImageNew, &LoadPuzzle, &TFormGlav::Button2Click, skPuzzle});
}

void TFormGlav::ImageOpenMouseUp() {
    const auto trySavedGame = [this](const std::string& file, Board& scratch, BoardView& view) {
        nonogram::OpenSavedGame(file, ProgramFolder, scratch, view);
    };
    RunOpenCommand({OpenDialog, kSavedGameFolder, ImageOpen, trySavedGame,
                    &TFormGlav::OpenSavedGame, skSavedGame});
}

std::optional<std::string> TFormGlav::AskSaveTarget() {
    std::string shown = SaveDialog.FileName;
    for (;;) {
        const std::optional<std::string> chosen = SaveDialog.Ask(*services_.Dialogs, shown);
        if (!chosen) return std::nullopt;
        const std::string target = SaveFileName(*chosen);
        // Only a file is replaced: a folder or anything else of the name fails in the writer.
        std::error_code error;
        const bool taken = std::filesystem::is_regular_file(target, error);
        if (!taken || overlays_.FormZamena == nullptr || overlays_.FormZamena->Ask(target)) {
            return target;
        }
        // No: back to the dialog, the name as the player typed it.
        shown = *chosen;
    }
}

void TFormGlav::ImageSaveMouseUp() {
    if (PuzzleOpen()) {
        SaveDialog.InitialDir = ProgramFolder + kSavedGameFolder;
        if (const std::optional<std::string> target = AskSaveTarget()) {
            SaveDialog.FileName = *target;
            if (SaveDialog.FileName != kSaveDialogPattern) ButtonSaveClick();
        }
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
    if (mismatches == 0) {
        overlays_.FormResultat->LabelYes->show();
        PlaySound(kRightSound);
    } else {
        overlays_.FormResultat->LabelNo->show();
    }
}

void TFormGlav::ExitCommand(bool fromKey) {
    PlaySound(kButtonSound);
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

void TFormGlav::HelpKey() {
    PlaySound(kButtonSound);
    services_.Help->ShowDefaultTopic(ProgramFolder + kHelpFile);
}

void TFormGlav::FormKeyUp(int key) {
    switch (key) {
        case kKeyF1:
            HelpKey();
            break;
        case kKeyEscape:
            ExitCommand(true);
            break;
        case kKeyF2:
            ImageNewMouseUp();
            break;
        case kKeyF3:
            ImageOpenMouseUp();
            break;
        case kKeyF4:
            ImageSaveMouseUp();
            break;
        case kKeyF9:
            ImageCheckMouseUp();
            break;
        case kKeyF12:
            ImageAvtorMouseUp();
            break;
        default:
            break;
    }
}

}  // namespace nonogram
