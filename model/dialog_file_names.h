// The current file names of the main window's three file dialogs: the window hands the file
// operations their files from here and keeps the names up to date after each operation.
#pragma once

#include <string>

#include "model/board.h"

namespace nonogram {

struct DialogFileNames {
    std::string OpenDialogNew;  // the puzzle last chosen
    std::string OpenDialog;     // the saved game last chosen
    std::string SaveDialog;     // the target of the next save
};

// The save dialog's name at start and after every save: no file chosen.
inline constexpr const char* kSaveDialogPattern = "*.sav";

// The file the current game came from, which a save copies: the puzzle for skPuzzle, the saved
// game for skSavedGame; empty (and so not found) when nothing was loaded.
inline const std::string& SaveSource(const DialogFileNames& names, TSourceKind kind) {
    static const std::string kNoSource;
    switch (kind) {
        case skPuzzle:
            return names.OpenDialogNew;
        case skSavedGame:
            return names.OpenDialog;
        default:
            return kNoSource;
    }
}

}  // namespace nonogram
