// The real file dialogs, answered from inside their modal loop: filter, start folder, the current
// name shown pre-filled, a typed name confirmed as a full path, a cancel.
#include "shell/file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "display/game_look.h"
#include "shell/dialog_look.h"
#include "tests/gui/dialog_script.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace nonogram {
namespace {

// What the open dialog showed, copied out before the answer closes it, so that a test can check it
// after the run. The defaults of Mode and ConfirmsOverwrite are the opposite of what the save test
// expects, so that test cannot pass on fields that were left unfilled.
struct Seen {
    QStringList Filters;
    QString Folder;
    QString Typed;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
    bool ConfirmsOverwrite = true;
    QString DefaultSuffix;
};

using testing::TypeName;

// Runs the dialog; `answer` gets it open with what it shows, and then closes it.
std::optional<std::string> RunAnswered(DialogKind kind, const std::string& filter,
                                       const std::string& folder, const std::string& name,
                                       Seen& seen,
                                       const std::function<void(QFileDialog&)>& answer) {
    // Waits for the dialog to be the modal window, then answers it.
    QTimer poll;
    // The run blocks in the dialog's own event loop, so the only way in is a timer that fires
    // inside that loop. A tick that finds no modal QFileDialog does nothing, and the next one
    // looks again 5 ms later.
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        // Stopped before the answer runs, so that the dialog is answered once, even if the answer
        // runs the event loop itself, as the waits in the look test below do.
        poll.stop();
        seen.Filters = dialog->nameFilters();
        seen.Folder = dialog->directory().absolutePath();
        // fileNameEdit is the object name of the line edit in Qt's own widget dialog, so this
        // needs the dialog not to be the platform's native one. It is read before the answer
        // types, and so gives the pre-filled name.
        seen.Typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        seen.Mode = dialog->acceptMode();
        // The Qt option is a negative one, hence the inversion: true means that Qt itself would
        // ask before overwriting.
        seen.ConfirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        seen.DefaultSuffix = dialog->defaultSuffix();
        // The answer has to end in accept or reject, because Run returns only when the modal loop
        // ends.
        answer(*dialog);
    });
    // Has to come before Run, which does not return until the dialog is closed. The lambda holds
    // poll, seen and answer by reference, and all three outlive that call.
    poll.start();
    return QtFileDialogs().Run(kind, filter, folder, name);
}

// The part after the bar goes into brackets behind a space of its own. A description that already
// ends in a blank therefore gets two blanks, as in the first case, and a filter without a bar
// stays as it is.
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
    // Made by a relative name but looked up below scratch.path() two lines on, so the test relies
    // on the scratch folder being the current directory.
    std::filesystem::create_directory("maps");
    testing::WriteBytes("maps/old.jkr", "x");
    const std::string maps = (scratch.path() / "maps").string();
    Seen seen;
    const std::optional<std::string> chosen =
        RunAnswered(DialogKind::OpenPuzzle, "Duredero vazizozare |*.jkr", maps, maps + "/old.jkr",
                    seen, [](QFileDialog& dialog) {
                        TypeName(dialog, "new one.jkr");
                        // accept is protected in QFileDialog, so it is invoked by name through the
                        // meta-object. reject, which the cancelling answers use, is public and is
                        // called directly.
                        QMetaObject::invokeMethod(&dialog, "accept");
                    });
    EXPECT_EQ(seen.Filters,
              QStringList{QStringLiteral("Duredero vazizozare (*.jkr)")});  // Qt folds the blanks
    EXPECT_EQ(seen.Folder.toStdString(), maps);
    EXPECT_EQ(seen.Typed, QStringLiteral("old.jkr"));
    EXPECT_EQ(seen.Mode, QFileDialog::AcceptOpen);
    // Only old.jkr exists. A dialog limited to existing files would refuse the typed name and stay
    // open. Comparing the optional with a string also fails if nothing was chosen.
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
    // No overwrite question and no default suffix: the dialog hands back just what was typed. That
    // is why "plain" returns below without .sav; adding the extension is checked separately, on
    // SaveFileName.
    EXPECT_FALSE(seen.ConfirmsOverwrite);
    EXPECT_TRUE(seen.DefaultSuffix.isEmpty());
    EXPECT_EQ(seen.Typed, QStringLiteral("*.sav"));
    EXPECT_EQ(chosen, folder + "/plain");

    const std::optional<std::string> cancelled =
        RunAnswered(DialogKind::OpenSavedGame, "Сохранение кроссвордов|*.sav", folder, "", seen,
                    [](QFileDialog& dialog) { dialog.reject(); });
    // A cancel is an empty optional, not an empty string.
    EXPECT_FALSE(cancelled.has_value());
}

