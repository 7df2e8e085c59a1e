// The program entry: the window toolkit with the error report, the four windows in their start-up
// order, then the event loop until the main window closes.
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "rules/marking.h"
#include "shell/error_report.h"
#include "shell/file_dialog.h"
#include "shell/game.h"
#include "shell/help_viewer.h"
#include "shell/overlay_window.h"
#include "shell/sound.h"

int main(int argc, char* argv[]) {
    nonogram::GameApplication application(argc, argv);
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

    nonogram::Game game({&sound, &help, &dialogs, &report});
    game.FormGlav.ShowMaximized();
    const int result = application.exec();
    application.SetErrorReport(nullptr);
    help.CloseAll();
    return result;
}
