// Where the game works: beside itself when its maps/ may be written, else in the player's folder,
// which gets links to the shipped puzzles, sounds and help and keeps the player's own files.
#include "shell/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace nonogram {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::Unprivileged;

void Touch(const fs::path& file, const std::string& text = "x") {
    // Parent folders come first because ofstream does not create them. An existing file is
    // overwritten, and a symlink is followed, so writing to a linked name would change the link's
    // target.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A shipped data folder: two puzzles, a grade folder with one more, a sound and the help.
const fs::path kGrade = "1 лёгкие";

void MakeShippedData(const fs::path& data) {
    Touch(data / "maps" / "(15 X 20) - 1.jkr");
    Touch(data / "maps" / "(5 X 5) - 100.jkr");
    Touch(data / "maps" / kGrade / "(5 X 5) - 2.jkr");
    Touch(data / "sounds" / "button.wav");
    Touch(data / "help" / "help.chm");
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    // Looks at one level only and lists links by their own names, dangling ones included. The set
    // hides the unspecified order of the iterator, and a missing folder throws.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A scratch folder that the unprivileged user may enter, with a home folder of its own.
struct Tree {
    // Must stay the first member: home and player are initialised from it in declaration order.
    ScratchDir scratch;
    fs::path home = scratch.path() / "home";
    fs::path player = home / ".local" / "share" / kGameId;
    Tree() {
        // Replaces the folder's mode with read and enter for everybody, since another user needs
        // execute permission on it to reach anything below.
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
        fs::create_directories(home);
    }
};

TEST(GameFolder, PlayerFolderFollowsTheDataHomeRules) {
    // The arguments are the data home and the home folder. An absolute data home wins; an empty or
    // relative one is ignored in favour of .local/share under home. With no absolute home either,
    // the result is an empty path.
    EXPECT_EQ(PlayerFolder("/data", "/home/p"), fs::path("/data") / kGameId);
    EXPECT_EQ(PlayerFolder("", "/home/p"), fs::path("/home/p/.local/share") / kGameId);
    EXPECT_EQ(PlayerFolder("relative/data", "/home/p"), fs::path("/home/p/.local/share") / kGameId);
    EXPECT_EQ(PlayerFolder("", ""), fs::path());
    EXPECT_EQ(PlayerFolder("", "relative"), fs::path());
}

TEST(GameFolder, AWritableProgramFolderIsUsedAsItIs) {
    Tree tree;
    const fs::path own = tree.scratch.path() / "game";
    MakeShippedData(own);
    const GameFolder chosen = SetUpGameFolder(own, "", tree.home);
    EXPECT_EQ(chosen.folder, own);
    EXPECT_FALSE(chosen.perUser);
    EXPECT_FALSE(fs::exists(tree.home / ".local"));  // nothing made for the player
}

TEST(GameFolder, AReadOnlyCopyWorksInThePlayersFolder) {
    Tree tree;
    const fs::path own = tree.scratch.path() / "game";
    MakeShippedData(own);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                               fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    // Taking write permission from maps/ alone is enough to send the game to the player's folder.
    // The data has to be made before this, while maps/ can still be written.
    fs::permissions(own / "maps", readOnly);
    Unprivileged user(tree.home);
    // Root may write whatever the mode says, so without the switch of user the read-only maps/
    // would prove nothing.
    ASSERT_TRUE(user.Active());
    const GameFolder chosen = SetUpGameFolder(own, "", tree.home);
    EXPECT_TRUE(chosen.perUser);
    EXPECT_EQ(chosen.folder, tree.player);
    EXPECT_EQ(Names(tree.player), (std::set<std::string>{"help", "maps", "saves", "sounds"}));
    EXPECT_EQ(Names(tree.player / "maps"),
              (std::set<std::string>{"(15 X 20) - 1.jkr", "(5 X 5) - 100.jkr", kGrade}));
    EXPECT_EQ(fs::read_symlink(tree.player / "maps" / "(15 X 20) - 1.jkr"),
              own / "maps" / "(15 X 20) - 1.jkr");
    // A grade folder is a real directory with a link for each puzzle in it, so the player can add
    // files there without touching the shipped folder.
    EXPECT_FALSE(fs::is_symlink(tree.player / "maps" / kGrade));  // a folder of the player's
    EXPECT_EQ(Names(tree.player / "maps" / kGrade), (std::set<std::string>{"(5 X 5) - 2.jkr"}));
    EXPECT_EQ(fs::read_symlink(tree.player / "maps" / kGrade / "(5 X 5) - 2.jkr"),
              own / "maps" / kGrade / "(5 X 5) - 2.jkr");
    EXPECT_TRUE(fs::exists(tree.player / "sounds" / "button.wav"));
    EXPECT_TRUE(fs::exists(tree.player / "help" / "help.chm"));
    EXPECT_TRUE(fs::is_directory(tree.player / "saves"));
}

TEST(GameFolder, AnInstalledTreeFindsItsDataBesideItsFolder) {
    Tree tree;
    const fs::path prefix = tree.scratch.path() / "usr";
    fs::create_directories(prefix / "games");
    MakeShippedData(prefix / "share" / kGameId);
    const fs::path data = tree.scratch.path() / "xdg";
    fs::create_directories(data);
    EXPECT_EQ(ShippedDataFolder(prefix / "games"), prefix / "share" / kGameId);
    // Nothing is read-only here: the player's folder is chosen because games/ has no maps/ of its
    // own. The absolute data home puts it at xdg/ and the game id instead of under home.
    const GameFolder chosen = SetUpGameFolder(prefix / "games", data, tree.home);
    EXPECT_TRUE(chosen.perUser);
    EXPECT_EQ(chosen.folder, data / kGameId);
    // sounds is one link to the whole folder, unlike maps/, which is filled with links to single
    // files.
    EXPECT_EQ(fs::read_symlink(data / kGameId / "sounds"), prefix / "share" / kGameId / "sounds");
    EXPECT_TRUE(fs::exists(data / kGameId / "maps" / "(5 X 5) - 100.jkr"));
}

TEST(GameFolder, LinksAreRefreshedAndThePlayersFilesKept) {
    Tree tree;
    const fs::path old = tree.scratch.path() / "old" / "games";
    const fs::path now = tree.scratch.path() / "now" / "games";
    fs::create_directories(old);
    fs::create_directories(now);
    const fs::path oldData = old.parent_path() / "share" / kGameId;
    const fs::path nowData = now.parent_path() / "share" / kGameId;
    MakeShippedData(oldData);
    Touch(oldData / "maps" / "(9 X 9) - 200.jkr");  // shipped then, not now
    Touch(oldData / "maps" / kGrade / "(9 X 9) - 201.jkr");
    MakeShippedData(nowData);
    // The first setup thus meets a maps/ folder that already exists and must fill it with links
    // all the same.
    fs::create_directories(tree.player / "maps");
    ASSERT_TRUE(SetUpGameFolder(old, "", tree.home).perUser);

    // The player's own puzzles: a file, a file under a shipped name, a link of their own.
    Touch(tree.player / "maps" / "mine.jkr", "mine");
    // The link has to go first, or Touch would write through it into the shipped puzzle instead of
    // making a file of the player's own.
    fs::remove(tree.player / "maps" / "(5 X 5) - 100.jkr");
    Touch(tree.player / "maps" / "(5 X 5) - 100.jkr", "edited");
    Touch(tree.scratch.path() / "elsewhere" / "friend.jkr");
    fs::create_symlink(tree.scratch.path() / "elsewhere" / "friend.jkr",
                       tree.player / "maps" / "friend.jkr");
    // Its target ends in maps/ and a name in the shipped style, so that alone must not mark a link
    // as the game's.
    Touch(tree.scratch.path() / "collection" / "maps" / "(4 X 4) - 7.jkr");  // a maps/ of their own
    fs::create_symlink(tree.scratch.path() / "collection" / "maps" / "(4 X 4) - 7.jkr",
                       tree.player / "maps" / "(4 X 4) - 7.jkr");
    Touch(tree.player / "saves" / "game.sav");
    // Every link of the first setup now dangles. The second setup must tell them from the player's
    // links with the old data gone, replace those still shipped and drop both (9 X 9) ones.
    fs::remove_all(old.parent_path());  // the game moved to another prefix

    ASSERT_TRUE(SetUpGameFolder(now, "", tree.home).perUser);
    const fs::path maps = tree.player / "maps";
    EXPECT_EQ(Names(maps),
              (std::set<std::string>{"(15 X 20) - 1.jkr", "(4 X 4) - 7.jkr", "(5 X 5) - 100.jkr",
                                     "friend.jkr", "mine.jkr", kGrade}));
    EXPECT_EQ(Names(maps / kGrade), (std::set<std::string>{"(5 X 5) - 2.jkr"}));
    EXPECT_EQ(fs::read_symlink(maps / kGrade / "(5 X 5) - 2.jkr"),
              nowData / "maps" / kGrade / "(5 X 5) - 2.jkr");
    EXPECT_EQ(fs::read_symlink(maps / "(15 X 20) - 1.jkr"), nowData / "maps" / "(15 X 20) - 1.jkr");
    // The shipped puzzle of this name must not replace the player's regular file with a link.
    EXPECT_FALSE(fs::is_symlink(maps / "(5 X 5) - 100.jkr"));
    EXPECT_TRUE(fs::is_symlink(maps / "friend.jkr"));
    EXPECT_EQ(fs::read_symlink(tree.player / "help"), nowData / "help");
    EXPECT_TRUE(fs::exists(tree.player / "saves" / "game.sav"));
}

// An update in place renames and regrades the shipped puzzles: the links of the old names go,
// also from a grade folder that the game no longer ships, which goes with them when nothing of
// the player's is left in it.
TEST(GameFolder, RenamedAndRegradedPuzzlesLeaveNoLinksBehind) {
    Tree tree;
    const fs::path games = tree.scratch.path() / "usr" / "games";
    fs::create_directories(games);
    const fs::path data = games.parent_path() / "share" / kGameId;
    const fs::path easy = "1 лёгкие", medium = "2 средние", hard = "3 трудные", gone = "5 старые";
    Touch(data / "maps" / "(15 X 20) - 1.jkr");
    Touch(data / "maps" / easy / "(5 X 5) - 2.jkr");
    Touch(data / "maps" / hard / "(9 X 9) - 3.jkr");
    Touch(data / "maps" / gone / "(7 X 7) - 4.jkr");
    // With two puzzles here, the folder becomes empty only after both links have been removed.
    Touch(data / "maps" / gone / "(8 X 8) - 5.jkr");
    ASSERT_TRUE(SetUpGameFolder(games, "", tree.home).perUser);
    const fs::path maps = tree.player / "maps";
    ASSERT_TRUE(fs::is_symlink(maps / gone / "(7 X 7) - 4.jkr"));
    // This grade loses its one shipped puzzle below, but its folder must stay for this file. The
    // empty folder made next must stay too: being empty is no reason to delete a folder that held
    // no links of the game.
    Touch(maps / hard / "mine.jkr", "mine");  // the player's own beside the shipped ones
    fs::create_directories(maps / "мои");     // and a folder of their own, empty as yet

    // The update: new names, one puzzle regraded, the old grade folder dropped.
    fs::rename(data / "maps" / easy / "(5 X 5) - 2.jkr", data / "maps" / easy / "002 (5 X 5).jkr");
    fs::remove(data / "maps" / hard / "(9 X 9) - 3.jkr");
    Touch(data / "maps" / medium / "003 (9 X 9).jkr");
    fs::remove_all(data / "maps" / gone);
    ASSERT_TRUE(SetUpGameFolder(games, "", tree.home).perUser);

    EXPECT_EQ(Names(maps), (std::set<std::string>{"(15 X 20) - 1.jkr", easy, medium, hard, "мои"}));
    EXPECT_EQ(Names(maps / easy), (std::set<std::string>{"002 (5 X 5).jkr"}));
    EXPECT_EQ(Names(maps / medium), (std::set<std::string>{"003 (9 X 9).jkr"}));
    EXPECT_EQ(fs::read_symlink(maps / medium / "003 (9 X 9).jkr"),
              data / "maps" / medium / "003 (9 X 9).jkr");
    EXPECT_EQ(Names(maps / hard), (std::set<std::string>{"mine.jkr"}));
}

TEST(GameFolder, AMovedCopyGetsItsLinksBack) {
    Tree tree;
    const fs::path before = tree.scratch.path() / "copy";
    const fs::path after = tree.scratch.path() / "moved";
    MakeShippedData(before);
    fs::permissions(before / "maps", fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    {
        // The block limits the switch of user to the first setup. The rename after it needs write
        // permission on the scratch folder, which the unprivileged user lacks. maps/ keeps its
        // read-only mode through the move, so the second setup again picks the player's folder.
        Unprivileged user(tree.home);
        ASSERT_TRUE(user.Active());
        ASSERT_TRUE(SetUpGameFolder(before, "", tree.home).perUser);
    }
    fs::rename(before, after);
    Unprivileged user(tree.home);
    ASSERT_TRUE(SetUpGameFolder(after, "", tree.home).perUser);
    const fs::path link = tree.player / "maps" / "(15 X 20) - 1.jkr";
    // The old link still had its name but pointed into copy/, which no longer exists; it must be
    // replaced, not kept because something is there.
    EXPECT_EQ(fs::read_symlink(link), after / "maps" / "(15 X 20) - 1.jkr");
    EXPECT_EQ(fs::read_symlink(tree.player / "sounds"), after / "sounds");
}

TEST(GameFolder, APlayersFolderThatCannotBeMadeLeavesTheProgramFolder) {
    Tree tree;
    const fs::path own = tree.scratch.path() / "game";
    MakeShippedData(own);
    // home can be read and entered but not written, so .local cannot be created in it. The setup
    // must then return the program folder with perUser false and not throw.
    fs::permissions(tree.home, fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(tree.scratch.path() / "unused");
    // The user gets this spare folder and not home, which has to keep the mode set above.
    Unprivileged user(tree.scratch.path() / "unused");
    ASSERT_TRUE(user.Active());
    const GameFolder chosen = SetUpGameFolder(own, "", tree.home);
    EXPECT_FALSE(chosen.perUser);
    EXPECT_EQ(chosen.folder, own);
}

}  // namespace
}  // namespace nonogram
