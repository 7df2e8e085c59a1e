// A board that does not fit on the screen: where it goes, its clues that stay put while the grid
// scrolls under them, the wheel, the keys, the scroll bars and a drag held at an edge; and a board
// that fits, which keeps the layout's place with nothing added.
#include "display/board_viewport.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "display/clue_frame.h"
#include "display/miniature.h"
#include "model/screen_layout.h"
#include "tests/gui/deep_board.h"
#include "tests/gui/game_fixture.h"
#include "tests/gui/window_fixture.h"

namespace nonogram::testing {
namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

std::string Describe(const ViewAxis& a) {
    return "{" + std::to_string(a.Origin) + ", " + std::to_string(a.Frozen) + ", " +
           std::to_string(a.Scroll) + ", " + std::to_string(a.MaxScroll) + ", " +
           std::to_string(a.End) + "}";
}

struct PlaceCase {
    const char* Name;
    QSize Window;
    QRect Frame;
    QPoint GridOffset;
    QRect Preview;
    QRect Indicator;
    bool Fits;
    QRect View;
    ViewAxis X, Y;  // Origin, Frozen, Scroll, MaxScroll, End
    QRect HorizontalBar, VerticalBar;
};

TEST(PlaceBoard, KeepsTheLayoutsPlaceWhereItIsWholeAndClearElseShowsAView) {
    const PlaceCase cases[] = {
        {"1920 x 1080, 50 x 49, depths 12",
         {1920, 1080},
         {381, 63, 969, 954},
         {199, 199},
         {1716, 530, 204, 200},
         {815, 1058, 100, 22},
         true,
         {},
         {},
         {},
         {},
         {}},
        {"1024 x 768, 40 x 40, depths 4 and 6",
         {1024, 768},
         {53, 34, 729, 699},
         {109, 79},
         {847, 392, 164, 164},
         {367, 746, 100, 22},
         true,
         {},
         {},
         {},
         {},
         {}},
        {"1366 x 768, 20 x 44: clear of the indicator",
         {1366, 768},
         {411, 27, 354, 714},
         {34, 34},
         {1229, 384, 84, 180},
         {538, 746, 100, 22},
         true,
         {},
         {},
         {},
         {},
         {}},
        {"1366 x 768, 20 x 45: over the indicator, moved up without scrolling",
         {1366, 768},
         {411, 20, 354, 729},
         {34, 34},
         {1229, 382, 84, 184},
         {538, 746, 100, 22},
         false,
         {0, 0, 1176, 746},
         {411, 0, 0, 0, 1176},
         {17, 0, 0, 0, 746},
         {},
         {}},
        {"1366 x 768, 50 x 49, depths 12: down, the bar beside the frame",
         {1366, 768},
         {103, -93, 969, 954},
         {199, 199},
         {1162, 374, 204, 200},
         {538, 746, 100, 22},
         false,
         {0, 0, 1148, 746},
         {103, 0, 0, 0, 1148},
         {0, 199, 0, 210, 746},
         {},
         {1072, 0, 14, 746}},
        {"1024 x 768, 50 x 49, depths 12: both ways",
         {1024, 768},
         {-67, -93, 969, 954},
         {199, 199},
         {820, 374, 204, 200},
         {367, 746, 100, 22},
         false,
         {0, 0, 806, 732},
         {0, 199, 0, 165, 806},
         {0, 199, 0, 225, 732},
         {0, 732, 806, 14},
         {806, 0, 14, 732}},
        {"1024 x 768, 50 x 49, depths 1: down, moved in from the preview",
         {1024, 768},
         {15, -10, 804, 789},
         {34, 34},
         {820, 374, 204, 200},
         {367, 746, 100, 22},
         false,
         {0, 0, 806, 746},
         {2, 0, 0, 0, 806},
         {0, 34, 0, 45, 746},
         {},
         {806, 0, 14, 746}},
        {"1024 x 768, 50 x 10, depths 1 and 3: across, the bar under the frame",
         {1024, 768},
         {0, 282, 834, 204},
         {64, 34},
         {820, 452, 204, 44},
         {367, 746, 100, 22},
         false,
         {0, 0, 820, 732},
         {0, 64, 0, 15, 820},
         {282, 0, 0, 0, 732},
         {0, 486, 820, 14},
         {}},
        {"800 x 600, 50 x 30, depths 6 and 12: the frame past the window's left edge",
         {800, 600},
         {-179, 10, 969, 579},
         {199, 109},
         {596, 328, 204, 124},
         {255, 578, 100, 22},
         false,
         {0, 0, 582, 564},
         {0, 199, 0, 390, 582},
         {0, 109, 0, 15, 564},
         {0, 564, 582, 14},
         {582, 0, 14, 564}},
        {"400 x 300: row clues that would leave the grid too little room scroll with it",
         {400, 300},
         {-379, -327, 969, 954},
         {199, 199},
         {196, 140, 204, 200},
         {55, 278, 100, 22},
         false,
         {0, 0, 182, 264},
         {0, 0, 0, 795, 182},
         {0, 199, 0, 690, 264},
         {0, 264, 182, 14},
         {182, 0, 14, 264}},
    };
    for (const PlaceCase& c : cases) {
        const BoardPlace place =
            PlaceBoard({c.Window, c.Frame, c.GridOffset, c.Preview, c.Indicator});
        EXPECT_EQ(place.Fits, c.Fits) << c.Name;
        if (c.Fits) continue;
        EXPECT_EQ(place.View, c.View) << c.Name;
        EXPECT_EQ(place.X, c.X) << c.Name << ": " << Describe(place.X);
        EXPECT_EQ(place.Y, c.Y) << c.Name << ": " << Describe(place.Y);
        EXPECT_EQ(place.HorizontalBar, c.HorizontalBar) << c.Name;
        EXPECT_EQ(place.VerticalBar, c.VerticalBar) << c.Name;
        // Never over the preview, the indicator or the buttons' strip.
        const QRect used = place.View | place.HorizontalBar | place.VerticalBar;
        EXPECT_FALSE(used.intersects(c.Preview)) << c.Name;
        EXPECT_FALSE(used.intersects(c.Indicator)) << c.Name;
        EXPECT_LE(used.right(), PlayAreaWidth(c.Window.width()) - 1) << c.Name;
    }
}

TEST(PlaceBoard, WhatStaysPutAndWhatScrollsAlongAnAxis) {
    const struct {
        const char* Name;
        ViewAxis Axis;
        int Extent;
        int FrozenTo, From, To, At;
    } cases[] = {
        {"at the start", {0, 199, 0, 225, 732}, 954, 199, 199, 732, 199},
        {"two cells on", {0, 199, 30, 225, 732}, 954, 199, 229, 762, 199},
        // At the far end the frame stops three pixels short of the view's edge.
        {"at the end", {0, 199, 225, 225, 732}, 954, 199, 424, 954, 199},
        {"an axis that does not scroll", {103, 0, 0, 0, 1148}, 969, 0, 0, 969, 103},
    };
    for (const auto& c : cases) {
        const AxisSpan frozen = FrozenSpan(c.Axis, c.Extent);
        const AxisSpan scrolled = ScrolledSpan(c.Axis, c.Extent);
        EXPECT_EQ(frozen.From, 0) << c.Name;
        EXPECT_EQ(frozen.Length(), c.FrozenTo) << c.Name;
        EXPECT_EQ(frozen.At, c.Axis.Origin) << c.Name;
        EXPECT_EQ(scrolled.From, c.From) << c.Name;
        EXPECT_EQ(scrolled.To, c.To) << c.Name;
        EXPECT_EQ(scrolled.At, c.At) << c.Name;
    }
}

// The test platform's one screen is 1024 x 768, which a full-screen window keeps to: a main
// window made for another screen is given that screen's size as a normal window.
void CoverTheScreen(TFormGlav& form) {
    const QSize screen = form.ScreenSize();
    if (form.size() != screen) {
        form.setWindowState(Qt::WindowNoState);
        form.setGeometry(QRect(QPoint(0, 0), screen));
    }
    EXPECT_EQ(form.geometry(), QRect(QPoint(0, 0), screen));
}

// A turn of the wheel over the main window. (A wheel event sent by hand reaches only the widget
// it is sent to, so it goes to the window, where a real one ends up from the grid.)
void Wheel(TFormGlav& form, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent event(at, form.mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&form, &event);
}

// The deepest 50 x 49 board on a main window of the given screen.
struct DeepWindow : Window {
    explicit DeepWindow(QSize screen) : Window(screen) {
        Show();
        CoverTheScreen(*Form);
        picture = DeepestPicture();
        clues = CluesOf(picture);
        Load(50, 49, Depth(clues.Columns), Depth(clues.Rows), clues);
    }