// What counts is the text after the last dot of the file name, not of the path. Any extension
// found there is kept, whatever its case or alphabet, so notes.txt does not become notes.txt.sav.
// The 5 in "уровень 1.5" is not taken for an extension, and a name that ends in a dot gets "sav"
// without a second dot.
TEST(FileDialogTest, ASaveTypedWithoutAnExtensionGetsSav) {
    const struct {
        const char* Typed;
        const char* Saved;
    } cases[] = {
        {"/g/saves/первая", "/g/saves/первая.sav"},
        {"/g/saves/первая.sav", "/g/saves/первая.sav"},
        {"/g/saves/ПЕРВАЯ.SAV", "/g/saves/ПЕРВАЯ.SAV"},
        {"/g/saves/notes.txt", "/g/saves/notes.txt"},
        {"/g/saves/archive.tar.gz", "/g/saves/archive.tar.gz"},
        {"/g/saves/игра.сохр", "/g/saves/игра.сохр"},  // a Russian extension is one too
        {"/g/saves/уровень 1.5", "/g/saves/уровень 1.5.sav"},
        {"/g/saves/a.b c", "/g/saves/a.b c.sav"},  // a blank after the dot: no extension
        {"/g/saves/игра.", "/g/saves/игра.sav"},
        {"/g/saves/.hidden", "/g/saves/.hidden.sav"},  // the leading dot of a hidden file
        {"/g/v1.2/game", "/g/v1.2/game.sav"},          // the folder's dot does not count
        {"game", "game.sav"},
        {"*.sav", "*.sav"},
        {"/g/saves/", "/g/saves/"},  // no name at all is left as it is
    };
    for (const auto& c : cases) EXPECT_EQ(SaveFileName(c.Typed), c.Saved) << c.Typed;
}

// The folder of the current name wins if it exists. If it is missing, as maps/gone is, or if the
// name has no folder part, as with "*.sav" or an empty name, the dialog falls back to the folder
// it was given.
TEST(FileDialogTest, ADialogOpensInTheFolderOfItsCurrentName) {
    testing::ScratchDir scratch;
    const std::filesystem::path grade = scratch.path() / "maps" / "1 лёгкие";
    std::filesystem::create_directories(grade);
    const std::string maps = (scratch.path() / "maps").string();
    const QString gradeFolder = QString::fromStdString(grade.string());
    const struct {
        std::string Current;
        QString Folder;
    } cases[] = {
        {grade.string() + "/(5 X 5) - 2.jkr", gradeFolder},
        {grade.string() + "/gone.jkr", gradeFolder},  // the file need not be there, its folder is
        {maps + "/gone/(5 X 5) - 2.jkr", QString::fromStdString(maps)},
        {"", QString::fromStdString(maps)},
        {"*.sav", QString::fromStdString(maps)},
        {"first.jkr", QString::fromStdString(maps)},
    };
    for (const auto& c : cases) EXPECT_EQ(OpeningFolder(maps, c.Current), c.Folder) << c.Current;

    // The real dialog: the grade folder with the puzzle's name, which is confirmed as it stands.
    testing::WriteBytes(grade / "(5 X 5) - 2.jkr", "x");
    Seen seen;
    // Run is given maps as the folder but a name inside the grade folder, so the checks below show
    // which of the two the dialog follows.
    const std::optional<std::string> chosen =
        RunAnswered(DialogKind::OpenPuzzle, "Duredero vazizozare |*.jkr", maps,
                    grade.string() + "/(5 X 5) - 2.jkr", seen,
                    [](QFileDialog& dialog) { QMetaObject::invokeMethod(&dialog, "accept"); });
    EXPECT_EQ(seen.Folder, gradeFolder);
    EXPECT_EQ(seen.Typed, QStringLiteral("(5 X 5) - 2.jkr"));
    EXPECT_EQ(chosen, grade.string() + "/(5 X 5) - 2.jkr");
}

