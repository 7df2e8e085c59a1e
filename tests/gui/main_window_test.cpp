// The main window: its components, the button column placed from the screen size, the
// indicator's place, and the button sprites.
#include <gtest/gtest.h>

#include "display/sprites.h"
#include "window_fixture.h"

namespace nonogram::testing {
namespace {

struct ColumnCase {
    QSize Screen;
    int Left;
    // In the cases below the first five tops step by 60 from 20, while the last two hang from the
    // bottom edge at height - 120 and height - 60: a height of 600 gives 480 and 540.
    std::array<int, 7> Tops;  // New, Open, Save, Check, Exit, About, Help
    QPoint Indicator;
};

class ButtonColumn : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ButtonColumn, FollowsTheScreenSize) {
    const ColumnCase& c = GetParam();
    Window window(c.Screen);
    const auto buttons = window.Form->Buttons();
    // The index pairs each button with its entry in Tops, so Buttons() must return no more than
    // seven buttons, in the order listed there.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(c.Left, c.Tops[i], 150, 40)) << "button " << i;
    }
    EXPECT_EQ(window.Form->Image4->pos(), c.Indicator);
    EXPECT_EQ(window.Form->Image4->size(), QSize(100, 22));
}

// Left is the width less 170, and the indicator sits at x = (width - 290) / 2, y = height - 22.
// The widths 1365 and 1366 pin the rounding: 1075 / 2 is cut to 537, while 1076 / 2 is exactly
// 538.
INSTANTIATE_TEST_SUITE_P(
    Screens, ButtonColumn,
    ::testing::Values(ColumnCase{{1024, 768}, 854, {20, 80, 140, 200, 260, 648, 708}, {367, 746}},
                      ColumnCase{{800, 600}, 630, {20, 80, 140, 200, 260, 480, 540}, {255, 578}},
                      ColumnCase{{1365, 768}, 1195, {20, 80, 140, 200, 260, 648, 708}, {537, 746}},
                      ColumnCase{
                          {1366, 768}, 1196, {20, 80, 140, 200, 260, 648, 708}, {538, 746}}));

TEST(MainWindow, KeysBecomeVirtualKeyCodes) {
    // F1 to F24 follow one another from 112, so Fn gives n + 111 (F12 is 123). Keys outside the
    // supported set, including function keys past F24 such as F35, must give 0.
    const std::pair<int, int> keys[] = {
        {Qt::Key_Escape, 27}, {Qt::Key_F1, 112},   {Qt::Key_F2, 113},  {Qt::Key_F3, 114},
        {Qt::Key_F4, 115},    {Qt::Key_F9, 120},   {Qt::Key_F12, 123}, {Qt::Key_F24, 135},
        {Qt::Key_A, 0},       {Qt::Key_Return, 0}, {Qt::Key_Space, 0}, {Qt::Key_F35, 0},
    };
    for (const auto& [key, code] : keys) EXPECT_EQ(VirtualKeyCode(key), code) << key;
}

TEST(MainWindow, IsABorderlessBlackWindowOverTheScreen) {
    Window window;
    window.Show();
    TFormGlav& form = *window.Form;
    EXPECT_EQ(form.windowTitle(), QString("Duredero vazizozare"));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.geometry(), QRect(0, 0, 1024, 768));
    // Full screen, so that a desktop panel cannot cover the buttons at the bottom.
    EXPECT_TRUE(form.windowState() & Qt::WindowFullScreen);
    // grab() renders the widget itself instead of reading the screen, so other windows on the
    // desktop cannot change these pixels.
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(500, 400), qRgb(0, 0, 0));
}

TEST(MainWindow, ComponentsHaveTheirSizesVisibilityAndStacking) {
    Window window;
    window.Show();
    TFormGlav& f = *window.Form;
    struct Expect {
        QWidget* Widget;
        QSize Size;
        bool Visible;
    };
    // The rows run from the bottom of the stack to the top, so their order is part of the test.
    const Expect components[] = {
        {f.ImageNew, {150, 40}, true},    {f.ImageOpen, {150, 40}, true},
        {f.ImageSave, {150, 40}, true},   {f.ImageCheck, {150, 40}, true},
        {f.ImageExit, {150, 40}, true},   {f.ImageAvtor, {150, 40}, true},
        {f.ImageHelp, {150, 40}, true},   {f.Imageform, {1000, 1000}, false},
        {f.ImageList, {800, 600}, false}, {f.ImageP2, {204, 204}, true},
        {f.ImageP1, {50, 50}, false},     {f.Image4, {100, 22}, false},
    };
    QList<QWidget*> stacking;
    // Qt keeps child widgets in stacking order, later ones drawn over earlier ones. Children that
    // are not widgets are left out so that the positions count widgets alone.
    for (QObject* child : f.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) stacking.push_back(widget);
    }
    // Starting at -1 lets the first widget stand at place 0. A widget that is not a child gives
    // indexOf -1, which is never greater than previous, so it fails here too.
    int previous = -1;
    for (const Expect& e : components) {
        EXPECT_EQ(e.Widget->size(), e.Size) << e.Widget->metaObject()->className();
        EXPECT_EQ(e.Widget->isVisible(), e.Visible);
        const int place = static_cast<int>(stacking.indexOf(e.Widget));
        EXPECT_GT(place, previous) << "stacking order";
        previous = place;
    }
    // Nothing else lies on the window: the sheets are read from the sprites, and the commands
    // run the loaders and the writer directly.
    EXPECT_EQ(stacking.size(), std::size(components));
    EXPECT_FALSE(f.PuzzleOpen());
    EXPECT_EQ(f.ImageNew->cursor().shape(), Qt::PointingHandCursor);
}

