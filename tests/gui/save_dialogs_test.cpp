// The game's real file dialogs and its replace question: a dialog opens where the name it shows
// lies; a name typed without an extension is listed by Load; a save over a saved game asks first,
// and No writes nothing and brings the dialog back with the name as typed.
#include <QFileDialog>
#include <QTreeView>

#include "shell/file_dialog.h"
#include "tests/gui/dialog_script.h"
#include "tests/gui/game_fixture.h"

namespace nonogram::testing {
namespace {

class SaveDialogsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The same game, but with the dialogs the player sees.
        game_.reset();
        game_ = std::make_unique<Game>(GlavServices{&sound_, &help_, &real_, &report_},
                                       QSize(1024, 768), Folder());
        Glav().ShowFullScreen();
        for (ImageButton* button : AllButtons()) normal_[button] = button->Surface().copy();
    }

    void TearDown() override {
        EXPECT_TRUE(script_.Done()) << "a scripted dialog never opened";
        EXPECT_EQ(script_.Unscripted(), 0) << "a dialog opened that the test did not expect";
        GameTest::TearDown();
    }

    // The names the dialog lists in the folder it shows.
    static QStringList Listed(QFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QAbstractItemModel* model = view->model();
        QStringList names;
        if (!QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) > 0; }, 5000))
            return names;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names << model->index(row, 0, view->rootIndex()).data().toString();
        return names;
    }

    QtFileDialogs real_;
    DialogScript script_;
};

TEST_F(SaveDialogsTest, TheDialogsOpenWhereTheNameTheyShowLies) {
    const std::filesystem::path grade = scratch_.path() / "maps" / "1 лёгкие";
    std::filesystem::create_directory(grade);
    std::filesystem::rename(MapPath("small.jkr"), grade / "(3 X 3) - 2.jkr");
    std::filesystem::create_directory(scratch_.path() / "saves" / "old");
    const auto opened = [this](QString& folder, QString& shown) {
        return [&folder, &shown](QFileDialog& dialog) {
            folder = dialog.directory().absolutePath();
            shown = ShownName(dialog);
        };
    };
    QString folder, shown;
    script_.Then(Confirm("1 лёгкие/(3 X 3) - 2.jkr"));
    Key(Qt::Key_F2);
    ASSERT_EQ(Glav().board.GridWidth, 3);
    ClickCell(2, 2);

    // Shown again in its grade folder; confirmed as it stands, it loads the same puzzle afresh.
    script_.Then([&](QFileDialog& dialog) {
        opened(folder, shown)(dialog);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    Key(Qt::Key_F2);
    EXPECT_EQ(folder.toStdString(), grade.string());
    EXPECT_EQ(shown, QStringLiteral("(3 X 3) - 2.jkr"));
    EXPECT_EQ(Cell(2, 2), csEmpty) << "loaded afresh";
    EXPECT_EQ(Glav().fileNames.OpenDialogNew, (grade / "(3 X 3) - 2.jkr").string());

    // A saved game in a folder of saves/: Load opens there next time, and a cancel keeps it.
    script_.Then(Confirm("old/game.sav"));
    Key(Qt::Key_F4);
    script_.Then(Confirm("old/game.sav"));
    Key(Qt::Key_F3);
    ASSERT_EQ(Glav().board.SourceKind, skSavedGame);
    for (int round = 0; round < 2; ++round) {
        script_.Then([&](QFileDialog& dialog) {
            opened(folder, shown)(dialog);
            dialog.reject();
        });
        Key(Qt::Key_F3);
        EXPECT_EQ(folder.toStdString(), Folder() + "saves/old") << round;
        EXPECT_EQ(shown, QStringLiteral("game.sav")) << round;
    }
    // The puzzle dialog, its name emptied by Load, starts in maps/ again.
    script_.Then([&](QFileDialog& dialog) {
        opened(folder, shown)(dialog);
        dialog.reject();
    });
    Key(Qt::Key_F2);
    EXPECT_EQ(folder.toStdString(), Folder() + "maps");
    EXPECT_EQ(shown, QString());
}

TEST_F(SaveDialogsTest, ASaveNamedWithoutAnExtensionIsListedByLoad) {
    script_.Then(Confirm("small.jkr"));
    Key(Qt::Key_F2);
    ASSERT_EQ(Glav().board.GridWidth, 3);
    ClickCell(2, 2);
    script_.Then(Confirm("первая"));
    Key(Qt::Key_F4);
    EXPECT_TRUE(std::filesystem::is_regular_file(SavePath("первая.sav")));
    EXPECT_FALSE(std::filesystem::exists(SavePath("первая")));

    ClickCell(2, 2);  // emptied again, so that the load shows
    QStringList listed;
    QString folder;
    script_.Then([&](QFileDialog& dialog) {
        listed = Listed(dialog);
        folder = dialog.directory().absolutePath();
        TypeName(dialog, "первая.sav");
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    Key(Qt::Key_F3);
    EXPECT_EQ(folder.toStdString(), Folder() + "saves");
    EXPECT_EQ(listed, QStringList{QStringLiteral("первая.sav")});
    EXPECT_EQ(Glav().board.SourceKind, skSavedGame);
    EXPECT_EQ(Cell(2, 2), csFilled);
}

TEST_F(SaveDialogsTest, ReplacingASaveAsksFirstNoComesBackToTheDialogAndYesReplaces) {
    script_.Then(Confirm("small.jkr"));
    Key(Qt::Key_F2);
    ClickCell(2, 2);
    script_.Then(Confirm("a"));
    Key(Qt::Key_F4);
    ClickCell(1, 1);
    script_.Then(Confirm("b"));
    Key(Qt::Key_F4);
    script_.Then(Confirm("a.sav"));
    Key(Qt::Key_F3);  // the game now comes from a.sav
    ClickCell(3, 3);
    const std::string a = ReadBytes(SavePath("a.sav"));
    const std::string b = ReadBytes(SavePath("b.sav"));
    ASSERT_FALSE(a.empty());
    ASSERT_NE(a, b);
    watched_ = nullptr;
    TakeEvents();

    QString shownAgain, folderAgain;
    script_.Then(Confirm("b"));
    AnswerReplace(false);
    script_.Then([&](QFileDialog& dialog) {
        shownAgain = ShownName(dialog);
        folderAgain = dialog.directory().absolutePath();
        dialog.reject();
    });
    Key(Qt::Key_F4);
    EXPECT_EQ(TakeEvents(), (Events{"question Файл «b.sav» уже есть.\nЗаменить его?",
                                    "play sounds/button.wav", "play sounds/button.wav"}));
    EXPECT_EQ(shownAgain, QStringLiteral("b")) << "the name as typed";
    EXPECT_EQ(folderAgain.toStdString(), Folder() + "saves");
    EXPECT_EQ(ReadBytes(SavePath("a.sav")), a) << "byte for byte";
    EXPECT_EQ(ReadBytes(SavePath("b.sav")), b) << "byte for byte";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.path() / "saves"),
                            std::filesystem::directory_iterator()),
              2);

    script_.Then(Confirm("b.sav"));
    AnswerReplace(true);
    Key(Qt::Key_F4);
    EXPECT_EQ(ReadBytes(SavePath("a.sav")), a);
    const std::string replaced = Scrambled(ReadBytes(SavePath("b.sav")));
    EXPECT_EQ(replaced.rfind(Scrambled(a), 0), 0u) << "the game from a.sav, saved over b.sav";
    EXPECT_GT(replaced.size(), a.size());
}

}  // namespace
}  // namespace nonogram::testing
