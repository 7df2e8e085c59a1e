// The result, exit and about windows: place, panel, texts, buttons, and what is drawn.
#include <QFontInfo>
#include <QFontMetrics>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "display/sprites.h"
#include "tests/gui/game_fixture.h"

namespace nonogram::testing {
namespace {

const QColor kAqua(0, 255, 255);

struct LabelCase {
    QLabel* Label;
    QRect Geometry;  // an empty size: sized to its text
    std::string Text;
    int PixelSize;
    bool Bold, Italic, Underline, WordWrap;
};

struct ButtonCase {
    ImageButton* Button;
    QPoint Place;
    // Bands 0 to 6 belong to the main window's column; the windows here use 7 for OK, 8 for Yes
    // and 9 for No.
    int Band;
};

// Each helper takes the window and the values expected of it. ExpectWindow requires a hidden
// window, so it has to run before anything shows the form; ExpectAquaText shows the window and
// hides it again.
class OverlayWindowsTest : public GameTest {
  protected:
    void ExpectWindow(QWidget& window, QSize size) {
        EXPECT_EQ(window.size(), size);
        // The window is centred on the 1024 x 768 screen: a size of 350 x 160 belongs at (337,
        // 304).
        EXPECT_EQ(window.pos(), QPoint((1024 - size.width()) / 2, (768 - size.height()) / 2));
        EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(window.isWindow());
        EXPECT_TRUE(window.isHidden());
    }

    // The bevelled black panel over the whole window: light top and left edges, dark bottom and
    // right edges, 5 pixels wide, black inside.
    void ExpectPanel(QWidget& window, QFrame* panel) {
        EXPECT_EQ(panel->geometry(), QRect(QPoint(0, 0), window.size()));
        // Grabbing also works on a hidden window, so the panel can be checked without showing the
        // form.
        const QImage shot = window.grab().toImage();
        const int w = shot.width(), h = shot.height();
        const QRgb light = panel->palette().color(QPalette::Light).rgb();
        const QRgb dark = panel->palette().color(QPalette::Dark).rgb();
        // With equal colours the edge checks below could not tell a raised bevel from a sunken
        // one.
        ASSERT_NE(light, dark);
        for (int d = 0; d < 5; ++d) {
            // Each edge is sampled at its middle, away from the corners where the light and dark
            // sides meet.
            EXPECT_EQ(shot.pixel(d, h / 2), light) << d;
            EXPECT_EQ(shot.pixel(w / 2, d), light) << d;
            EXPECT_EQ(shot.pixel(w - 1 - d, h / 2), dark) << d;
            EXPECT_EQ(shot.pixel(w / 2, h - 1 - d), dark) << d;
        }
        EXPECT_EQ(shot.pixel(5, h / 2), qRgb(0, 0, 0));
        // Together with the pixel at x = 5 this fixes the bevel's inner limit: in a 350 x 160
        // window, (344, 154) is the last pixel before the dark edges.
        EXPECT_EQ(shot.pixel(w - 6, h - 6), qRgb(0, 0, 0));
    }

