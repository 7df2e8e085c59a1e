/*
 * Creates the game's windows and connects them; the main window has to be constructed first,
 * because Overlay() reads its services and screen size for the context handed to the others.
 */
#include "shell/game.h"

#include <QCoreApplication>
#include <QDir>

#include "shell/dialog_look.h"

namespace nonogram {

std::string ProgramFolder() {
    return QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString() + "/";
}

Game::Game(GlavServices services, std::optional<QSize> screenSize,
           std::optional<std::string> programFolder)
    : FormGlav(services, screenSize),
      FormAvtor(Overlay()),
      FormExit(Overlay()),
      FormResultat(Overlay()),
      FormZamena(Overlay()) {
    FormGlav.ProgramFolder = programFolder.value_or(ProgramFolder());
    FormExit.SetSiblings(&FormAvtor, &FormResultat);
    FormGlav.SetOverlays({&FormAvtor, &FormExit, &FormResultat, &FormZamena});
    // The file dialogs and the error box are shown over the main window.
    SetDialogHost(&FormGlav);
}

// This body runs before the member windows are destroyed, so the dialog host is cleared while the
// main window it points to still exists.
Game::~Game() { SetDialogHost(nullptr); }

OverlayContext Game::Overlay() {
    const GlavServices& services = FormGlav.Services();
    return OverlayContext{.MainWindow = &FormGlav,
                          .Sound = services.Sound,
                          .Help = services.Help,
                          .Screen = FormGlav.ScreenSize()};
}

}  // namespace nonogram
