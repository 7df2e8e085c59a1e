// The error box with a long text: an error quoting 200 characters of a line is wrapped within the
// screen and shows the whole text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <string>

#include "shell/error_report.h"

namespace nonogram {
namespace {

// What the box showed: its place, its text label's place and text, and the height the label's
// text needs at the label's width.
struct ShownBox {
    QRect screen, box, label;
    QString text;
    int neededHeight = 0;
};

ShownBox Show(const std::string& message) {
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown.screen = box->screen()->geometry();
        shown.box = box->frameGeometry();
        shown.label = QRect(label->mapTo(box, QPoint(0, 0)), label->size());
        shown.text = label->text();
        shown.neededHeight =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        box->accept();
    });
    MessageBoxReport().Show(message);
    return shown;
}

TEST(ErrorBox, ALongQuoteIsWrappedWithinTheScreenAndShownWhole) {
    const std::string quote = "'" + std::string(200, '7') + "...' is not a valid integer value.";
    const std::string cyrillic = "'" + std::string(100, 'x') + std::string(50, ' ') +
                                 "жжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжж" +
                                 "...' is not a valid integer value.";
    for (const std::string& message : {quote, cyrillic, std::string("File not found.")}) {
        SCOPED_TRACE(message);
        const ShownBox shown = Show(message);
        ASSERT_EQ(shown.screen, QRect(0, 0, 1024, 768));
        EXPECT_LT(shown.box.width(), shown.screen.width());
        EXPECT_TRUE(shown.screen.contains(shown.box))
            << shown.box.x() << "," << shown.box.y() << " " << shown.box.width() << "x"
            << shown.box.height();
        EXPECT_TRUE(QRect(QPoint(0, 0), shown.box.size()).contains(shown.label));
        EXPECT_LE(shown.neededHeight, shown.label.height()) << "every line of the text is shown";
        // The text is the message, whole; breaks that take no room may stand between characters.
        QString text = shown.text;
        text.remove(QChar(0x200B));
        EXPECT_EQ(text.toStdString(), message);
    }
}

}  // namespace
}  // namespace nonogram
