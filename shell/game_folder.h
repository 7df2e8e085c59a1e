// Where the game works. Run from a program folder whose maps/ it may write (the build folder, an
// unpacked copy), it works there as it always did. Installed, it works in a folder of the player's
// own, $XDG_DATA_HOME/<id>: that folder holds the player's maps/ and saves/, links to the shipped
// puzzles, sounds and help, and becomes the current folder, so that the work file and the sounds
// are found there too.
#pragma once

#include <filesystem>
#include <string>

namespace nonogram {

// The game's id: the name of its data folder, desktop entry and per-user folder.
inline constexpr const char* kGameId = GAME_ID;

struct GameFolder {
    std::filesystem::path folder;  // the program folder the game works with
    bool perUser = false;          // true when that is the player's folder, not the program's
};

// The folder that holds the shipped maps/, sounds/ and help/ for a program in `ownFolder`: the
// folder itself when it holds maps/, else ../share/<id> beside it (an installed tree).
std::filesystem::path ShippedDataFolder(const std::filesystem::path& ownFolder);

// The player's folder: `xdgDataHome`/<id> when that is an absolute path, else
// `home`/.local/share/<id>. Empty when neither is usable.
std::filesystem::path PlayerFolder(const std::string& xdgDataHome, const std::string& home);

// Works out the folder for a program in `ownFolder` and, for an installed game, makes the
// player's folder ready: maps/ and saves/ created, a link in maps/ to every shipped puzzle, links
// sounds/ and help/ to the shipped ones. Links left from an earlier start are refreshed and links
// to puzzles no longer shipped removed; the player's own files are never touched. When the
// player's folder cannot be made the program folder is used as it is.
GameFolder SetUpGameFolder(const std::filesystem::path& ownFolder, const std::string& xdgDataHome,
                           const std::string& home);

// The same for the running program, from its own location and the environment; an installed game
// also makes the player's folder its current folder. Returns the program folder with a trailing
// separator.
std::string EnterGameFolder();

}  // namespace nonogram