    BoardViewport& Viewport() { return Form->Display().Viewport(); }
    QImage Shot() { return Form->grab().toImage(); }

    void Wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
        testing::Wheel(*Form, at, angle, modifiers);
    }

    Picture picture;
    Clues clues;
};

// The frame's pixel as the screen shows it: white is see-through, over the black window.
QRgb Shown(const QImage& frame, int x, int y) {
    const QRgb pixel = frame.pixel(x, y);
    return pixel == kWhite ? kBlack : pixel;
}

// Whether the screen shows the frame's block `source` at window point `at`; the first pixel that
// differs is printed.
::testing::AssertionResult ShowsFrameBlock(const QImage& shot, const QImage& frame, QRect source,
                                           QPoint at) {
    for (int dy = 0; dy < source.height(); ++dy) {
        for (int dx = 0; dx < source.width(); ++dx) {
            const QRgb want = Shown(frame, source.x() + dx, source.y() + dy);
            const QRgb got = shot.pixel(at.x() + dx, at.y() + dy) | 0xFF000000u;
            if (want != got) {
                return ::testing::AssertionFailure()
                       << "at (" << at.x() + dx << ", " << at.y() + dy << "): " << std::hex << got
                       << " instead of " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Everything a player reads while the board scrolls: above each column on screen, the clues of
// that column, at the view's top; left of each row, that row's clues, at the view's left; the
// corner; the grid's cells where they are; and nothing of the board in the preview's, the
// indicator's or the buttons' places.
void ExpectCluesBesideTheirLines(TFormGlav& f, const std::string& where) {
    const BoardViewport& viewport = f.Display().Viewport();
    const BoardPlace& place = viewport.Current();
    ASSERT_FALSE(place.Fits);
    const QImage shot = f.grab().toImage();
    const QImage& frame = f.Imageform->Surface();
    const QImage& grid = f.ImageList->Surface();
    const int td = f.board.TopDepth, ld = f.board.LeftDepth;
    const QRect shown = viewport.ShownGrid();
    const QPoint gridAt = f.ImageList->pos();
    const QPoint origin(place.X.Origin, place.Y.Origin);
    int columns = 0, rows = 0;
    for (int c = 1; c <= 50; ++c) {
        // Whole columns on screen only.
        if (CellOffset(c) < shown.left() || CellOffset(c) + CellPitch > shown.right()) continue;
        ++columns;
        for (int p = 1; p <= td; ++p) {
            const Box cell = ColumnClueCell(td, ld, c, p);
            const QRect source(cell.Left, cell.Top, CellPitch, CellPitch);
            const QPoint at(gridAt.x() + CellOffset(c), origin.y() + cell.Top);
            ASSERT_TRUE(ShowsFrameBlock(shot, frame, source, at))
                << where << ": column " << c << " position " << p;
        }
    }
    for (int r = 1; r <= 49; ++r) {
        if (CellOffset(r) < shown.top() || CellOffset(r) + CellPitch > shown.bottom()) continue;
        ++rows;
        for (int p = 1; p <= ld; ++p) {
            const Box cell = RowClueCell(td, ld, r, p);
            const QRect source(cell.Left, cell.Top, CellPitch, CellPitch);
            const QPoint at(origin.x() + cell.Left, gridAt.y() + CellOffset(r));
            ASSERT_TRUE(ShowsFrameBlock(shot, frame, source, at))
                << where << ": row " << r << " position " << p;
        }
        for (int c = 1; c <= 50; c += 7) {
            if (CellOffset(c) < shown.left() || CellOffset(c) + CellPitch > shown.right()) continue;
            const QPoint cell(CellOffset(c) + 7, CellOffset(r) + 7);
            ASSERT_EQ(shot.pixel(gridAt + cell) | 0xFF000000u, grid.pixel(cell))
                << where << ": cell " << c << ", " << r;
        }
    }
    const QRect corner(0, 0, FrameGridOffset(ld), FrameGridOffset(td));
    EXPECT_TRUE(ShowsFrameBlock(shot, frame, corner, origin)) << where << ": the corner";
    // The view shows most of the grid: at 1024 x 768, 39 of the 50 columns and 34 of the 49
    // rows at least, a partial line at an edge aside.
    EXPECT_GE(columns, 39) << where;
    EXPECT_GE(rows, 34) << where;

    // The preview and the indicator are whole, and nothing of the board lies over them.
    const QRect screen(QPoint(0, 0), f.size());
    for (ImageControl* control : {f.ImageP2, f.Image4}) {
        ASSERT_TRUE(screen.contains(control->geometry())) << where;
        const QImage& surface = control->Surface();
        if (!control->isVisible()) continue;
        for (int y = 0; y < control->height(); ++y) {
            for (int x = 0; x < control->width(); ++x) {
                ASSERT_EQ(shot.pixel(control->pos() + QPoint(x, y)), surface.pixel(x, y))
                    << where << ": " << control->metaObject()->className() << " " << x << ", " << y;
            }
        }
    }
    // Black between the view and the buttons, below the bars and around the preview.
    const QRect used = place.View | place.HorizontalBar | place.VerticalBar;
    for (int y = 0; y < f.height(); y += 5) {
        for (int x = used.right() + 1; x < ButtonColumnLeft(f.width()); x += 3) {
            if (f.ImageP2->geometry().contains(x, y)) continue;
            ASSERT_EQ(shot.pixel(x, y), kBlack) << where << ": " << x << ", " << y;
        }
    }
}

class ScrollingBoard : public ::testing::TestWithParam<QSize> {};

TEST_P(ScrollingBoard, CluesStayBesideTheirLinesWhereverTheGridIsScrolled) {
    DeepWindow w(GetParam());
    BoardViewport& viewport = w.Viewport();
    ASSERT_TRUE(viewport.Scrolls());
    EXPECT_EQ(w.Form->board.TopDepth, 12);
    EXPECT_EQ(w.Form->board.LeftDepth, 12);
    EXPECT_EQ(viewport.Scroll(), QPoint(0, 0)) << "a new board starts at its top left";
    const BoardPlace& place = viewport.Current();
    for (const QPoint scroll :
         {QPoint(0, 0), QPoint(place.X.MaxScroll, place.Y.MaxScroll),
          QPoint(std::min(75, place.X.MaxScroll), 15 * 7), QPoint(0, place.Y.MaxScroll)}) {
        viewport.ScrollTo(scroll);
        EXPECT_EQ(viewport.Scroll(), scroll);
        ExpectCluesBesideTheirLines(*w.Form,
                                    std::to_string(scroll.x()) + ", " + std::to_string(scroll.y()));
    }
    // Scrolled to its end, the grid's last row and column and the frame's far strips show.
    viewport.ScrollTo({place.X.MaxScroll, place.Y.MaxScroll});
    const QRect shown = viewport.ShownGrid();
    EXPECT_EQ(shown.bottom(), 735);
    EXPECT_EQ(shown.right(), 750);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScrollingBoard,
                         ::testing::Values(QSize(1024, 768), QSize(1366, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST(ScrollingBoard, AFittingBoardKeepsItsPlaceAndTheWheelAndTheKeysChangeNothing) {
    DeepWindow w(QSize(1920, 1080));
    TFormGlav& f = *w.Form;
    BoardViewport& viewport = w.Viewport();
    EXPECT_TRUE(viewport.Current().Fits);
    EXPECT_FALSE(viewport.Scrolls());
    EXPECT_EQ(f.Imageform->geometry(), QRect(381, 63, 969, 954));
    EXPECT_EQ(f.ImageList->geometry(), QRect(381 + 199, 63 + 199, 751, 736));
    EXPECT_TRUE(f.Imageform->mask().isEmpty());
    EXPECT_TRUE(f.ImageList->mask().isEmpty());
    EXPECT_EQ(viewport.ShownGrid(), QRect(0, 0, 751, 736));
    // The preview, wider than the strip, ends at the screen's edge; the indicator where it was.
    EXPECT_EQ(f.ImageP2->geometry(), QRect(1716, 530, 204, 200));
    EXPECT_EQ(f.Image4->pos(), QPoint(815, 1058));
    // Nothing but the main window's own components lies on it.
    EXPECT_TRUE(f.findChildren<QScrollBar*>().isEmpty());
    EXPECT_EQ(f.children().size(), 12);

    const QImage before = w.Shot();
    for (const int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End}) {
        QTest::keyClick(f.windowHandle(), static_cast<Qt::Key>(key));
    }
    w.Wheel(w.CellPoint(10, 10), QPoint(0, -360));
    EXPECT_EQ(w.Shot(), before);
    EXPECT_EQ(viewport.Scroll(), QPoint(0, 0));
}

TEST(ScrollingBoard, ABoardThatFitsAfterOneThatScrolledIsPlacedAsEver) {
    DeepWindow w(QSize(1024, 768));
    TFormGlav& f = *w.Form;
    w.Viewport().ScrollTo({90, 120});
    for (const bool savedGame : {false, true}) {
        w.Load(5, 5, 2, 3, {}, savedGame);
        EXPECT_TRUE(w.Viewport().Current().Fits);
        EXPECT_EQ(f.Imageform->geometry(), QRect(337, 312, 159, 144));
        EXPECT_EQ(f.ImageList->geometry(), QRect(337 + 64, 312 + 49, 76, 76));
        EXPECT_TRUE(f.Imageform->mask().isEmpty());
        EXPECT_TRUE(f.ImageList->mask().isEmpty());
        for (QScrollBar* bar : f.findChildren<QScrollBar*>()) EXPECT_FALSE(bar->isVisible());
        // Nothing of the large board is left: the play area is black but for the small frame,
        // which shows its own pixels.
        const QImage shot = w.Shot();
        const QRect frame = f.Imageform->geometry();
        for (int y = 0; y < 768; y += 3) {
            for (int x = 0; x < 834; x += 3) {
                const QRgb want = frame.contains(x, y)
                                      ? Shown(f.Imageform->Surface(), x - frame.x(), y - frame.y())
                                      : kBlack;
                if (f.ImageList->geometry().contains(x, y)) continue;
                ASSERT_EQ(shot.pixel(x, y) | 0xFF000000u, want) << x << ", " << y;
            }
        }
        // The wheel and the keys do nothing now.
        w.Wheel(w.CellPoint(2, 2), {0, -120});
        QTest::keyClick(f.windowHandle(), Qt::Key_End);
        EXPECT_EQ(f.Imageform->geometry(), QRect(337, 312, 159, 144));
    }
    // The large board again starts at its top left.
    w.Load(50, 49, 12, 12, w.clues);
    EXPECT_EQ(w.Viewport().Scroll(), QPoint(0, 0));
    ExpectCluesBesideTheirLines(f, "loaded again");
}

TEST(ScrollingBoard, KeysAndTheWheelScrollByCellsPagesAndEnds) {
    DeepWindow w(QSize(1024, 768));
    TFormGlav& f = *w.Form;
    BoardViewport& viewport = w.Viewport();
    // The grid's part on screen: 607 x 533 pixels, so a page is 34 rows.
    const struct {
        const char* Name;
        std::function<void()> Do;
        QPoint Scroll;
    } steps[] = {
        {"Down", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Down); }, {0, 15}},
        {"Right", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Right); }, {15, 15}},
        {"Up", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Up); }, {15, 0}},
        {"Up at the top", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Up); }, {15, 0}},
        {"Left", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Left); }, {0, 0}},
        {"Page Down", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_PageDown); }, {0, 225}},
        {"Page Up", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_PageUp); }, {0, 0}},
        {"End", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_End); }, {0, 225}},
        {"Home", [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Home); }, {0, 0}},
        {"a notch down",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {0, -120});
         },
         {0, 45}},
        {"half a notch",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {0, -60});
         },
         {0, 45}},
        {"the other half",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {0, -60});
         },
         {0, 90}},
        {"a notch up",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {0, 120});
         },
         {0, 45}},
        {"Shift: across",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {0, -240}, Qt::ShiftModifier);
         },
         {90, 45}},
        {"a wheel that tilts",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {120, 0});
         },
         {45, 45}},
        {"far down",
         [&] {
             w.Wheel(w.CellPoint(5, 5), {0, -1200});
         },
         {45, 225}},
    };
    for (const auto& step : steps) {
        step.Do();
        EXPECT_EQ(viewport.Scroll(), step.Scroll) << step.Name;
    }
    // No key of the board's ran a command; the bars show where the view is.
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(w.Sound.Played.empty());
    const QList<QScrollBar*> bars = f.findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (QScrollBar* bar : bars) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(bar->value(), bar->orientation() == Qt::Horizontal ? 45 : 225);
        EXPECT_EQ(bar->geometry(), bar->orientation() == Qt::Horizontal ? QRect(0, 732, 806, 14)
                                                                        : QRect(806, 0, 14, 732));
    }
}