// The word follows the Russian plural: 2 to 4 and numbers ending in them take "байта", but 11 to
// 14 keep "байт", and so does 111. From 1024 on, the unit steps by 1024 with one decimal: 588000 /
// 1024 = 574.2. ТБ is the largest unit, so 5 << 50 bytes stay 5 × 1024 = 5120 of them.
TEST(FileDialogTest, SizesInRussian) {
    const struct {
        qint64 Bytes;
        const char* Text;
    } cases[] = {
        {0, "0 байт"},         {1, "1 байт"},
        {2, "2 байта"},        {4, "4 байта"},
        {5, "5 байт"},         {11, "11 байт"},
        {12, "12 байт"},       {14, "14 байт"},
        {21, "21 байт"},       {22, "22 байта"},
        {111, "111 байт"},     {165, "165 байт"},
        {1023, "1 023 байта"}, {1024, "1,0 КБ"},
        {1536, "1,5 КБ"},      {588000, "574,2 КБ"},
        {45000000, "42,9 МБ"}, {3LL << 30, "3,0 ГБ"},
        {5LL << 40, "5,0 ТБ"}, {5LL << 50, "5 120,0 ТБ"},
    };
    // Both sides have their no-break spaces turned into plain ones, so the table above can be
    // typed with either.
    for (const auto& c : cases) {
        // The thousands separator is a no-break space.
        EXPECT_EQ(RussianFileSize(c.Bytes).replace(QChar(0xA0), QLatin1Char(' ')),
                  QString::fromUtf8(c.Text).replace(QChar(0xA0), QLatin1Char(' ')))
            << c.Bytes;
    }
}

TEST(FileDialogTest, NamesInNaturalOrder) {
    // Names in brackets first, then names that start with a number, by the number (the shipped
    // puzzles in play order, whatever their size), then Russian names before Latin ones, as
    // Russian sorts them; a blank before a full stop.
    const char* const ordered[] = {
        "(5 X 5) - 2.jkr",
        "(5 X 5) - 10.jkr",
        "(10 X 10) - 4.jkr",
        "(15 X 20) - 1.jkr",
        "(15 X 20) - 2.jkr",
        "(15 X 20) - 10.jkr",
        "002 (20 X 20).jkr",
        "003 (5 X 5).jkr",
        "010 (15 X 15).jkr",
        "099 (50 X 49).jkr",
        "100 (5 X 5).jkr",
        "1000 (5 X 5).jkr",
        "игра 2.sav",
        "Игра.sav",
        "a.sav",
        "B.sav",
        "b2.sav",
        "b10.sav",
    };
    // Every pair is compared in both directions, 18 × 18 = 324 calls. With i equal to j the result
    // must be false, since a sort needs a strict order. Runs of digits compare as numbers: "- 2"
    // comes before "- 10", though the character 1 sorts before 2.
    for (std::size_t i = 0; i < std::size(ordered); ++i) {
        for (std::size_t j = 0; j < std::size(ordered); ++j) {
            EXPECT_EQ(NaturalLess(QString::fromUtf8(ordered[i]), QString::fromUtf8(ordered[j])),
                      i < j)
                << ordered[i] << " / " << ordered[j];
        }
    }
}

int CountPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& match) {
    int count = 0;
    // Clipped to the image, because pixelColor is only valid inside it. An area wholly outside
    // becomes empty and counts 0.
    area &= image.rect();
    // QRect's bottom and right are the last row and column inside it (top + height - 1), hence <=
    // in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += match(image.pixelColor(x, y));
    }
    return count;
}

// Everything is collected while the dialog is open, into locals that the lambda holds by
// reference, and most of it is checked after the dialog has closed.
TEST(FileDialogTest, TheDialogLooksLikeTheGameAndListsItsFolderReadably) {
    testing::ScratchDir scratch;
    const std::filesystem::path maps = scratch.path() / "maps";
    std::filesystem::create_directories(maps / "old");
    // Written in neither the expected nor the alphabetical order, so the list can only match if
    // the dialog sorts it.
    const char* const files[] = {"(15 X 20) - 10.jkr", "(10 X 10) - 4.jkr", "(15 X 20) - 1.jkr",
                                 "(5 X 5) - 2.jkr", "(15 X 20) - 2.jkr"};
    for (const char* name : files) testing::WriteBytes(maps / name, std::string(165, 'x'));
    testing::WriteBytes(maps / "notes.txt", "not listed");
    // The folder comes first, then the puzzles in natural order; notes.txt is left out by the
    // *.jkr filter.
    const QStringList expected = {
        QStringLiteral("old"),
        QStringLiteral("(5 X 5) - 2.jkr"),
        QStringLiteral("(10 X 10) - 4.jkr"),
        QStringLiteral("(15 X 20) - 1.jkr"),
        QStringLiteral("(15 X 20) - 2.jkr"),
        QStringLiteral("(15 X 20) - 10.jkr"),
    };
    Seen seen;
    QStringList names, sizes, types, dates;
    QImage shot;
    bool fits = true;
    std::string unfit;
    QRect accept, label, list;
    RunAnswered(
        DialogKind::OpenPuzzle, "Duredero vazizozare |*.jkr", maps.string(), "", seen,
        [&](QFileDialog& dialog) {
            auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            QAbstractItemModel* model = view->model();
            // Counted below the view's root index, which is the folder on show; the model's own
            // top level is the file system's root.
            const auto rows = [&] { return model->rowCount(view->rootIndex()); };
            // Qt reads the folder in the background, so the rows appear only while events are
            // processed. The wait ends as soon as all six are there, or after 5 seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return rows() == expected.size(); }, 5000))
                << "rows: " << rows();
            QTest::qWait(50);  // the sizes and dates come in after the names
            for (int row = 0; row < rows(); ++row) {
                const auto text = [&](int column) {
                    return model->index(row, column, view->rootIndex()).data().toString();
                };
                names << text(0);
                sizes << text(1);
                types << text(2);
                dates << text(3);
                for (int column = 0; column < 4; ++column) {
                    // The least width that shows the text uncut; the name column also has to hold
                    // its icon. Texts that do not fit are gathered in unfit for the failure
                    // message.
                    const int needed = view->fontMetrics().horizontalAdvance(text(column)) +
                                       (column == 0 ? view->iconSize().width() : 0);
                    if (view->columnWidth(column) < needed) {
                        fits = false;
                        unfit += text(column).toStdString() + " ";
                    }
                }
            }
            // Columns wider than the viewport would need sideways scrolling, even if each one fits
            // its own text.
            if (view->header()->length() > view->viewport()->width()) {
                fits = false;
                unfit += "(the columns are wider than the list)";
            }
            auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
            // The button measured here is Cancel, in spite of the variable's name. All three
            // rectangles are mapped to the dialog's coordinates, which are those of the screenshot
            // at a device pixel ratio of 1.
            accept = QRect(cancel->mapTo(&dialog, QPoint(0, 0)), cancel->size());
            QWidget* caption = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
            label = QRect(caption->mapTo(&dialog, QPoint(0, 0)), caption->size());
            list = QRect(view->viewport()->mapTo(&dialog, QPoint(0, 0)), view->viewport()->size());
            // Taken before reject, while the dialog is still laid out and filled.
            shot = dialog.grab().toImage();
            dialog.reject();
        });
    EXPECT_EQ(names, expected);
    // Row 0 is the folder "old", which has no size, so the five files start at row 1.
    EXPECT_EQ(sizes.mid(1), QStringList(5, QStringLiteral("165 байт")));
    EXPECT_EQ(sizes.value(0), QString());
    EXPECT_EQ(types.value(0), QStringLiteral("Папка"));
    EXPECT_EQ(types.mid(1), QStringList(5, QStringLiteral("Файл jkr")));
    const QString today =
        QLocale(QLocale::Russian, QLocale::Russia)
            .toString(QFileInfo(QString::fromStdString((maps / files[0]).string())).lastModified(),
                      QLocale::ShortFormat);
    // Pins the form that the locale itself gives, a four-digit year and a time without seconds, so
    // a change in Qt's locale data shows up here and not as a puzzling difference in the list.
    EXPECT_TRUE(today.contains(
        QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))))
        << today.toStdString();
    EXPECT_EQ(dates.value(1), today);
    EXPECT_TRUE(fits) << "cut: " << unfit;

    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::black)) << "the dialog's background";
    // Two pixels in from the left edge at half height, to land on the button's face and not on its
    // centred caption.
    EXPECT_EQ(shot.pixelColor(accept.left() + 2, accept.center().y()), QColor(kButtonViolet))
        << "the face of a button";
    // Aqua and white must match exactly, so the blended pixels at the edges of smoothed letters do
    // not count; the minimums below are low for that reason.
    const auto aqua = [](QColor c) { return c == QColor(colours::kAqua); };
    const auto white = [](QColor c) { return c == QColor(Qt::white); };
    const auto light = [](QColor c) { return c.lightness() > 60; };
    EXPECT_GT(CountPixels(shot, label, aqua), 10) << "the captions are aqua";
    EXPECT_GT(CountPixels(shot, list, white), 100) << "the names are white";
    // Nothing light in the list but the names, their icons and the violet of a selection.
    const int lit = CountPixels(shot, list, light);
    // At most a fifth of the area may be light: in a list of 400 by 200 pixels, fewer than 16000
    // of 80000.
    EXPECT_LT(lit, list.width() * list.height() / 5) << "the list is black";
}

// The same round trip with OpenSavedGame and names that begin with a bracketed number: the current
// name is shown unchanged, and a typed name with no file behind it still comes back as a full
// path.
TEST(FileDialogTest, TheDialogStillKeepsTheCurrentNameAndAcceptsMissingFiles) {
    testing::ScratchDir scratch;
    std::filesystem::create_directory("saves");
    testing::WriteBytes("saves/(2) game.sav", "x");
    const std::string saves = (scratch.path() / "saves").string();
    Seen seen;
    const std::optional<std::string> chosen =
        RunAnswered(DialogKind::OpenSavedGame, "Сохранение кроссвордов|*.sav", saves,
                    saves + "/(2) game.sav", seen, [](QFileDialog& dialog) {
                        TypeName(dialog, "(10) gone.sav");
                        QMetaObject::invokeMethod(&dialog, "accept");
                    });
    EXPECT_EQ(seen.Filters, QStringList{QString::fromUtf8("Сохранение кроссвордов (*.sav)")});
    EXPECT_EQ(seen.Typed, QStringLiteral("(2) game.sav"));
    EXPECT_EQ(chosen, saves + "/(10) gone.sav");
}

}  // namespace
}  // namespace nonogram
