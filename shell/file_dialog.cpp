/*
 * Runs the open and save dialogs and decides what their file list shows. Run builds a new dialog
 * for each call, has DressFileDialog install the FileListModel and the look, then sets filter,
 * folder and name, and turns the outcome into a path or nothing. The model sits between the
 * dialog's file system model and its view: data() rewrites cells for display, while lessThan()
 * orders rows by the underlying values. HasExtension and SaveFileName work on plain strings and
 * are not part of Run, which returns the path as chosen.
 */
#include "shell/file_dialog.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "model/game_files.h"
#include "shell/dialog_look.h"

namespace nonogram {
namespace {

// The columns of the file system model.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
// Wide enough for the names of the places list ("Компьютер").
constexpr int kPlacesWidth = 170;

}  // namespace

bool HasExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // Without a dot, with only a leading one (".sav") or with a trailing one ("игра.") there is no
    // extension. Past this line the word after the dot has at least one character, so the digit
    // test below cannot hold for an empty word.
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
    const std::string_view word = std::string_view(name).substr(dot + 1);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return std::none_of(word.begin(), word.end(), blank) &&
           !std::all_of(word.begin(), word.end(), digit);
}

std::string SaveFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path that ends in a slash has an empty name and is returned unchanged, which also keeps
    // name.back() below valid.
    if (name.empty() || HasExtension(name)) return path;
    const std::string_view extension = kSavedGameExtension;
    // "уровень 1.5" gets the whole extension, since "5" is a number, while "игра." already brings
    // the dot and gets only the letters.
    return path + std::string(name.back() == '.' ? extension.substr(1) : extension);
}

QString OpeningFolder(const std::string& startFolder, const std::string& currentName) {
    // A bare name must be caught here: QFileInfo would give "." as its folder, which exists, and
    // the start folder would never be used.
    if (currentName.find('/') != std::string::npos) {
        const QDir folder = QFileInfo(QString::fromStdString(currentName)).dir();
        if (folder.exists()) return folder.absolutePath();
    }
    return QString::fromStdString(startFolder);
}

QString QtFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    // Only the first bar separates the description from the patterns; a filter without one is
    // passed on as it is.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return text;
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QStringLiteral(")");
}

QString RussianFileSize(qint64 bytes) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (bytes < 1024) {
        // 1, 21, 31 ... байт; 2-4, 22-24 ... байта; the rest, and 11-14, байт.
        const qint64 tens = bytes % 100, ones = bytes % 10;
        // 112 gives tens 12 and ones 2, so it is not few; 122 gives tens 22 and is. 11 needs no
        // exclusion because its ones digit is 1.
        const bool few = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
        return russian.toString(bytes) + (few ? QStringLiteral(" байта") : QStringLiteral(" байт"));
    }
    static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    // 1536 bytes start as 1.5 and stay in the first unit. The second condition stops at the last
    // unit, so larger sizes just show a bigger number there.
    while (value >= 1024.0 && unit + 1 < std::size(kUnits)) {
        value /= 1024.0;
        ++unit;
    }
    return russian.toString(value, 'f', 1) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

bool NaturalLess(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(a, b);
    // Names the collator holds equal, such as two that differ only in case, are ordered by their
    // characters, so different names never tie and the order stays definite.
    return order != 0 ? order < 0 : a < b;
}

// What kind of entry a file is, in Russian: the toolkit names the types in the system's language.
QString TypeText(const QFileSystemModel& files, const QModelIndex& source) {
    if (files.isDir(source)) return QStringLiteral("Папка");
    const QString suffix = files.fileInfo(source).suffix();
    return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл ") + suffix;
}

// Null while no source model is set or when it is of another class; data() and lessThan() then
// fall back to the base class.
const QFileSystemModel* FileListModel::Files() const {
    return qobject_cast<const QFileSystemModel*>(sourceModel());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    const QFileSystemModel* files = Files();
    if (files == nullptr || role != Qt::DisplayRole)
        return QSortFilterProxyModel::data(index, role);
    // The view passes an index of this proxy, but the file system model understands only its own,
    // so it is mapped first.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
        case kSizeColumn:
            if (files->isDir(source)) return QString();
            return RussianFileSize(files->size(source));
        case kTypeColumn:
            return TypeText(*files, source);
        case kDateColumn:
            return QLocale(QLocale::Russian, QLocale::Russia)
                .toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QSortFilterProxyModel::data(index, role);
    }
}

// Both indexes already belong to the source model and, unlike the one in data(), must not be
// mapped.
bool FileListModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QFileSystemModel* files = Files();
    if (files == nullptr) return QSortFilterProxyModel::lessThan(left, right);
    const bool leftFolder = files->isDir(left), rightFolder = files->isDir(right);
    if (leftFolder != rightFolder) {
        // Folders first whichever way the list is sorted (a descending sort swaps the sides).
        return sortOrder() == Qt::AscendingOrder ? leftFolder : rightFolder;
    }
    const QString leftName = files->fileName(left), rightName = files->fileName(right);
    switch (left.column()) {
        case kSizeColumn:
            // Compares byte counts, not the displayed texts, whose units would put "2,0 КБ" before
            // "165 байт". Equal sizes leave the switch and are ordered by name, as are equal types
            // and dates.
            if (files->size(left) != files->size(right))
                return files->size(left) < files->size(right);
            break;
        case kTypeColumn:
            if (TypeText(*files, left) != TypeText(*files, right))
                return NaturalLess(TypeText(*files, left), TypeText(*files, right));
            break;
        case kDateColumn:
            if (files->lastModified(left) != files->lastModified(right))
                return files->lastModified(left) < files->lastModified(right);
            break;
        default:
            break;
    }
    return NaturalLess(leftName, rightName);
}

void DressFileDialog(QFileDialog& dialog) {
    // The proxy model and the child widgets looked up below exist only in Qt's own dialog, not in
    // a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the model's parent and deletes it.
    dialog.setProxyModel(new FileListModel(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    SetGameLook(dialog);
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->sortByColumn(0, Qt::AscendingOrder);
    }
    // Room for the places, the four columns and the buttons on the smallest screen the game has.
    QSize size(880, 520);
    // Width and height are limited separately: an available area of 800 by 480 gives 760 by 440,
    // leaving 590 for the file list beside the places.
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 40));
    dialog.resize(size);
    if (auto* places = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
        places->setSizes({kPlacesWidth, size.width() - kPlacesWidth});
}

std::optional<std::string> QtFileDialogs::Run(DialogKind kind, const std::string& filter,
                                              const std::string& startFolder,
                                              const std::string& currentName) {
    QFileDialog dialog(QApplication::activeWindow());
    DressFileDialog(dialog);
    dialog.setAcceptMode(kind == DialogKind::SaveGame ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QtFilter(filter));
    // The folder comes before the name, because selectFile gets only the bare file name and looks
    // for it in the dialog's current folder.
    dialog.setDirectory(OpeningFolder(startFolder, currentName));
    if (!currentName.empty())
        dialog.selectFile(QFileInfo(QString::fromStdString(currentName)).fileName());
    dialog.setModal(true);
    if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first().toStdString();
}

}  // namespace nonogram