// Sheet row of the band shown on button row y: 39 sheet rows stretched over 40, the band's
// fortieth row never shown.
int SheetRow(int band, int y) { return 40 * band + (y <= 19 ? y : y - 1); }

// Compares the button's whole surface with its band of the sheet, where the normal sprite fills
// columns 0 to 149 and the pressed one columns 150 to 299.
void ExpectSprite(const ImageButton& button, bool pressed) {
    const QImage& sheet = ButtonSheet();
    const QImage& surface = button.Surface();
    // A wrong size ends this helper before pixels are read outside the image; the calling test
    // still goes on.
    ASSERT_EQ(surface.size(), QSize(150, 40));
    const int left = pressed ? 150 : 0;
    // Differences are counted so that a wrong sprite gives one failure and not up to 6000.
    int mismatches = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 150; ++x) {
            // For band 2, button rows 19 and 20 both show sheet row 99, and button row 39 shows
            // row 118.
            mismatches += surface.pixel(x, y) != sheet.pixel(left + x, SheetRow(button.Band(), y));
        }
    }
    EXPECT_EQ(mismatches, 0) << "band " << button.Band() << (pressed ? " pressed" : " normal");
}

TEST(MainWindow, ButtonsShowTheirBandsNormalSprite) {
    Window window;
    const auto buttons = window.Form->Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The position in Buttons() doubles as the band number, which other checks here rely on
        // when they use an index to pick a button.
        EXPECT_EQ(buttons[i]->Band(), static_cast<int>(i));
        ExpectSprite(*buttons[i], false);
    }
}

// The image buttons' press and release rules, with real pointer events on the window.
struct ButtonGesture {
    const char* Name;
    Qt::MouseButton Button;
    int PressOn;           // index of the button pressed
    int ReleaseOn;         // index of the button released over, -1 for the black background
    std::vector<int> Run;  // buttons whose release handler runs
};

class ButtonCapture : public ::testing::TestWithParam<ButtonGesture> {};

TEST_P(ButtonCapture, ReleaseGoesWhereTheRulesSay) {
    const ButtonGesture& g = GetParam();
    Window window;
    window.Show();
    const auto buttons = window.Form->Buttons();
    std::vector<int> run;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The real handlers are replaced before any press, so a gesture only records an index and
        // runs no game command. The index is captured by value because the loop variable changes.
        buttons[i]->MouseUp = [&run, i] { run.push_back(static_cast<int>(i)); };
    }
    const auto centre = [&](int i) {
        return buttons[static_cast<std::size_t>(i)]->geometry().center();
    };
    window.Press(g.Button, centre(g.PressOn));
    // The pressed sprite must appear on the press itself, before any release, for each mouse
    // button tried.
    ExpectSprite(*buttons[static_cast<std::size_t>(g.PressOn)], true);
    const QPoint releaseAt = g.ReleaseOn >= 0 ? centre(g.ReleaseOn) : QPoint(400, 300);
    window.Move(releaseAt);
    window.Release(g.Button, releaseAt);
    // The whole list is compared, so a handler that runs twice, or a second button's handler
    // running as well, fails too.
    EXPECT_EQ(run, g.Run) << g.Name;
    if (g.ReleaseOn >= 0 && g.ReleaseOn != g.PressOn) {
        ExpectSprite(*buttons[static_cast<std::size_t>(g.ReleaseOn)], false);
    }
}

// A left press belongs to the button it began on, so pressing 0 and releasing over 1 or the
// background runs 0. A right release goes to whatever lies under the pointer: over 1 it runs 1,
// over the background nothing.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonCapture,
    ::testing::Values(ButtonGesture{"left click", Qt::LeftButton, 0, 0, {0}},
                      ButtonGesture{"left off the button", Qt::LeftButton, 0, -1, {0}},
                      ButtonGesture{"left onto another", Qt::LeftButton, 0, 1, {0}},
                      ButtonGesture{"right click", Qt::RightButton, 3, 3, {3}},
                      ButtonGesture{"right onto another", Qt::RightButton, 0, 1, {1}},
                      ButtonGesture{"right off the button", Qt::RightButton, 0, -1, {}},
                      ButtonGesture{"middle click", Qt::MiddleButton, 6, 6, {6}}));

}  // namespace
}  // namespace nonogram::testing
