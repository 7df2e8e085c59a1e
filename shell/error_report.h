// The error report: every exception that escapes an event handler ends that handler and is shown
// in a critical message box titled with the game's title; play goes on with the next event.
#pragma once

#include <QApplication>

#include "shell/game_title.h"
#include "shell/services.h"

namespace nonogram {

// Shows the text in a critical message box with an OK button.
class MessageBoxReport : public ErrorReport {
  public:
    void Show(const std::string& text) override;
};

// The application object: hands what escapes an event handler to the error report.
class GameApplication : public QApplication {
    Q_OBJECT

  public:
    GameApplication(int& argc, char** argv);

    // Where the errors go; the report must outlive its use here. Null shows nothing.
    void SetErrorReport(ErrorReport* report) { report_ = report; }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ErrorReport* report_ = nullptr;
};

}  // namespace nonogram
