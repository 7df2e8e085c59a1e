// The program entry: the window toolkit, the main window, the three small windows hidden, then
// the event loop until the main window closes.
//
// For a first look until the commands are in place: `nonogram PUZZLE.jkr` opens that puzzle.
#include <iostream>

#include <QApplication>

#include "model/errors.h"
#include "shell/Unit1.h"
#include "shell/Unit2.h"
#include "shell/UnitExit.h"
#include "shell/UnitResultat.h"
#include "shell/error_report.h"
#include "shell/file_dialog.h"
#include "shell/help_viewer.h"
#include "shell/sound.h"

int main(int argc, char* argv[]) {
    nonogram::GameApplication application(argc, argv);
    nonogram::QtSoundPlayer sound;
    nonogram::ChmHelpViewer help;
    nonogram::QtFileDialogs dialogs;
    nonogram::MessageBoxReport report;
    application.SetErrorReport(&report);

    nonogram::TFormGlav formGlav({&sound, &help, &dialogs, &report});
    const nonogram::OverlayContext context{&formGlav, &formGlav.Image2->Surface(), &sound, &help,
                                           formGlav.ScreenSize()};
    nonogram::TFormAvtor formAvtor(context);
    nonogram::TFormExit formExit(context);
    nonogram::TFormResultat formResultat(context);
    formExit.SetSiblings(&formAvtor, &formResultat);

    formGlav.ShowMaximized();
    if (argc > 1) {
        formGlav.fileNames.OpenDialogNew = argv[1];
        try {
            formGlav.Button2Click();
            formGlav.board.SourceKind = nonogram::skPuzzle;
        } catch (const nonogram::GameError& error) {
            std::cerr << nonogram::ReportText(error.what()) << '\n';
        }
    }
    return application.exec();
}
