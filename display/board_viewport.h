// Where the board lies on the screen. The layout centres the clue frame and the grid in the play
// area; that place stands whenever the frame is whole on the screen, inside the play area and
// clear of the miniature preview and the selection-size indicator. A board that is not (a large
// board on a small screen) is shown in a view instead: the play area left of the preview and
// above the indicator, less the scroll bars it needs. Along an axis where the frame is longer than
// the view, its border strip and clues stay at the view's start while the rest, the grid among
// it, scrolls underneath; along the other axis the frame keeps its place, moved only as far as
// it takes to lie in the view.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QWidget>
#include <array>
#include <functional>

#include "display/image_control.h"

namespace nonogram {

// The scroll bars of a view are this thick.
inline constexpr int kScrollBarThickness = 14;
// Clues stay put only where they leave at least this much of the view to what scrolls.
inline constexpr int kLeastScrolledExtent = 60;

// One axis of the board in its view, in pixels.
struct ViewAxis {
    int Origin = 0;     // window coordinate of the frame's first pixel
    int Frozen = 0;     // frame pixels before this one stay put, the others scroll
    int Scroll = 0;     // how far those are scrolled back, whole cells, 0 .. MaxScroll
    int MaxScroll = 0;  // 0 where the axis does not scroll; whole cells
    int End = 0;        // window coordinate where the view ends (exclusive)

    friend bool operator==(const ViewAxis&, const ViewAxis&) = default;
};

// A part of the frame along one axis: frame pixels From .. To - 1, shown from window coordinate
// At on.
struct AxisSpan {
    int From = 0;
    int To = 0;
    int At = 0;
    int Length() const { return To > From ? To - From : 0; }
};

// What stays put along an axis (nothing where the axis does not scroll), and what scrolls, each
// as far as it lies in the view, for a frame `extent` pixels long.
AxisSpan FrozenSpan(const ViewAxis& axis, int extent);
AxisSpan ScrolledSpan(const ViewAxis& axis, int extent);

// The board on the screen as the layout placed it, and what it must stay clear of.
struct BoardOnScreen {
    QSize Window;
    QRect Frame;        // the clue frame, where the layout put it
    QPoint GridOffset;  // the grid's top-left corner inside the frame
    QRect Preview;      // the miniature preview
    QRect Indicator;    // the selection-size indicator
};

struct BoardPlace {
    bool Fits = true;  // the layout's place stands; nothing below applies
    QRect View;        // the view the board is shown in
    ViewAxis X, Y;
    QRect HorizontalBar, VerticalBar;  // empty where the axis does not scroll
};

BoardPlace PlaceBoard(const BoardOnScreen& board);

// The board's place kept up on the main window's controls: the clue frame and the grid image
// moved and masked to the view, the frame's clues that stay put shown by panes of their own, the
// scroll bars. When the board fits, the controls keep the layout's place and nothing is masked;
// the panes and the bars are made the first time a board does not fit.
class BoardViewport {
  public:
    // Panes and bars are stacked under `stackUnder` (the preview) on `window`.
    BoardViewport(QWidget& window, ImageControl& frame, ImageControl& grid, QWidget& stackUnder);
    ~BoardViewport();
    BoardViewport(const BoardViewport&) = delete;
    BoardViewport& operator=(const BoardViewport&) = delete;

    // After each layout of a board: its place, scrolled to the start where it scrolls.
    void Place(const BoardOnScreen& board);

    const BoardPlace& Current() const { return place_; }
    bool Scrolls() const {
        return !place_.Fits && (place_.X.MaxScroll > 0 || place_.Y.MaxScroll > 0);
    }
    QPoint Scroll() const { return {place_.X.Scroll, place_.Y.Scroll}; }

    // Scrolls to (or by) so many pixels, to the nearest whole cell and no further than the board
    // goes; whether it moved. Scrolled runs after every move, also one made with a scroll bar.
    bool ScrollTo(QPoint scroll);
    bool ScrollBy(QPoint delta) { return ScrollTo(Scroll() + delta); }

    // The part of the grid image that is on screen, in the image's own coordinates: all of it
    // when the board fits.
    QRect ShownGrid() const;

    std::function<void()> Scrolled;
    // Gives a scroll bar its look, once, when it is made.
    std::function<void(QScrollBar&)> DressScrollBar;

  private:
    class Pane;
    void Apply();
    void MakePanesAndBars();
    void KeepBar(QScrollBar& bar, const QRect& geometry, const ViewAxis& axis, int page);

    QWidget& window_;
    ImageControl& frame_;
    ImageControl& grid_;
    QWidget& stackUnder_;
    BoardPlace place_;
    QPoint gridOffset_;
    // The column clues (frozen down), the row clues (frozen across), the corner (both).
    std::array<Pane*, 3> panes_{};
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    // The receiver of the bars' signals: they stop reaching this object with it.
    QObject context_;
};

}  // namespace nonogram
