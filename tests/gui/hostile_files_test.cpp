// The game's window under hostile files: every file of the fuzz corpora (broken puzzles, foreign
// bytes, damaged saved games), opened through the real window, ends either in the board on screen
// or in exactly one error box; nothing crashes, and the window goes on working for the next
// command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace nonogram::testing {
namespace {

namespace fs = std::filesystem;

struct HostileFile {
    fs::path Source;
    bool SavedGame;  // opened through Load, else through New
    bool Plain;      // a plain text, stored scrambled as the game keeps it; else the stored bytes
};

std::vector<HostileFile> CorpusFiles() {
    const fs::path corpus = fs::path(SOURCE_DIR) / "fuzz" / "corpus";
    const struct {
        const char* Folder;
        bool SavedGame;
        bool Plain;
    } folders[] = {{"puzzle_text_fuzz", false, true},
                   {"puzzle_file_fuzz", false, false},
                   {"saved_game_fuzz", true, true}};
    std::vector<HostileFile> files;
    for (const auto& folder : folders) {
        for (const auto& entry : fs::directory_iterator(corpus / folder.Folder)) {
            files.push_back({entry.path(), folder.SavedGame, folder.Plain});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const HostileFile& a, const HostileFile& b) { return a.Source < b.Source; });
    return files;
}

class HostileFilesTest : public GameTest {
  protected:
    std::vector<std::string> Errors(const Events& events) {
        std::vector<std::string> errors;
        for (const std::string& event : events) {
            if (event.starts_with("error ")) errors.push_back(event);
        }
        return errors;
    }

    // The board on screen is the one the Board holds: grid image of its size, visible.
    void ExpectBoardShown(const std::string& name) {
        const Board& board = Glav().board;
        ASSERT_GE(board.GridWidth, 1) << name;
        ASSERT_LE(board.GridWidth, 50) << name;
        ASSERT_GE(board.GridHeight, 1) << name;
        ASSERT_LE(board.GridHeight, 49) << name;
        EXPECT_TRUE(Glav().ImageList->isVisible()) << name;
        EXPECT_TRUE(Glav().Imageform->isVisible()) << name;
        EXPECT_EQ(Glav().ImageList->size(),
                  QSize(15 * board.GridWidth + 1, 15 * board.GridHeight + 1))
            << name;
    }
};

TEST_F(HostileFilesTest, EveryCorpusFileEndsInTheBoardOrOneErrorBoxAndPlayGoesOn) {
    const std::vector<HostileFile> files = CorpusFiles();
    ASSERT_GT(files.size(), 50u);
    int shown = 0;
    int refused = 0;
    for (const HostileFile& file : files) {
        const std::string name =
            file.Source.parent_path().filename().string() + "/" + file.Source.filename().string();
        const std::string bytes = ReadBytes(file.Source);
        const std::string stored = file.Plain ? Scrambled(bytes) : bytes;
        TakeEvents();
        if (file.SavedGame) {
            WriteBytes(SavePath("hostile.sav"), stored);
            OpenSavedGame("hostile.sav");
        } else {
            WriteBytes(MapPath("hostile.jkr"), stored);
            OpenPuzzle("hostile.jkr");
        }
        const Events events = TakeEvents();
        const std::vector<std::string> errors = Errors(events);
        ASSERT_LE(errors.size(), 1u) << name;
        EXPECT_TRUE(Glav().isEnabled()) << name;
        if (errors.empty()) {
            ++shown;
            ExpectBoardShown(name);
            EXPECT_EQ(events.back(), "play sounds/button.wav") << name;
            EXPECT_EQ(Glav().board.SourceKind, file.SavedGame ? skSavedGame : skPuzzle) << name;
            // The check runs over whatever the cells hold, and its window closes again.
            Key(Qt::Key_F9);
            EXPECT_TRUE(game_->FormResultat.isVisible()) << name;
            Click(game_->FormResultat.ImageOK);
            watched_ = nullptr;
            EXPECT_TRUE(Glav().isEnabled()) << name;
            // Saving it either writes a saved game or is refused with one error box.
            fs::remove(SavePath("copy.sav"));
            TakeEvents();
            SaveAs("copy.sav");
            const std::vector<std::string> saveErrors = Errors(TakeEvents());
            ASSERT_LE(saveErrors.size(), 1u) << name;
            EXPECT_EQ(fs::exists(SavePath("copy.sav")), saveErrors.empty()) << name;
        } else {
            ++refused;
            // One error box with the error's text and its full stop; the command ends there.
            EXPECT_GT(errors[0].size(), std::string("error ").size()) << name;
            EXPECT_EQ(events.back(), errors[0]) << name;
        }

        // The next command works: a good puzzle opens and is shown.
        TakeEvents();
        OpenPuzzle("small.jkr");
        EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew", "play sounds/button.wav"}))
            << "after " << name;
        EXPECT_EQ(Glav().board.GridWidth, 3) << "after " << name;
        ExpectBoardShown("small.jkr after " + name);
    }
    // The corpora hold both kinds.
    EXPECT_GT(shown, 10);
    EXPECT_GT(refused, 10);
}

}  // namespace
}  // namespace nonogram::testing
