// Files planted where the game writes, in the game's own folder: a symbolic link as the work file
// "1.lll" or as the chosen save, another user's file as the save. Every command refuses it with
// "File access denied", writes nothing through it and goes on working.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "model/work_file.h"

namespace nonogram::testing {
namespace {

namespace fs = std::filesystem;

class PlantedFilesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteBytes(victim_, "DATA");
    }

    bool Reported(const Events& events, const std::string& error) {
        return std::find(events.begin(), events.end(), "error " + error) != events.end();
    }

    fs::path victim_ = scratch_.path() / "victim";
};

TEST_F(PlantedFilesTest, ALinkAsTheWorkFileIsRefusedByNewAndLoad) {
    fs::create_symlink("victim", WorkFile);
    OpenPuzzle("small.jkr");
    EXPECT_TRUE(Reported(TakeEvents(), "File access denied.")) << "New";
    WriteBytes(SavePath("game.sav"), "anything");
    OpenSavedGame("game.sav");
    EXPECT_TRUE(Reported(TakeEvents(), "File access denied.")) << "Load";
    EXPECT_EQ(ReadBytes(victim_), "DATA");
    EXPECT_TRUE(fs::is_symlink(WorkFile));

    // Once it is gone, the next command works.
    fs::remove(WorkFile);
    OpenPuzzle("small.jkr");
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", "play sounds/button.wav"}));
    EXPECT_EQ(Glav().board.GridWidth, 3);
}

TEST_F(PlantedFilesTest, ALinkOrAnotherUsersFileAsTheSaveIsRefusedAndKeptAsItWas) {
    OpenPuzzle("small.jkr");
    ClickCell(2, 2);
    TakeEvents();
    fs::create_symlink("../victim", SavePath("link.sav"));
    // The player says Yes to replacing the file the name shows.
    AnswerReplace(true);
    SaveAs("link.sav");
    EXPECT_TRUE(Reported(TakeEvents(), "File access denied."));
    EXPECT_EQ(ReadBytes(victim_), "DATA");
    EXPECT_TRUE(fs::is_symlink(SavePath("link.sav")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(WorkFile))) << "a failed save leaves it";

    if (::geteuid() == 0) {
        WriteBytes(SavePath("theirs.sav"), "THEIRS");
        ASSERT_EQ(::chown(SavePath("theirs.sav").c_str(), 65533, 65533), 0);
        AnswerReplace(true);
        SaveAs("theirs.sav");
        EXPECT_TRUE(Reported(TakeEvents(), "File access denied."));
        EXPECT_EQ(ReadBytes(SavePath("theirs.sav")), "THEIRS");
    }

    // A save of the player's own goes through.
    SaveAs("mine.sav");
    EXPECT_FALSE(Reported(TakeEvents(), "File access denied."));
    OpenSavedGame("mine.sav");
    TakeEvents();
    EXPECT_EQ(Cell(2, 2), csFilled);
}

}  // namespace
}  // namespace nonogram::testing
