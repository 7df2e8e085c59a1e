// The program entry: the window toolkit with the error report, the four windows in their start-up
// order, then the event loop until the main window closes.
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "model/game_files.h"
#include "shell/command_line.h"
#include "shell/desktop.h"
#include "shell/error_report.h"
#include "shell/file_dialog.h"
#include "shell/game.h"
#include "shell/game_folder.h"
#include "shell/game_icon.h"
#include "shell/help_viewer.h"
#include "shell/sound.h"

int main(int argc, char* argv[]) {
    if (std::optional<std::string> answer = nonogram::CommandLineAnswer(argc, argv)) {
        std::puts(answer->c_str());
        return 0;
    }
    // In a Wayland session that offers XWayland, the game runs as an X11 client (desktop.h).
    nonogram::ChoosePreferredPlatform(argc, argv);
    nonogram::GameApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromUtf8(nonogram::kGameId));
    QApplication::setWindowIcon(nonogram::GameIcon());
    // Installed, the game works in the player's own folder; run from its build, beside itself.
    const std::string programFolder = nonogram::EnterGameFolder();
    // Qt's own texts (the file dialogs' buttons and the error box) in Russian, like the game's.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    nonogram::PulseSoundPlayer sound;
    sound.Preload({nonogram::kButtonSound, nonogram::kSoundClick, nonogram::kSoundCross,
                   nonogram::kSoundBack, nonogram::kRightSound});
    nonogram::ChmHelpViewer help;
    nonogram::QtFileDialogs dialogs;
    nonogram::MessageBoxReport report;
    application.SetErrorReport(&report);

    nonogram::Game game({&sound, &help, &dialogs, &report}, std::nullopt, programFolder);
    game.FormGlav.ShowFullScreen();
    const int result = application.exec();
    application.SetErrorReport(nullptr);
    help.CloseAll();
    return result;
}
