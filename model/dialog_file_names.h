// The current file names of the main window's three file dialogs: the file operations take the
// files they read and write from here.
#pragma once

#include <string>

namespace nonogram {

struct DialogFileNames {
    std::string OpenDialogNew;  // the puzzle last chosen
    std::string OpenDialog;     // the saved game last chosen
    std::string SaveDialog;     // the target of the next save
};

// The save dialog's name at start and after every save: no file chosen.
inline constexpr const char* kSaveDialogPattern = "*.sav";

}  // namespace nonogram
