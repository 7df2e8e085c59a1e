// The desktop the game runs on: the platform asked for in a Wayland session, and where the small
// windows, the file dialogs and the error box go when the compositor is given no say (attached to
// the main window, or drawn inside it) and when a window manager places them.
#include "shell/desktop.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>

#include "shell/dialog_look.h"
#include "shell/file_dialog.h"
#include "tests/gui/game_fixture.h"

namespace nonogram::testing {
namespace {

TEST(PreferredPlatformTest, XcbOnlyInAWaylandSessionWithXWaylandAndNoPlatformChosen) {
    using Environment = std::map<std::string, std::string>;
    const struct {
        Environment Variables;
        std::vector<const char*> Arguments;
        std::optional<std::string> Platform;
    } cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {}, "xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {"maps/x.jkr"}, "xcb"},
        // Only one of them offered: Qt's own choice.
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {}, std::nullopt},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, {}, std::nullopt},
        {{{"DISPLAY", ":0"}}, {}, std::nullopt},
        {{{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, {}, std::nullopt},
        {{}, {}, std::nullopt},
        // The player's choice stands.
        {{{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         {},
         std::nullopt},
        {{{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}}, {"-platform", "wayland"}, std::nullopt},
        {{{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}}, {"--platform", "wayland"}, std::nullopt},
        // An empty choice is none.
        {{{"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}}, {}, "xcb"},
    };
    for (const auto& c : cases) {
        const auto environment = [&](const char* name) -> const char* {
            const auto found = c.Variables.find(name);
            return found == c.Variables.end() ? nullptr : found->second.c_str();
        };
        std::vector<const char*> argv{"nonogram"};
        argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
        std::string described;
        for (const auto& [name, value] : c.Variables) described += name + "=" + value + " ";
        for (const char* argument : c.Arguments) described += std::string(argument) + " ";
        EXPECT_EQ(PreferredPlatform(environment, static_cast<int>(argv.size()), argv.data()),
                  c.Platform)
            << described;
    }
}

// Polls from inside a modal loop until `find` gives something, then hands it to `answer`.
template <typename T>
void AnswerWhenShown(const std::function<T*()>& find, const std::function<void(T&)>& answer) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, find, answer] {
        T* found = find();
        if (found == nullptr || !found->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(*found);
    });
    poll->start();
}

// The top left of `widget` in the main window's coordinates.
QPoint PlaceIn(QWidget& main, QWidget& widget) { return widget.mapTo(&main, QPoint(0, 0)); }

QPoint Centred(QSize outer, QSize inner) {
    return QPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
}

// The game as in a Wayland session: native (the small windows popups of the main window) or
// through XWayland (child windows of it).
class OnMainWindowTest : public GameTest, public ::testing::WithParamInterface<WindowPlacement> {
  protected:
    void SetUp() override {
        OverridePlacement(GetParam());
        GameTest::SetUp();
        QApplication::setActiveWindow(&Glav());
    }
    void TearDown() override {
        GameTest::TearDown();
        OverridePlacement(std::nullopt);
    }

    // A key pressed and released as the platform delivers it: to the active window, and there to
    // the widget with the keyboard.
    void PlatformKey(Qt::Key key) { QTest::keyClick(Glav().windowHandle(), key); }

    // What covers the point of the main window: the widget a click there reaches.
    QWidget* WidgetAt(QPoint point) { return Glav().childAt(point); }
};

TEST_P(OnMainWindowTest, SmallWindowsHangOnTheMainWindowCentredOverIt) {
    OpenPuzzle(kDefaultPuzzleName);
    const struct {
        Qt::Key Key;
        QWidget* Window;
        ImageButton* Button;
    } cases[] = {
        {Qt::Key_F9, &game_->FormResultat, game_->FormResultat.ImageOK},
        {Qt::Key_Escape, &game_->FormExit, game_->FormExit.ImageNo},
        {Qt::Key_F12, &game_->FormAvtor, game_->FormAvtor.ImageOK},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Key);
            PlatformKey(c.Key);
            ASSERT_TRUE(c.Window->isVisible()) << "round " << round;
            EXPECT_FALSE(Glav().isEnabled());
            // The compositor sees no window of its own to place, stack or give the keyboard to:
            // a popup of the main window, placed by the game, or a child window of it.
            QWindow* own = c.Window->windowHandle();
            ASSERT_NE(own, nullptr);
            const QPoint centred = Centred(Glav().size(), c.Window->size());
            if (GetParam() == WindowPlacement::kPopupsOfMainWindow) {
                EXPECT_EQ(c.Window->windowType(), Qt::ToolTip);
                EXPECT_EQ(own->transientParent(), Glav().windowHandle());
                EXPECT_EQ(own->parent(), nullptr);
                EXPECT_EQ(c.Window->pos(), Glav().mapToGlobal(centred));
            } else {
                EXPECT_EQ(own->parent(), Glav().windowHandle());
                EXPECT_EQ(c.Window->pos(), centred);
                EXPECT_EQ(c.Window->mapToGlobal(QPoint(0, 0)), Glav().mapToGlobal(centred));
            }
            EXPECT_TRUE(c.Window->windowFlags() & Qt::FramelessWindowHint);
            Click(c.Button);
            EXPECT_FALSE(c.Window->isVisible());
            EXPECT_TRUE(Glav().isEnabled());
        }
    }
}

TEST_P(OnMainWindowTest, TheErrorBoxIsDrawnInsideTheMainWindowOnABevelledPanel) {
    MessageBoxReport boxes;
    Application()->SetErrorReport(&boxes);
    QRect box;
    QImage screen;
    bool inside = false;
    bool buttonCovered = false;
    QPalette colours;
    AnswerWhenShown<QMessageBox>([this] { return Glav().findChild<QMessageBox*>(); },
                                 [&](QMessageBox& shown) {
                                     inside = !shown.isWindow();
                                     box = QRect(PlaceIn(Glav(), shown), shown.size());
                                     screen = Glav().grab().toImage();
                                     if (auto* panel = shown.parentWidget()->findChild<QFrame*>(
                                             QString(), Qt::FindDirectChildrenOnly))
                                         colours = panel->palette();
                                     QWidget* under =
                                         WidgetAt(Glav().ImageNew->geometry().center());
                                     buttonCovered = under != nullptr && under != Glav().ImageNew &&
                                                     !Glav().ImageNew->isAncestorOf(under);
                                     // A click on New beside the box reaches the veil, not the
                                     // button.
                                     QTest::mouseClick(Glav().windowHandle(), Qt::LeftButton, {},
                                                       Glav().ImageNew->geometry().center());
                                     // The keyboard is the box's: Escape closes it.
                                     PlatformKey(Qt::Key_Escape);
                                 });
    dialogs_.Answer(MapPath("missing.jkr"));
    TakeEvents();
    Key(Qt::Key_F2);
    Application()->SetErrorReport(&report_);

    EXPECT_TRUE(inside);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(box.topLeft(), Centred(Glav().size(), box.size()));
    EXPECT_TRUE(buttonCovered) << "the veil lies over the main window's buttons";
    // The panel: 5 light pixels left of and above the box, 5 dark ones right of and below it.
    const QRgb light = colours.color(QPalette::Light).rgb(),
               dark = colours.color(QPalette::Dark).rgb();
    ASSERT_NE(light, dark);
    const QPoint middle = box.center();
    for (int d = 1; d <= kDialogBevel; ++d) {
        EXPECT_EQ(screen.pixel(box.left() - d, middle.y()), light) << d;
        EXPECT_EQ(screen.pixel(middle.x(), box.top() - d), light) << d;
        EXPECT_EQ(screen.pixel(box.right() + d, middle.y()), dark) << d;
        EXPECT_EQ(screen.pixel(middle.x(), box.bottom() + d), dark) << d;
    }
    EXPECT_EQ(screen.pixel(box.left() + 1, box.top() + 1), qRgb(0, 0, 0)) << "the box is black";
    EXPECT_EQ(screen.pixel(box.left() - kDialogBevel - 1, middle.y()), qRgb(0, 0, 0))
        << "the main window around it";
    // Only the New command ran: the click beside the box did not start another.
    EXPECT_EQ(TakeEvents(), (Events{"dialog OpenDialogNew"}));

    // Gone with everything it brought, the keys are the main window's again.
    EXPECT_EQ(Glav().findChild<QMessageBox*>(), nullptr);
    EXPECT_EQ(WidgetAt(Glav().ImageNew->geometry().center()), Glav().ImageNew);
    PlatformKey(Qt::Key_F12);
    EXPECT_TRUE(game_->FormAvtor.isVisible());
    Click(game_->FormAvtor.ImageOK);
}

TEST_P(OnMainWindowTest, AFileDialogIsDrawnInsideTheMainWindowAndTakesTheTypedName) {
    ScratchDir folder;
    bool inside = false;
    QPoint place;
    QSize size;
    AnswerWhenShown<QFileDialog>(
        [this] { return Glav().findChild<QFileDialog*>(); },
        [&](QFileDialog& shown) {
            inside = !shown.isWindow();
            place = PlaceIn(Glav(), shown);
            size = shown.size();
            auto* edit = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->selectAll();
            // F12 typed into the dialog goes nowhere; the name goes into its field.
            PlatformKey(Qt::Key_F12);
            for (char typed : std::string("mine.sav"))
                QTest::keyClick(Glav().windowHandle(), typed);
            PlatformKey(Qt::Key_Return);
        });
    TakeEvents();
    const std::optional<std::string> chosen = QtFileDialogs().Run(
        DialogKind::SaveGame, "Сохранение кроссворда|*.sav", folder.path().string(), "*.sav");
    EXPECT_TRUE(inside);
    EXPECT_EQ(place, Centred(Glav().size(), size));
    EXPECT_EQ(chosen, folder.path().string() + "/mine.sav");
    EXPECT_FALSE(game_->FormAvtor.isVisible());
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(Glav().findChild<QFileDialog*>(), nullptr);
}

TEST_P(OnMainWindowTest, TheReplaceQuestionHasTheKeysOfTheMainWindowAndHoldsTheGame) {
    OpenPuzzle("small.jkr");
    TFormZamena& form = game_->FormZamena;
    questionWatch_.stop();  // answered here
    const struct {
        const char* Name;
        std::function<void()> Answer;
        bool Replace;
    } cases[] = {
        {"Yes", [&] { Click(form.ImageYes); }, true},
        // The compositor hands the keys to the main window alone.
        {"Escape", [&] { PlatformKey(Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        bool attached = false, unanswered = false;
        // An answer that went nowhere leaves the question open: No ends the wait then.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [&] {
            unanswered = form.isVisible();
            if (unanswered) Click(form.ImageNo);
        });
        QTimer::singleShot(0, &form, [&] {
            attached = form.windowHandle()->parent() == Glav().windowHandle() ||
                       form.windowHandle()->transientParent() == Glav().windowHandle();
            // The game takes nothing meanwhile: neither its keys nor the grid.
            PlatformKey(Qt::Key_F9);
            QTest::mouseClick(Glav().windowHandle(), Qt::LeftButton, {},
                              Glav().ImageList->mapTo(&Glav(), QPoint(7, 7)));
            c.Answer();
            fallback.start(1000);
        });
        EXPECT_EQ(form.Ask(SavePath("x.sav")), c.Replace) << c.Name;
        EXPECT_FALSE(unanswered) << c.Name << " did not answer the question";
        EXPECT_TRUE(attached) << c.Name;
        EXPECT_FALSE(form.isVisible()) << c.Name;
        EXPECT_FALSE(game_->FormResultat.isVisible()) << c.Name;
        EXPECT_EQ(Cell(1, 1), csEmpty) << c.Name;
        // Afterwards the keys are the game's again.
        PlatformKey(Qt::Key_F12);
        EXPECT_TRUE(game_->FormAvtor.isVisible()) << c.Name;
        Click(game_->FormAvtor.ImageOK);
    }
}

INSTANTIATE_TEST_SUITE_P(Session, OnMainWindowTest,
                         ::testing::Values(WindowPlacement::kPopupsOfMainWindow,
                                           WindowPlacement::kChildrenOfMainWindow),
                         [](const ::testing::TestParamInfo<WindowPlacement>& info) {
                             return info.param == WindowPlacement::kPopupsOfMainWindow
                                        ? std::string("NativeWayland")
                                        : std::string("XWayland");
                         });

// Where a window manager places windows: the error box is a window of the main window's, centred
// on it, so that it is kept above the full-screen main window.
TEST_F(GameTest, OnX11TheErrorBoxIsAWindowOfTheMainWindow) {
    MessageBoxReport boxes;
    Application()->SetErrorReport(&boxes);
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    QRect box;
    AnswerWhenShown<QMessageBox>(
        [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [&](QMessageBox& shown) {
            parent = shown.parentWidget();
            transientParent = shown.windowHandle()->transientParent();
            box = shown.geometry();
            shown.accept();
        });
    dialogs_.Answer(MapPath("missing.jkr"));
    Key(Qt::Key_F2);
    Application()->SetErrorReport(&report_);
    EXPECT_EQ(parent, &Glav());
    EXPECT_EQ(transientParent, Glav().windowHandle());
    // Centred once it has taken its size, which a message box does only when it is shown.
    EXPECT_EQ(box.topLeft(), Glav().mapToGlobal(Centred(Glav().size(), box.size())));
}

TEST_F(GameTest, OnX11AFileDialogIsCentredOverTheMainWindowUntilThePlayerResizesIt) {
    ScratchDir folder;
    QRect shownAt, resizedTo;
    AnswerWhenShown<QFileDialog>(
        [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
        [&](QFileDialog& shown) {
            shownAt = shown.geometry();
            shown.resize(shown.width() - 100, shown.height() - 60);
            resizedTo = shown.geometry();
            shown.reject();
        });
    QtFileDialogs().Run(DialogKind::OpenPuzzle, "Duredero vazizozare |*.jkr",
                        folder.path().string(), "");
    EXPECT_EQ(shownAt.topLeft(), Glav().mapToGlobal(Centred(Glav().size(), shownAt.size())));
    EXPECT_EQ(resizedTo.size(), shownAt.size() - QSize(100, 60));
    EXPECT_EQ(resizedTo.topLeft(), shownAt.topLeft()) << "a resize by the player moves nothing";
}

}  // namespace
}  // namespace nonogram::testing
