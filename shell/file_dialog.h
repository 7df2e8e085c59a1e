// The file dialogs of the main window: modal Qt file dialogs with a filter, a start folder and the
// current file name shown pre-filled.
#pragma once

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <optional>
#include <string>

#include "shell/services.h"

namespace nonogram {

// One file dialog of the main window, kept for the whole run: its filter, its start folder and its
// current file name (a field of the window's DialogFileNames, from which it hands the files on).
class FileDialog {
  public:
    FileDialog(DialogKind kind, std::string filter, std::string& fileName)
        : Kind(kind), Filter(std::move(filter)), FileName(fileName) {}

    const DialogKind Kind;
    const std::string Filter;
    std::string InitialDir = ".";
    std::string& FileName;

    // Runs the dialog modally, showing the current file name, and returns the file the player
    // confirmed, or nothing for a cancel. The file name is left alone: the command takes the
    // chosen name over once the file has been read.
    std::optional<std::string> Ask(FileDialogs& dialogs) const { return Ask(dialogs, FileName); }
    // The same, showing `shown` instead of the current file name.
    std::optional<std::string> Ask(FileDialogs& dialogs, const std::string& shown) const {
        return dialogs.Run(Kind, Filter, InitialDir, shown);
    }
};

// Whether a file name (no folder) ends in an extension: a dot that is not the name's first
// character, followed by a word without blanks that is not a number, as in "первая.sav" or
// "notes.txt" but not "уровень 1.5" or "игра.".
bool HasExtension(const std::string& name);

// The file a save typed as `path` goes to: the path as typed when its name has an extension,
// otherwise with kSavedGameExtension added (without its dot after a name that ends in a dot), so
// that the load dialog,
// which lists "*.sav", shows it.
std::string SaveFileName(const std::string& path);

// The folder a dialog opens in: that of its current name, where the name has a folder of its own
// that is there, so that the pre-filled name is the file it names; otherwise the start folder.
QString OpeningFolder(const std::string& startFolder, const std::string& currentName);

// "Description|*.ext" as Qt writes it: "Description (*.ext)".
QString QtFilter(const std::string& filter);

// A file's size as the dialogs show it: "1 байт", "3 байта", "165 байт", "1,5 КБ", "42,9 МБ".
QString RussianFileSize(qint64 bytes);

// Whether `a` sorts before `b` in natural order: letters without regard to case, runs of digits
// as numbers, so "(5 X 5)" comes before "(10 X 10)".
bool NaturalLess(const QString& a, const QString& b);

// The file list of a file dialog over its file system model: sizes and dates in Russian, folders
// first, then names (or sizes, types, dates, by the column sorted on) in natural order.
class FileListModel : public QSortFilterProxyModel {
    Q_OBJECT

  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    const QFileSystemModel* Files() const;
};

// Gives a dialog the game's look and a file list as FileListModel shows it, in columns wide
// enough for what they hold. Call before the dialog's folder is set.
void DressFileDialog(QFileDialog& dialog);

class QtFileDialogs : public FileDialogs {
  public:
    // Returns the full path of the confirmed file, or nothing when the player cancelled. Open
    // dialogs accept typed names of files that do not exist; the save dialog hands over the name
    // as typed, and the Save command adds the extension and asks before replacing a file.
    std::optional<std::string> Run(DialogKind kind, const std::string& filter,
                                   const std::string& startFolder,
                                   const std::string& currentName) override;
};

}  // namespace nonogram