    void ExpectLabels(QWidget& window, const std::vector<LabelCase>& cases) {
        for (const LabelCase& c : cases) {
            QLabel& label = *c.Label;
            // Mapping to the window gives the right place even when the label is a child of the
            // panel and not of the window.
            const QPoint place = label.mapTo(&window, QPoint(0, 0));
            EXPECT_EQ(place, c.Geometry.topLeft()) << c.Text;
            if (!c.Geometry.size().isEmpty()) {
                EXPECT_EQ(label.size(), c.Geometry.size()) << c.Text;
            } else {
                EXPECT_EQ(label.size(), label.sizeHint()) << c.Text;
            }
            EXPECT_EQ(label.text().toStdString(), c.Text);
            // Plain text keeps Qt from treating a text that looks like markup as formatting, which
            // matters for a label that shows a file name.
            EXPECT_EQ(label.textFormat(), Qt::PlainText);
            EXPECT_EQ(label.wordWrap(), c.WordWrap) << c.Text;
            const QFont font = label.font();
            // family() returns the name that was asked for, so this holds even where the font is
            // not installed and another is drawn in its place.
            EXPECT_EQ(font.family(), QStringLiteral("Times New Roman"));
            EXPECT_EQ(font.pixelSize(), c.PixelSize) << c.Text;
            EXPECT_EQ(font.bold(), c.Bold) << c.Text;
            EXPECT_EQ(font.italic(), c.Italic) << c.Text;
            EXPECT_EQ(font.underline(), c.Underline) << c.Text;
            EXPECT_EQ(label.palette().color(QPalette::WindowText), kAqua);
            // The whole text fits in the label.
            const QRect needed = QFontMetrics(font).boundingRect(
                QRect(0, 0, label.width(), 10000), c.WordWrap ? Qt::TextWordWrap : 0, label.text());
            // The text is measured at the label's own width with 10000 pixels of height to spare,
            // so a text that wraps onto too many lines shows up as too tall instead of being cut.
            EXPECT_LE(needed.width(), label.width()) << c.Text;
            EXPECT_LE(needed.height(), label.height()) << c.Text;
        }
    }

    // Drawn in aqua on black where the label shows, while shown.
    void ExpectAquaText(QWidget& window, QLabel* label) {
        window.show();
        const QImage shot = window.grab().toImage();
        // The label itself must not be hidden when this helper is called, since showing the window
        // does not show a child that was hidden explicitly.
        const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
        int aqua = 0, other = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                // Aqua, or aqua blended into black where the glyphs' edges are smoothed.
                if (colour.red() == 0 && colour.green() == colour.blue() && colour.green() > 0)
                    ++aqua;
                else if (colour != QColor(Qt::black))
                    ++other;
            }
        }
        // A minimum count makes an empty or undrawn label fail; without it an all-black area would
        // pass the check on other colours.
        EXPECT_GT(aqua, 50) << label->text().toStdString();
        // A smoothed edge such as (0, 128, 128) counts as aqua, but (0, 128, 255) or grey counts
        // as other, so anything else drawn over the label's area is caught.
        EXPECT_EQ(other, 0) << label->text().toStdString();
        window.hide();
    }

    void ExpectButtons(QWidget& window, const std::vector<ButtonCase>& cases) {
        const QImage& sheet = ButtonSheet();
        for (const ButtonCase& c : cases) {
            EXPECT_EQ(c.Button->mapTo(&window, QPoint(0, 0)), c.Place) << c.Band;
            EXPECT_EQ(c.Button->size(), QSize(150, 40));
            EXPECT_EQ(c.Button->Band(), c.Band);
            // The normal sprite, 39 sheet rows stretched onto 40: first and last rows as in the
            // sheet.
            const QImage& surface = c.Button->Surface();
            // Every seventh column is enough of a sample here; the full comparison of a surface is
            // made in the main window's tests.
            for (int x = 0; x < 150; x += 7) {
                EXPECT_EQ(surface.pixel(x, 0), sheet.pixel(x, 40 * c.Band)) << c.Band << " x " << x;
                // The last button row shows the band's row 38, not 39: for band 7 that is sheet
                // row 318.
                EXPECT_EQ(surface.pixel(x, 39), sheet.pixel(x, 40 * c.Band + 38))
                    << c.Band << " x " << x;
            }
            EXPECT_EQ(c.Button->cursor().shape(), Qt::PointingHandCursor);
        }
    }
};

