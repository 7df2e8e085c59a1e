#include "shell/error_report.h"

#include <QMessageBox>

#include "model/errors.h"
#include "shell/dialog_look.h"

namespace nonogram {
namespace {

// The text with a break that takes no room (U+200B) after every character of a word longer than
// 30 characters: the box wraps its text at blanks only, and a quoted line of 200 characters would
// otherwise make it wider than the screen and cut the text off.
QString Wrappable(const QString& text) {
    constexpr qsizetype kLongestWord = 30;
    QString wrappable;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace()) ++end;
        const bool breakable = end - start > kLongestWord;
        for (qsizetype i = start; i < end; ++i) {
            wrappable += text[i];
            if (breakable && i + 1 < end && !text[i].isHighSurrogate()) wrappable += QChar(0x200B);
        }
        for (; end < text.size() && text[end].isSpace(); ++end) wrappable += text[end];
        start = end;
    }
    return wrappable;
}

}  // namespace

void MessageBoxReport::Show(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kGameTitle),
                    Wrappable(QString::fromStdString(text)), QMessageBox::Ok);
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
