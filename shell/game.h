// The windows of the game, created in their start-up order: the main window first, then the
// about, exit and result windows and the replace question, hidden, which paint their buttons from
// the main window's sheet.
#pragma once

#include <QSize>
#include <optional>
#include <string>

#include "shell/about_window.h"
#include "shell/exit_window.h"
#include "shell/main_window.h"
#include "shell/replace_window.h"
#include "shell/result_window.h"

namespace nonogram {

class Game {
  public:
    // `screenSize` stands in for the primary screen when given; `programFolder` (with a trailing
    // separator) for the folder of the program's own file.
    Game(GlavServices services, std::optional<QSize> screenSize = std::nullopt,
         std::optional<std::string> programFolder = std::nullopt);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    TFormGlav FormGlav;
    TFormAvtor FormAvtor;
    TFormExit FormExit;
    TFormResultat FormResultat;
    TFormZamena FormZamena;

  private:
    OverlayContext Overlay();
};

// The folder of the program's own file, with a trailing separator.
std::string ProgramFolder();

}  // namespace nonogram
