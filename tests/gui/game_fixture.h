// The whole game on an injected 1024 x 768 screen with journalling services, its program folder in
// a scratch directory holding maps/ (the default puzzle and a second one) and saves/.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "shell/error_report.h"
#include "shell/game.h"
#include "tests/support/fake_services.h"
#include "tests/support/files.h"
#include "tests/support/loading.h"
#include "tests/support/scratch_dir.h"

namespace nonogram::testing {

// 3 x 3, solved by the middle column.
inline constexpr const char* kSmallPuzzleText =
    "3\r\n3\r\n1\r\n1\r\ngorizontal\r\n0\r\nh\r\n3\r\nh\r\n0\r\nvertical\r\n1\r\nh\r\n1\r\nh\r\n1\r"
    "\nend\r\n";
inline constexpr const char* kDefaultPuzzleName = "(15 X 20) - 1.jkr";

using Events = std::vector<std::string>;

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(scratch_.path() / "maps");
        std::filesystem::create_directory(scratch_.path() / "saves");
        WriteScrambled(MapPath(kDefaultPuzzleName), ExamplePuzzle());
        WriteScrambled(MapPath("small.jkr"), kSmallPuzzleText);
        game_ = std::make_unique<Game>(GlavServices{&sound_, &help_, &dialogs_, &report_},
                                       QSize(1024, 768), Folder());
        Application()->SetErrorReport(&report_);
        Glav().ShowFullScreen();
        for (ImageButton* button : AllButtons()) normal_[button] = button->Surface().copy();
        journal_.Snapshot = [this] {
            return watched_ != nullptr ? Sprite(watched_) : std::string();
        };
        // The replace question waits for an answer in an event loop of its own: it is answered
        // from there, as scripted by AnswerReplace, and No when nothing was scripted.
        questionWatch_.setInterval(2);
        QObject::connect(&questionWatch_, &QTimer::timeout, [this] { AnswerShownQuestion(); });
        questionWatch_.start();
    }

    void TearDown() override {
        questionWatch_.stop();
        EXPECT_TRUE(replaceAnswers_.empty()) << "a scripted replace question was never asked";
        Application()->SetErrorReport(nullptr);
        game_.reset();
    }

    static GameApplication* Application() {
        auto* application = qobject_cast<GameApplication*>(QCoreApplication::instance());
        EXPECT_NE(application, nullptr)
            << "the window tests run under the game's application object";
        return application;
    }

    std::string Folder() const { return scratch_.path().string() + "/"; }
    std::string MapPath(const std::string& name) const { return Folder() + "maps/" + name; }
    std::string SavePath(const std::string& name) const { return Folder() + "saves/" + name; }

    TFormGlav& Glav() { return game_->FormGlav; }
    std::vector<ImageButton*> AllButtons() {
        const auto seven = Glav().Buttons();
        std::vector<ImageButton*> buttons(seven.begin(), seven.end());
        for (ImageButton* button :
             {game_->FormAvtor.ImageOK, game_->FormExit.ImageYes, game_->FormExit.ImageNo,
              game_->FormResultat.ImageOK, game_->FormZamena.ImageYes, game_->FormZamena.ImageNo}) {
            buttons.push_back(button);
        }
        return buttons;
    }

    // "pressed" or "normal": which sprite the button shows.
    std::string Sprite(ImageButton* button) {
        return button->Surface() == normal_[button] ? "normal" : "pressed";
    }

    // A left-button click on an image button; journal entries then carry that button's sprite.
    void Click(ImageButton* button) {
        watched_ = button;
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(75, 20));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(75, 20));
    }
    // A key pressed and released on the main window.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyPress(&Glav(), static_cast<Qt::Key>(key), modifiers);
        QTest::keyRelease(&Glav(), static_cast<Qt::Key>(key), modifiers);
    }

    // Left click in the middle of grid cell (column, row).
    void ClickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at(15 * (column - 1) + 7, 15 * (row - 1) + 7);
        QTest::mousePress(Glav().ImageList, button, {}, at);
        QTest::mouseRelease(Glav().ImageList, button, {}, at);
    }
    std::uint8_t Cell(int column, int row) { return Glav().board.Cells[CellIndex(column, row)]; }

    // Opens a puzzle of maps/ through New.
    void OpenPuzzle(const std::string& name) {
        dialogs_.Answer(MapPath(name));
        Key(Qt::Key_F2);
    }
    // Opens a saved game of saves/ through Load.
    void OpenSavedGame(const std::string& name) {
        dialogs_.Answer(SavePath(name));
        Key(Qt::Key_F3);
    }
    void SaveAs(const std::string& name) {
        dialogs_.Answer(SavePath(name));
        Key(Qt::Key_F4);
    }

    // The answer to the next replace question: Yes or No, clicked on its image button. The
    // journal gets "question TEXT" when the question shows.
    void AnswerReplace(bool yes) { replaceAnswers_.push_back(yes); }

    void AnswerShownQuestion() {
        TFormZamena& question = game_->FormZamena;
        if (!question.isVisible() || answering_) return;
        answering_ = true;
        journal_.Add("question " + question.Label1->text().toStdString());
        const bool yes = !replaceAnswers_.empty() && replaceAnswers_.front();
        if (replaceAnswers_.empty()) {
            ADD_FAILURE() << "the replace question was asked unexpectedly";
        } else {
            replaceAnswers_.pop_front();
        }
        ImageButton* button = yes ? question.ImageYes : question.ImageNo;
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(75, 20));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(75, 20));
        answering_ = false;
    }

    std::vector<std::string> TakeEvents() {
        std::vector<std::string> events = std::move(journal_.Events);
        journal_.Events.clear();
        return events;
    }

    ScratchDir scratch_;
    Journal journal_;
    JournalSound sound_{journal_};
    JournalHelp help_{journal_};
    JournalDialogs dialogs_{journal_};
    JournalReport report_{journal_};
    std::unique_ptr<Game> game_;
    std::map<ImageButton*, QImage> normal_;
    ImageButton* watched_ = nullptr;
    QTimer questionWatch_;
    std::deque<bool> replaceAnswers_;
    bool answering_ = false;
};

}  // namespace nonogram::testing
