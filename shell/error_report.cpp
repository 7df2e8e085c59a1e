#include "shell/error_report.h"

#include <QMessageBox>

#include "model/errors.h"
#include "shell/dialog_look.h"

namespace nonogram {

void MessageBoxReport::Show(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kGameTitle),
                    QString::fromStdString(text), QMessageBox::Ok);
    SetGameLook(box);
    RunDialog(box);
}

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromUtf8(kGameTitle));
}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (report_ != nullptr) report_->Show(ReportText(error.what()));
    } catch (...) {
        if (report_ != nullptr) report_->Show(ReportText("Unknown error"));
    }
    return true;
}

}  // namespace nonogram