TEST_F(OverlayWindowsTest, ResultWindow) {
    TFormResultat& form = game_->FormResultat;
    ExpectWindow(form, QSize(350, 160));
    ExpectPanel(form, form.Panel);
    ExpectLabels(form, {{form.LabelYes, QRect(24, 8, 297, 89),
                         "  Поздравляю, вы       справились!!!", 37, true, true, false, true},
                        {form.LabelNo, QRect(24, 8, 297, 89),
                         " Попробуйте ещё             разок...", 37, true, true, false, true}});
    // Both labels fill the same rectangle, so they start hidden and at most one may be shown at a
    // time.
    EXPECT_TRUE(form.LabelYes->isHidden());
    EXPECT_TRUE(form.LabelNo->isHidden());
    ExpectButtons(form, {{form.ImageOK, QPoint(100, 108), 7}});
    form.LabelYes->show();
    ExpectAquaText(form, form.LabelYes);
    // LabelYes has to go before LabelNo is shown, or both texts would be drawn in the same place
    // and grabbed together.
    form.LabelYes->hide();
    form.LabelNo->show();
    ExpectAquaText(form, form.LabelNo);
}

TEST_F(OverlayWindowsTest, ExitWindow) {
    TFormExit& form = game_->FormExit;
    ExpectWindow(form, QSize(420, 160));
    ExpectPanel(form, form.Panel1);
    // The zero size makes ExpectLabels compare the label with its size hint, because its extent
    // depends on the font's metrics.
    ExpectLabels(form, {{form.Label1, QRect(50, 24, 0, 0), "Надоело что-ли???", 37, true, true,
                         false, false}});
    // Two buttons 150 wide at 40 and 230 leave 40 pixels at each side of the 420-pixel window and
    // 40 between them.
    ExpectButtons(form, {{form.ImageYes, QPoint(40, 92), 8}, {form.ImageNo, QPoint(230, 92), 9}});
    ExpectAquaText(form, form.Label1);
}

TEST_F(OverlayWindowsTest, AboutWindow) {
    TFormAvtor& form = game_->FormAvtor;
    ExpectWindow(form, QSize(400, 300));
    ExpectPanel(form, form.Panel1);
    ExpectLabels(
        form,
        {{form.Label1, QRect(200, 32, 169, 105), kAboutParagraph, 13, false, false, false, true},
         {form.Label2, QRect(16, 176, 353, 17), "По вопросам и предложениям обращайтесь ко мне...",
          13, false, false, false, false},
         {form.Label3, QRect(296, 200, 81, 17), kContactAddress, 13, false, true, true, false}});
    // rfind with position 0 can match only at the start, so this tests a prefix. With the next
    // check it requires an indent of exactly three spaces.
    EXPECT_EQ(std::string(kAboutParagraph).rfind("   ", 0), 0u);
    EXPECT_NE(std::string(kAboutParagraph)[3], ' ');
    ExpectButtons(form, {{form.ImageOK, QPoint(125, 240), 7}});
    for (auto [rule, top] : {std::pair{form.Panel2, 24}, {form.Panel3, 152}}) {
        EXPECT_EQ(rule->geometry(), QRect(192, top, 185, 1));
        EXPECT_EQ(rule->lineWidth(), 1);
    }
    // The picture unscaled at the top left of its 161 x 161 control.
    EXPECT_EQ(form.Image1->geometry(), QRect(8, 8, 161, 161));
    form.show();
    const QImage shot = form.grab().toImage();
    const QImage& picture = AboutPicture();
    // Samples run along both diagonals of the picture, offset by its place at (8, 8), so a picture
    // that is shifted, mirrored or scaled does not match.
    for (int i = 0; i < 160; i += 9) {
        EXPECT_EQ(shot.pixel(8 + i, 8 + i), picture.pixel(i, i)) << i;
        EXPECT_EQ(shot.pixel(8 + 159 - i, 8 + i), picture.pixel(159 - i, i)) << i;
    }
    form.hide();
    for (QLabel* label : {form.Label1, form.Label2, form.Label3}) ExpectAquaText(form, label);
}