TEST(ScrollingBoard, TheScrollBarsScrollTheBoardInWholeCells) {
    DeepWindow w(QSize(1366, 768));
    TFormGlav& f = *w.Form;
    const QList<QScrollBar*> bars = f.findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    QScrollBar* bar = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE((bars[0] == bar ? bars[1] : bars[0])->isVisible()) << "no scrolling across";
    EXPECT_EQ(bar->geometry(), QRect(1072, 0, 14, 746));
    EXPECT_EQ(bar->maximum(), 210);
    const int gridTop = f.ImageList->y();
    // A click below the handle pages down; a value between cells goes to the nearest cell.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, bar->height() - 5));
    EXPECT_GT(w.Viewport().Scroll().y(), 0);
    EXPECT_EQ(w.Viewport().Scroll().y() % 15, 0);
    EXPECT_EQ(f.ImageList->y(), gridTop - w.Viewport().Scroll().y());
    bar->setValue(37);
    EXPECT_EQ(w.Viewport().Scroll(), QPoint(0, 30));
    EXPECT_EQ(bar->value(), 30);
    EXPECT_EQ(f.ImageList->y(), gridTop - 30);
    ExpectCluesBesideTheirLines(*w.Form, "after the bar");
}

TEST(ScrollingBoard, ADragHeldAtTheEdgeScrollsAndItsFrameAndConfinementFollow) {
    DeepWindow w(QSize(1024, 768));
    TFormGlav& f = *w.Form;
    BoardViewport& viewport = w.Viewport();
    const QImage& grid = f.ImageList->Surface();
    w.Press(Qt::LeftButton, w.CellPoint(3, 30));
    // Down to the grid's last row on screen (row 36, its top half), inside the edge.
    const QRect shown = viewport.ShownGrid();
    EXPECT_EQ(shown, QRect(0, 0, 607, 533));
    const QPoint edge = f.ImageList->pos() + QPoint(CellOffset(5) + 7, shown.bottom() - 3);
    w.Move(edge);
    EXPECT_EQ(f.drag.LastRow, 36);
    ASSERT_TRUE(f.Clip().Active().has_value());
    // Held there, the board scrolls a row at a time until the grid's end shows; the selection
    // follows the rows passing under the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewport.Scroll().y() == 210; }, 5000))
        << viewport.Scroll().y();
    // It stops there, where the grid's last row is whole on screen.
    QTest::qWait(200);
    EXPECT_EQ(viewport.Scroll(), QPoint(0, 210));
    EXPECT_EQ(viewport.ShownGrid().bottom(), 735);
    EXPECT_EQ(f.drag.LastRow, 49);
    EXPECT_EQ(f.drag.LastCol, 5);
    // The red frame goes round columns 3 to 5, rows 30 to 49, on the grid; the confinement is the
    // grid's part on screen now.
    for (int y = CellOffset(30); y <= CellOffset(49) + 15; ++y) {
        ASSERT_EQ(grid.pixel(CellOffset(3), y), kRed) << y;
        ASSERT_EQ(grid.pixel(CellOffset(5) + 15, y), kRed) << y;
    }
    const QRect now = viewport.ShownGrid();
    EXPECT_EQ(*f.Clip().Active(), QRect(f.ImageList->mapToGlobal(now.topLeft() + QPoint(2, 2)),
                                        now.size() - QSize(4, 4)));
    EXPECT_TRUE(f.Image4->isVisible());
    w.Release(Qt::LeftButton, edge);
    EXPECT_FALSE(f.Clip().Active().has_value());
    for (int row = 28; row <= 49; ++row) {
        for (int column = 1; column <= 7; ++column) {
            const bool inside = column >= 3 && column <= 5 && row >= 30;
            ASSERT_EQ(f.board.Cells[CellIndex(column, row)], inside ? csFilled : csEmpty)
                << column << ", " << row;
        }
    }
    // Back up and across with the keys: the marks scroll with the grid.
    QTest::keyClick(f.windowHandle(), Qt::Key_Home);
    ExpectCluesBesideTheirLines(*w.Form, "after the drag");
}

