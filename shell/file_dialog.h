// The file dialogs of the main window: modal Qt file dialogs with a filter, a start folder and the
// current file name shown pre-filled.
#pragma once

#include <QString>

#include "shell/services.h"

namespace nonogram {

// "Description|*.ext" as Qt writes it: "Description (*.ext)".
QString QtFilter(const std::string& filter);

class QtFileDialogs : public FileDialogs {
public:
    // Returns the full path of the confirmed file, or nothing when the player cancelled. Open
    // dialogs accept typed names of files that do not exist; the save dialog neither adds an
    // extension nor asks before replacing a file.
    std::optional<std::string> Run(DialogKind kind, const std::string& filter, const std::string& startFolder,
                                   const std::string& currentName) override;
};

}  // namespace nonogram