TEST_F(OverlayWindowsTest, ReplaceQuestion) {
    TFormZamena& form = game_->FormZamena;
    ExpectWindow(form, QSize(460, 190));
    ExpectPanel(form, form.Panel1);
    ExpectButtons(form, {{form.ImageYes, QPoint(60, 130), 8}, {form.ImageNo, QPoint(250, 130), 9}});
    const QFont font = form.Label1->font();
    const struct {
        QString Name;
        std::string Text;
    } cases[] = {
        {QStringLiteral("первая.sav"), "Файл «первая.sav» уже есть.\nЗаменить его?"},
        {QString(300, QLatin1Char('x')) + QStringLiteral(".sav"), ""},  // shortened in the middle
    };
    for (const auto& c : cases) {
        // The label's font is passed in because how much of a name fits on the line depends on its
        // metrics.
        const QString text = ReplaceQuestionText(c.Name, font);
        form.Label1->setText(text);
        // The shortened text varies with the font, so for the long name the function's own result
        // is the expected label text, and the checks after the loop cover its form.
        const std::string expected = c.Text.empty() ? text.toStdString() : c.Text;
        ExpectLabels(
            form, {{form.Label1, QRect(20, 16, 420, 100), expected, 24, true, true, false, true}});
        ExpectAquaText(form, form.Label1);
        // The question keeps its two lines: the name fits the first.
        const auto height = [&](const QString& lines) {
            return QFontMetrics(font)
                .boundingRect(QRect(0, 0, 420, 1000), Qt::TextWordWrap, lines)
                .height();
        };
        // Two one-letter lines give the height of exactly two lines. A name that wrapped would add
        // a third line and make the question taller.
        EXPECT_EQ(height(text), height(QStringLiteral("Ф\nЗ"))) << expected;
    }
    // The long name must contain the ellipsis character and still end in its extension, so the
    // player can see what kind of file is meant.
    EXPECT_TRUE(ReplaceQuestionText(cases[1].Name, font).contains(QChar(0x2026)));
    EXPECT_TRUE(ReplaceQuestionText(cases[1].Name, font)
                    .endsWith(QStringLiteral(".sav» уже есть.\nЗаменить его?")));
}

TEST_F(OverlayWindowsTest, TheReplaceQuestionWaitsForItsAnswerAndTheGameTakesNoInputMeanwhile) {
    OpenPuzzle("small.jkr");
    TFormZamena& form = game_->FormZamena;
    questionWatch_.stop();  // answered here
    watched_ = nullptr;
    // Drops the events of opening the puzzle, so that each round below compares only its own.
    TakeEvents();
    // A clicked button plays the sound while it still shows its pressed sprite.
    const struct {
        const char* Name;
        std::function<void()> Answer;
        bool Replace;
        std::string Sound;
    } cases[] = {
        {"Yes", [&] { Click(form.ImageYes); }, true, "play sounds/button.wav pressed"},
        {"No", [&] { Click(form.ImageNo); }, false, "play sounds/button.wav pressed"},
        {"Escape", [&] { QTest::keyClick(&form, Qt::Key_Escape); }, false,
         "play sounds/button.wav"},
        {"a close", [&] { form.close(); }, false, "play sounds/button.wav"},
    };
    for (const auto& c : cases) {
        watched_ = nullptr;
        bool shown = false, active = false, transient = false;
        // Ask() does not return until the question is answered, so the checks and the answer are
        // queued first and run from the event loop inside it. The flags captured by reference are
        // read only after Ask() has returned.
        QTimer::singleShot(0, &form, [&] {
            shown = form.isVisible();
            active = QTest::qWaitForWindowActive(&form);
            transient = form.windowHandle()->transientParent() == Glav().windowHandle();
            // The main window is blocked: its keys and the grid do nothing.
            QTest::keyClick(Glav().windowHandle(), Qt::Key_F9);
            QTest::mouseClick(Glav().windowHandle(), Qt::LeftButton, {},
                              Glav().ImageList->mapTo(&Glav(), QPoint(7, 7)));
            c.Answer();
        });
        // Only Yes gives true. No, Escape and closing the window all count as a refusal.
        EXPECT_EQ(form.Ask(SavePath("x.sav")), c.Replace) << c.Name;
        EXPECT_TRUE(shown && active && transient) << c.Name;
        EXPECT_FALSE(form.isVisible()) << c.Name;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Glav())) << c.Name << ": the keys are the game's";
        EXPECT_FALSE(game_->FormResultat.isVisible()) << c.Name;
        EXPECT_EQ(Cell(1, 1), csEmpty) << c.Name;
        EXPECT_EQ(TakeEvents(), Events{c.Sound}) << c.Name;
        // The question window is reused in the next round, so a clicked button must have returned
        // to its normal sprite.
        EXPECT_EQ(Sprite(form.ImageYes), "normal");
        EXPECT_EQ(Sprite(form.ImageNo), "normal");
    }
}