TEST(ScrollingBoard, APointerPastTheViewReachesOnlyTheCellsOnScreen) {
    DeepWindow w(QSize(1024, 768));
    TFormGlav& f = *w.Form;
    // Where nothing confines the pointer, a drag past the view's bottom and right selects up to
    // the last row and column on screen (the board then scrolls on from there). (The left button:
    // the test platform hands a move with another button held to the widget under the pointer.)
    w.Press(Qt::LeftButton, w.CellPoint(38, 33));
    // Above the grid, over the column clues: the first row on screen.
    w.Move(w.CellPoint(38, 1) - QPoint(0, 100));
    EXPECT_EQ(f.drag.LastRow, 1);
    EXPECT_EQ(f.drag.LastCol, 38);
    // Past the view's bottom right corner: the grid shows columns 1 to 40 and the first pixels
    // of 41, rows 1 to 35 and the top of 36. (Held there, the board would scroll on.)
    const QPoint past(1000, 760);
    w.Move(past);
    EXPECT_EQ(f.drag.LastCol, 41);
    EXPECT_EQ(f.drag.LastRow, 36);
    const int lastCol = f.drag.LastCol, lastRow = f.drag.LastRow;
    w.Release(Qt::LeftButton, past);
    for (int column = 36; column <= 43; ++column) {
        for (int row = 30; row <= 40; ++row) {
            const bool inside = column >= 38 && column <= lastCol && row >= 33 && row <= lastRow;
            ASSERT_EQ(f.board.Cells[CellIndex(column, row)], inside ? csFilled : csEmpty)
                << column << ", " << row;
        }
    }
    // A press on a cell hidden under the column clues reaches nothing.
    QTest::keyClick(f.windowHandle(), Qt::Key_PageDown);
    ASSERT_EQ(w.Viewport().ShownGrid().top(), 225);
    const Board before = f.board;
    w.Press(Qt::LeftButton, w.CellPoint(10, 10));
    w.Release(Qt::LeftButton, w.CellPoint(10, 10));
    EXPECT_EQ(f.board.Cells, before.Cells);
    EXPECT_FALSE(f.drag.Dragging);
}

