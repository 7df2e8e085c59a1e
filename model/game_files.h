// The names of the game's folders and files. The puzzles, the saved games and the help file lie
// in the program folder; the sounds are taken from the current folder, which an installed game
// makes its player's folder, where the sounds and the help are links to the shipped ones.
#pragma once

#include <string_view>

namespace nonogram {

// The folders of the program folder.
inline constexpr const char* kPuzzleFolder = "maps";
inline constexpr const char* kSavedGameFolder = "saves";
inline constexpr const char* kSoundFolder = "sounds";
inline constexpr const char* kHelpFolder = "help";

// Puzzle files end in this, saved games in that.
inline constexpr const char* kPuzzleExtension = ".jkr";
inline constexpr const char* kSavedGameExtension = ".sav";
// The puzzle under which Load reads a saved game, in the puzzle folder.
inline constexpr const char* kDefaultPuzzle = "(15 X 20) - 1.jkr";
// The help file, relative to the program folder.
inline constexpr const char* kHelpFile = "help/help.chm";

// The sounds, relative to the current folder: of every button, of a solved grid, and the cues of
// a release on the grid.
inline constexpr const char* kButtonSound = "sounds/button.wav";
inline constexpr const char* kRightSound = "sounds/right.wav";
inline constexpr const char* kSoundClick = "sounds/click.wav";
inline constexpr const char* kSoundCross = "sounds/cross.wav";
inline constexpr const char* kSoundBack = "sounds/back.wav";

namespace game_files_detail {
// Whether `path` names a file directly inside `folder`.
constexpr bool In(std::string_view folder, std::string_view path) {
    return path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/' && path.find('/', folder.size() + 1) == path.npos;
}
}  // namespace game_files_detail

static_assert(game_files_detail::In(kHelpFolder, kHelpFile));
static_assert(game_files_detail::In(kSoundFolder, kButtonSound) &&
              game_files_detail::In(kSoundFolder, kRightSound) &&
              game_files_detail::In(kSoundFolder, kSoundClick) &&
              game_files_detail::In(kSoundFolder, kSoundCross) &&
              game_files_detail::In(kSoundFolder, kSoundBack));
static_assert(std::string_view(kDefaultPuzzle).ends_with(kPuzzleExtension));

}  // namespace nonogram