TEST_F(OverlayWindowsTest, AShownWindowIsKeptAboveTheMainWindowAndHasTheKeyboard) {
    OpenPuzzle(kDefaultPuzzleName);
    const struct {
        int Key;
        QWidget* Window;
        ImageButton* Button;
    } cases[] = {
        {Qt::Key_F9, &game_->FormResultat, game_->FormResultat.ImageOK},
        {Qt::Key_Escape, &game_->FormExit, game_->FormExit.ImageNo},
        {Qt::Key_F12, &game_->FormAvtor, game_->FormAvtor.ImageOK},
    };
    // The windows are hidden and shown again, not rebuilt, so the second round checks that the
    // parent link and the activation survive a hide.
    for (int round = 0; round < 2; ++round) {  // the second showing as the first
        for (const auto& c : cases) {
            Key(c.Key);
            ASSERT_TRUE(c.Window->isVisible());
            // A dialog of the main window: a window manager keeps it above the full-screen main
            // window, also while the main window is not the active one.
            EXPECT_EQ(c.Window->windowType(), Qt::Dialog);
            // The native window exists only once it has been created for showing, and the next
            // line dereferences it.
            ASSERT_NE(c.Window->windowHandle(), nullptr);
            EXPECT_EQ(c.Window->windowHandle()->transientParent(), Glav().windowHandle());
            EXPECT_TRUE(QTest::qWaitForWindowActive(c.Window)) << "round " << round;
            // Each window is closed by a button that keeps the game running, No for the exit
            // window, so that the next key finds the main window ready.
            Click(c.Button);
            EXPECT_FALSE(c.Window->isVisible());
        }
    }
}

TEST_F(OverlayWindowsTest, RightButtonClicksWorkTheButtonsToo) {
    Key(Qt::Key_Escape);
    TFormExit& form = game_->FormExit;
    // The mouse events below go to the native window, so it has to be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TakeEvents();
    // (75, 20) is the middle of a 150 x 40 button, mapped to the window's coordinates.
    const QPoint at = form.ImageNo->mapTo(&form, QPoint(75, 20));
    QTest::mousePress(form.windowHandle(), Qt::RightButton, {}, at);
    EXPECT_EQ(Sprite(form.ImageNo), "pressed");
    QTest::mouseRelease(form.windowHandle(), Qt::RightButton, {}, at);
    EXPECT_EQ(TakeEvents(), Events{"play sounds/button.wav"});
    EXPECT_FALSE(form.isVisible());
    // Answering No must leave the main window able to take input again.
    EXPECT_TRUE(Glav().isEnabled());
}

TEST_F(OverlayWindowsTest, YesPressedAndReleasedOffTheButtonStillQuits) {
    Key(Qt::Key_Escape);
    TFormExit& form = game_->FormExit;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {},
                      form.ImageYes->mapTo(&form, QPoint(75, 20)));
    // Yes covers x 40 to 189 and y 92 to 131, so (400, 10) is inside the window but off both
    // buttons. The left press still belongs to Yes, and the release there runs its handler.
    QTest::mouseMove(form.windowHandle(), QPoint(400, 10));
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, QPoint(400, 10));
    // Quitting shows here as both the main window and the question being hidden.
    EXPECT_FALSE(Glav().isVisible());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace nonogram::testing