// The whole game on a laptop's screen: the deepest 50 x 49 puzzle opened with F2, solved to its
// last cell with the mouse alone (the wheel to scroll, drags along the rows), checked with F9.
class LargeBoardGame : public GameTest, public ::testing::WithParamInterface<QSize> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        game_.reset();
        game_ = std::make_unique<Game>(GlavServices{&sound_, &help_, &dialogs_, &report_},
                                       GetParam(), Folder());
        Glav().ShowFullScreen();
        // Full screen comes with the window's showing; the size is set after it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Glav()));
        CoverTheScreen(Glav());
        for (ImageButton* button : AllButtons()) normal_[button] = button->Surface().copy();
        const Clues clues = CluesOf(picture_);
        WriteScrambled(MapPath("deep.jkr"),
                       Window::PuzzleText(50, 49, Depth(clues.Columns), Depth(clues.Rows), clues));
    }

    BoardViewport& Viewport() { return Glav().Display().Viewport(); }

    // Turns the wheel, a notch at a time, until the board is scrolled to `target`.
    void WheelTo(QPoint target) {
        for (int notch = 0; notch < 100 && Viewport().Scroll() != target; ++notch) {
            const QPoint now = Viewport().Scroll();
            const QPoint at = Glav().ImageList->mapTo(&Glav(), QPoint(20, 20));
            if (now.y() != target.y()) {
                Wheel(Glav(), at, {0, now.y() < target.y() ? -120 : 120});
            } else {
                Wheel(Glav(), at, {0, now.x() < target.x() ? -120 : 120}, Qt::ShiftModifier);
            }
        }
        ASSERT_EQ(Viewport().Scroll(), target);
    }

    // Whether the middle of the cell is where the pointer can reach it.
    bool Reachable(int column, int row) {
        const QRect reach = Viewport().ShownGrid().adjusted(2, 2, -2, -2);
        return reach.contains(CellOffset(column) + 7, CellOffset(row) + 7);
    }

    QPoint CellOnScreen(int column, int row) {
        return Glav().ImageList->mapTo(&Glav(),
                                       QPoint(CellOffset(column) + 7, CellOffset(row) + 7));
    }

    // Fills, row by row, every stretch of cells on screen that the picture fills and the grid
    // does not yet: a drag from its first cell to its last, a click for a single cell.
    int FillWhatIsOnScreen() {
        QWindow* window = Glav().windowHandle();
        int gestures = 0;
        for (int row = 1; row <= 49; ++row) {
            for (int column = 1; column <= 50; ++column) {
                const auto wanted = [&](int c) {
                    return c <= 50 && picture_.At(c, row) && Cell(c, row) == csEmpty &&
                           Reachable(c, row);
                };
                if (!wanted(column)) continue;
                int last = column;
                while (wanted(last + 1)) ++last;
                QTest::mousePress(window, Qt::LeftButton, {}, CellOnScreen(column, row));
                if (last != column) QTest::mouseMove(window, CellOnScreen(last, row));
                QTest::mouseRelease(window, Qt::LeftButton, {}, CellOnScreen(last, row));
                ++gestures;
                column = last;
            }
        }
        return gestures;
    }

    const Picture picture_ = DeepestPicture();
};

