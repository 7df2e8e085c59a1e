#include "shell/game_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <system_error>

#include "model/game_files.h"

namespace nonogram {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Whether this process (with its effective ids) may create files in `folder`.
bool MayWriteIn(const fs::path& folder) {
    return IsFolder(folder) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsLink(const fs::path& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path LinkTarget(const fs::path& link) {
    std::error_code error;
    fs::path target = fs::read_symlink(link, error);
    return error ? fs::path() : target;
}

// Makes `link` point at `target` unless something other than a link already stands there.
void PointLinkAt(const fs::path& link, const fs::path& target) {
    if (Exists(link) && !IsLink(link)) return;
    if (IsLink(link) && LinkTarget(link) == target) return;
    std::error_code error;
    fs::remove(link, error);
    fs::create_symlink(target, link, error);
}

// A link this game put into the player's maps/: an absolute link under the puzzle's own name to a
// puzzle in a shipped maps/ folder or one of its grade folders, that of this tree (`shippedFolder`
// is the shipped folder that matches the link's own), of an installed tree (share/<id>/maps), or
// one that is gone (the game was moved). Anything else in the player's maps/ is the player's own.
bool IsShippedPuzzleLink(const fs::path& path, const fs::path& shippedFolder) {
    if (!IsLink(path)) return false;
    const fs::path target = LinkTarget(path);
    if (!target.is_absolute() || target.filename() != path.filename() ||
        target.extension() != kPuzzleExtension)
        return false;
    fs::path maps = target.parent_path();
    if (maps.filename() != kPuzzleFolder) maps = maps.parent_path();  // a puzzle in a grade folder
    if (maps.filename() != kPuzzleFolder) return false;
    return target.parent_path() == shippedFolder || maps.parent_path().filename() == kGameId ||
           !Exists(target);
}

// A folder of the player's maps/ named after a grade folder `shippedFolder` that this tree no
// longer ships: the links an earlier start put there go, and the folder with them when nothing
// of the player's is left in it. A folder of the player's own holds no such links and stays.
void RemoveGoneGradeFolder(const fs::path& playerFolder, const fs::path& shippedFolder) {
    std::error_code error;
    bool removed = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(playerFolder, error)) {
        if (IsShippedPuzzleLink(entry.path(), shippedFolder))
            removed = fs::remove(entry.path(), error) || removed;
    }
    if (removed && fs::is_empty(playerFolder, error)) fs::remove(playerFolder, error);
}

// Links every puzzle of `shippedFolder` into `playerFolder`, and the puzzles of each grade folder
// beside them into a folder of the same name in the player's maps/.
void LinkShippedPuzzles(const fs::path& shippedFolder, const fs::path& playerFolder,
                        bool gradeFolder = false) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(playerFolder, error)) {
        const fs::path& path = entry.path();
        const fs::path shipped = shippedFolder / path.filename();
        if (!gradeFolder && IsFolder(path) && !IsLink(path) && !IsFolder(shipped)) {
            RemoveGoneGradeFolder(path, shipped);
            continue;
        }
        if (!IsShippedPuzzleLink(path, shippedFolder)) continue;
        // Left from an earlier start: kept when this tree still ships the puzzle, else removed.
        if (!Exists(shipped)) fs::remove(path, error);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedFolder, error)) {
        const fs::path& shipped = entry.path();
        if (!gradeFolder && IsFolder(shipped) && !IsLink(shipped)) {
            const fs::path grade = playerFolder / shipped.filename();
            fs::create_directory(grade, error);
            if (IsFolder(grade) && !IsLink(grade)) LinkShippedPuzzles(shipped, grade, true);
            continue;
        }
        if (shipped.extension() != kPuzzleExtension) continue;
        const fs::path link = playerFolder / shipped.filename();
        if (Exists(link) && !IsShippedPuzzleLink(link, shippedFolder))
            continue;  // the player's own
        PointLinkAt(link, shipped);
    }
}

}  // namespace

fs::path ShippedDataFolder(const fs::path& ownFolder) {
    if (IsFolder(ownFolder / kPuzzleFolder)) return ownFolder;
    std::error_code error;
    const fs::path installed = fs::weakly_canonical(ownFolder / ".." / "share" / kGameId, error);
    return error ? fs::path() : installed;
}

fs::path PlayerFolder(const std::string& xdgDataHome, const std::string& home) {
    // Relative values of the data folder are to be ignored by the base-directory rules.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / kGameId;
    if (!home.empty() && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / kGameId;
    return {};
}

GameFolder SetUpGameFolder(const fs::path& ownFolder, const std::string& xdgDataHome,
                           const std::string& home) {
    const GameFolder asItIs{ownFolder, false};
    if (MayWriteIn(ownFolder / kPuzzleFolder)) return asItIs;
    const fs::path shipped = ShippedDataFolder(ownFolder);
    const fs::path player = PlayerFolder(xdgDataHome, home);
    if (shipped.empty() || !IsFolder(shipped / kPuzzleFolder) || player.empty()) return asItIs;

    const fs::path puzzles = player / kPuzzleFolder;
    const fs::path savedGames = player / kSavedGameFolder;
    std::error_code error;
    fs::create_directories(puzzles, error);
    fs::create_directories(savedGames, error);
    if (!MayWriteIn(player) || !MayWriteIn(puzzles) || !MayWriteIn(savedGames)) return asItIs;
    LinkShippedPuzzles(shipped / kPuzzleFolder, puzzles);
    for (const char* shared : {kSoundFolder, kHelpFolder})
        PointLinkAt(player / shared, shipped / shared);
    return {player, true};
}

std::string EnterGameFolder() {
    const fs::path own = QCoreApplication::applicationDirPath().toStdString();
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    GameFolder chosen = SetUpGameFolder(own, xdgDataHome != nullptr ? xdgDataHome : "",
                                        home != nullptr ? home : "");
    if (chosen.perUser) {
        std::error_code error;
        fs::current_path(chosen.folder, error);
        if (error) chosen.folder = own;
    }
    std::string folder = chosen.folder.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace nonogram
