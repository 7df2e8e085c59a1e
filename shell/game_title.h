// The game's title: the caption of the main window, the application's name and the title of the
// error box; the help window's caption and the puzzle dialog's filter begin with it.
#pragma once

namespace nonogram {

inline constexpr const char* kGameTitle = "Duredero vazizozare";

}  // namespace nonogram
