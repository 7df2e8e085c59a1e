// The file dialogs of the main window: modal Qt file dialogs with a filter, a start folder and the
// current file name shown pre-filled.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "shell/services.h"

namespace nonogram {

// One file dialog of the main window, kept for the whole run: its filter, its start folder and its
// current file name (a field of the window's DialogFileNames, which the file operations read).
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
    std::optional<std::string> Ask(FileDialogs& dialogs) const {
        return dialogs.Run(Kind, Filter, InitialDir, FileName);
    }
};

// "Description|*.ext" as Qt writes it: "Description (*.ext)".
QString QtFilter(const std::string& filter);

class QtFileDialogs : public FileDialogs {
  public:
    // Returns the full path of the confirmed file, or nothing when the player cancelled. Open
    // dialogs accept typed names of files that do not exist; the save dialog neither adds an
    // extension nor asks before replacing a file.
    std::optional<std::string> Run(DialogKind kind, const std::string& filter,
                                   const std::string& startFolder,
                                   const std::string& currentName) override;
};

}  // namespace nonogram
