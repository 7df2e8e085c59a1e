// The real file dialogs, answered from inside their modal loop: filter, start folder, the current
// name shown pre-filled, a typed name confirmed as a full path, a cancel.
#include "shell/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

struct Seen {
    QStringList Filters;
    QString Folder;
    QString Typed;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
    bool ConfirmsOverwrite = true;
    QString DefaultSuffix;
};

// Types a name over the one shown, as a player would.
void TypeName(QFileDialog& dialog, const char* name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(name));
}

// Runs the dialog; `answer` gets it open with what it shows, and then closes it.
std::optional<std::string> RunAnswered(DialogKind kind, const std::string& filter,
                                       const std::string& folder, const std::string& name,
                                       Seen& seen,
                                       const std::function<void(QFileDialog&)>& answer) {
    // Waits for the dialog to be the modal window, then answers it.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll.stop();
        seen.Filters = dialog->nameFilters();
        seen.Folder = dialog->directory().absolutePath();
        seen.Typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        seen.Mode = dialog->acceptMode();
        seen.ConfirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.DefaultSuffix = dialog->defaultSuffix();
        answer(*dialog);
    });
    poll.start();
    return QtFileDialogs().Run(kind, filter, folder, name);
}

TEST(FileDialogTest, QtFiltersFromTheDialogsFilters) {
    const struct {
        std::string In;
        const char* Out;
    } cases[] = {
        {"Duredero vazizozare |*.jkr", "Duredero vazizozare  (*.jkr)"},
        {"Сохранение кроссворда|*.sav", "Сохранение кроссворда (*.sav)"},
        {"*.txt", "*.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(QtFilter(c.In), QString::fromUtf8(c.Out)) << c.In;
}

TEST(FileDialogTest, AConfirmedTypedNameComesBackAsAFullPathEvenIfTheFileDoesNotExist) {
    testing::ScratchDir scratch;
    std::filesystem::create_directory("maps");
    testing::WriteBytes("maps/old.jkr", "x");
    const std::string maps = (scratch.path() / "maps").string();
    Seen seen;
    const std::optional<std::string> chosen =
        RunAnswered(DialogKind::OpenPuzzle, "Duredero vazizozare |*.jkr", maps, maps + "/old.jkr",
                    seen, [](QFileDialog& dialog) {
                        TypeName(dialog, "new one.jkr");
                        QMetaObject::invokeMethod(&dialog, "accept");
                    });
    EXPECT_EQ(seen.Filters,
              QStringList{QStringLiteral("Duredero vazizozare (*.jkr)")});  // Qt folds the blanks
    EXPECT_EQ(seen.Folder.toStdString(), maps);
    EXPECT_EQ(seen.Typed, QStringLiteral("old.jkr"));
    EXPECT_EQ(seen.Mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(chosen, maps + "/new one.jkr");
}

TEST(FileDialogTest, TheSaveDialogKeepsATypedNameAsItIsAndACancelGivesNothing) {
    testing::ScratchDir scratch;
    const std::string folder = scratch.path().string();
    Seen seen;
    const std::optional<std::string> chosen =
        RunAnswered(DialogKind::SaveGame, "Сохранение кроссворда|*.sav", folder, "*.sav", seen,
                    [](QFileDialog& dialog) {
                        TypeName(dialog, "plain");
                        QMetaObject::invokeMethod(&dialog, "accept");
                    });
    EXPECT_EQ(seen.Mode, QFileDialog::AcceptSave);
    EXPECT_FALSE(seen.ConfirmsOverwrite);
    EXPECT_TRUE(seen.DefaultSuffix.isEmpty());
    EXPECT_EQ(seen.Typed, QStringLiteral("*.sav"));
    EXPECT_EQ(chosen, folder + "/plain");

    const std::optional<std::string> cancelled =
        RunAnswered(DialogKind::OpenSavedGame, "Сохранение кроссвордов|*.sav", folder, "", seen,
                    [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(cancelled.has_value());
}

}  // namespace
}  // namespace nonogram