TEST_P(LargeBoardGame, TheDeepestBoardIsSolvedToItsLastCellAndChecked) {
    OpenPuzzle("deep.jkr");
    ASSERT_TRUE(Glav().PuzzleOpen());
    ASSERT_EQ(Glav().board.TopDepth, 12);
    ASSERT_EQ(Glav().board.LeftDepth, 12);
    ASSERT_TRUE(Viewport().Scrolls());
    const BoardPlace place = Viewport().Current();
    std::vector<QPoint> stops;
    for (const int y : {0, place.Y.MaxScroll}) {
        for (const int x : {0, place.X.MaxScroll}) {
            if (std::find(stops.begin(), stops.end(), QPoint(x, y)) == stops.end())
                stops.emplace_back(x, y);
        }
    }
    int gestures = 0;
    for (const QPoint stop : stops) {
        WheelTo(stop);
        gestures += FillWhatIsOnScreen();
        ExpectCluesBesideTheirLines(
            Glav(), "solving at " + std::to_string(stop.x()) + ", " + std::to_string(stop.y()));
    }
    EXPECT_GT(gestures, 250);
    for (int row = 1; row <= 49; ++row) {
        for (int column = 1; column <= 50; ++column) {
            ASSERT_EQ(Cell(column, row), picture_.At(column, row) ? csFilled : csEmpty)
                << column << ", " << row;
        }
    }
    EXPECT_EQ(Cell(50, 49), csFilled) << "the last cell";
    // The miniature shows the bottom-right cell, whole, at the screen's right edge.
    const QRect preview = Glav().ImageP2->geometry();
    EXPECT_EQ(preview.right(), GetParam().width() - 1);
    EXPECT_EQ(Glav().ImageP2->Surface().pixel(2 + 4 * 49 + 3, 2 + 4 * 48 + 3), 0xFF00FFFFu);

    watched_ = nullptr;
    TakeEvents();
    Key(Qt::Key_F9);
    EXPECT_EQ(TakeEvents(), (Events{"play sounds/button.wav", "play sounds/right.wav"}));
    EXPECT_TRUE(game_->FormResultat.isVisible());
    EXPECT_TRUE(game_->FormResultat.LabelYes->isVisible());
    EXPECT_FALSE(game_->FormResultat.LabelNo->isVisible());
    Click(game_->FormResultat.ImageOK);
}

INSTANTIATE_TEST_SUITE_P(Screens, LargeBoardGame,
                         ::testing::Values(QSize(1024, 768), QSize(1366, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace nonogram::testing
