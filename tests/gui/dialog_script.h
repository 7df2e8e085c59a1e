// Real file dialogs answered from inside their modal loops, as a player would: a name typed over
// the one shown, the list read, a button pressed.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace nonogram::testing {

// Types `name` (UTF-8) over the name the dialog shows, a key event a character.
inline void TypeName(QFileDialog& dialog, const char* name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : QString::fromUtf8(name)) {
        // QTest names keys for ASCII only; other characters come as text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, static_cast<char>(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
        }
    }
}

// The name the dialog shows.
inline QString ShownName(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

// Runs one scripted step on each file dialog that opens, in order, from inside its modal loop;
// a step ends by accepting or rejecting the dialog. A dialog that opens with no step left is
// rejected.
class DialogScript {
  public:
    using Step = std::function<void(QFileDialog&)>;

    DialogScript() {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
    }

    void Then(Step step) { steps_.push_back(std::move(step)); }
    bool Done() const { return steps_.empty(); }
    int Unscripted() const { return unscripted_; }

  private:
    void Poll() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->property(kTaken).toBool()) return;
        dialog->setProperty(kTaken, true);
        if (steps_.empty()) {
            ++unscripted_;
            dialog->reject();
            return;
        }
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        step(*dialog);
    }

    static constexpr const char* kTaken = "scripted";
    QTimer poll_;
    std::deque<Step> steps_;
    int unscripted_ = 0;
};

// A step that types `name` and confirms it.
inline DialogScript::Step Confirm(const char* name) {
    return [name](QFileDialog& dialog) {
        TypeName(dialog, name);
        QMetaObject::invokeMethod(&dialog, "accept");
    };
}

}  // namespace nonogram::testing
