/*
 * Keeps a board usable when its frame does not fit the window beside the preview and the
 * indicator. PlaceBoard works out, without touching a widget, the view, the bars and one ViewAxis
 * per direction; Place stores that result and Apply carries it out. Scrolling moves the real frame
 * and grid under masks, while panes repaint the clues that stay put. Bars and callers both scroll
 * through ScrollTo, which changes the stored scroll and runs Apply again.
 */
#include "display/board_viewport.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSignalBlocker>
#include <algorithm>

#include "model/screen_layout.h"

namespace nonogram {
namespace {

// One axis: where the layout put the frame and how long it is, the view, and how far into the
// frame its clues reach.
ViewAxis FitAxis(int placed, int extent, int viewEnd, int clues) {
    ViewAxis axis;
    axis.End = viewEnd;
    if (extent <= viewEnd) {
        // The frame fits along this axis, so it is only pushed inside the view: 500 pixels placed
        // at 250 in a view of 700 move to 200.
        axis.Origin = std::clamp(placed, 0, viewEnd - extent);
        return axis;
    }
    // The clues stay put only if enough room is left for the cells; otherwise they scroll away
    // with them.
    axis.Frozen = viewEnd - clues >= kLeastScrolledExtent ? clues : 0;
    // Whole cells: the cells scroll under the clues a line at a time, and at the far end the
    // frame's last strip may stop short of the view's edge.
    axis.MaxScroll = (extent - viewEnd + CellPitch - 1) / CellPitch * CellPitch;
    return axis;
}

// The nearest whole number of cells.
int WholeCells(int pixels) {
    // Halves round up for an even pitch; anything negative becomes 0.
    return pixels >= 0 ? (pixels + CellPitch / 2) / CellPitch * CellPitch : 0;
}

// Shows only `part` of the widget; an empty part hides all of it (an empty mask would show all).
void MaskTo(QWidget& widget, const QRect& part) {
    widget.setMask(part.isEmpty() ? QRegion(-1, -1, 1, 1) : QRegion(part));
}

}  // namespace

// The part of the frame that stays put, cut to the frame and the view; the outer max turns a
// negative length into an empty span.
AxisSpan FrozenSpan(const ViewAxis& axis, int extent) {
    return {0, std::max(0, std::min({axis.Frozen, extent, axis.End - axis.Origin})), axis.Origin};
}

// The part of the frame that scrolls, in frame pixels, and where it lands in the window. With
// Origin 0, End 400, Frozen 100, Scroll 30 and extent 600 it is 130 to 430, shown at 100. At
// scroll 210 it is 310 to 600, 10 pixels short of the view's edge.
AxisSpan ScrolledSpan(const ViewAxis& axis, int extent) {
    const int from = axis.Frozen + axis.Scroll;
    const int to = std::min(extent, from + (axis.End - axis.Origin - axis.Frozen));
    return {from, std::max(from, to), axis.Origin + axis.Frozen};
}

BoardPlace PlaceBoard(const BoardOnScreen& board) {
    BoardPlace place;
    const QRect play(0, 0, PlayAreaWidth(board.Window.width()), board.Window.height());
    const auto clearOf = [&board](const QRect& other) { return !board.Frame.intersects(other); };
    if (play.contains(board.Frame) && clearOf(board.Preview) && clearOf(board.Indicator)) {
        return place;
    }
    // This need not mean bars: a frame that merely overlaps the preview may fit once FitAxis has
    // shifted it.
    place.Fits = false;
    int right = play.width();
    if (!board.Preview.isEmpty()) right = std::min(right, board.Preview.left());
    int bottom = play.height();
    if (!board.Indicator.isEmpty()) bottom = std::min(bottom, board.Indicator.top());
    right = std::max(right, 0);
    bottom = std::max(bottom, 0);
    // A bar takes room from the other axis, which may then need a bar of its own.
    bool across = false;
    bool down = false;
    // Two passes settle it, since a bar can only make the other one necessary. With room for 690 x
    // 600, bars of 16 and a frame of 685 x 610, the first pass finds only down; the second finds
    // 685 > 674 and adds across.
    for (int pass = 0; pass < 2; ++pass) {
        across = board.Frame.width() > right - (down ? kScrollBarThickness : 0);
        down = board.Frame.height() > bottom - (across ? kScrollBarThickness : 0);
    }
    const int viewRight = std::max(0, right - (down ? kScrollBarThickness : 0));
    const int viewBottom = std::max(0, bottom - (across ? kScrollBarThickness : 0));
    place.View = QRect(0, 0, viewRight, viewBottom);
    place.X = FitAxis(board.Frame.x(), board.Frame.width(), viewRight, board.GridOffset.x());
    place.Y = FitAxis(board.Frame.y(), board.Frame.height(), viewBottom, board.GridOffset.y());
    // A bar runs along the view's edge; where the frame does not scroll that way, it stands
    // beside the frame instead, so that it belongs to the board.
    if (across) {
        const int top = down ? viewBottom : place.Y.Origin + board.Frame.height();
        place.HorizontalBar = QRect(0, top, viewRight, kScrollBarThickness);
    }
    if (down) {
        const int left = across ? viewRight : place.X.Origin + board.Frame.width();
        place.VerticalBar = QRect(left, 0, kScrollBarThickness, viewBottom);
    }
    return place;
}

// A part of the clue frame shown elsewhere than the frame itself: its clues that stay put.
class BoardViewport::Pane : public QWidget {
  public:
    Pane(QWidget* parent, ImageControl& frame) : QWidget(parent), frame_(frame) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The pane has no picture of its own, so it must repaint whenever the frame's changes.
        // Passing this as the context ends the connection with the pane.
        QObject::connect(&frame, &ImageControl::Changed, this, [this] { update(); });
        hide();
    }

    // Takes spans in frame pixels; the pane gets exactly the size of its source, so the picture is
    // drawn unscaled.
    void Show(const AxisSpan& x, const AxisSpan& y) {
        source_ = QRect(x.From, y.From, x.Length(), y.Length());
        if (source_.isEmpty()) {
            hide();
            return;
        }
        setGeometry(x.At, y.At, x.Length(), y.Length());
        update();
        show();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        const QImage& picture = frame_.ShownPicture();
        if (picture.isNull()) return;
        QPainter painter(this);
        painter.setClipRect(event->rect());
        painter.drawImage(QPoint(0, 0), picture, source_);
    }

  private:
    ImageControl& frame_;
    QRect source_;
};

BoardViewport::BoardViewport(QWidget& window, ImageControl& frame, ImageControl& grid,
                             QWidget& stackUnder)
    : window_(window), frame_(frame), grid_(grid), stackUnder_(stackUnder) {}

BoardViewport::~BoardViewport() = default;

void BoardViewport::MakePanesAndBars() {
    // Built once, when a board first does not fit; horizontal_ stands for the whole set. The
    // window, as parent, owns and deletes them.
    if (horizontal_ != nullptr) return;
    for (Pane*& pane : panes_) {
        pane = new Pane(&window_, frame_);
        // stackUnder works only between siblings, so stackUnder_ must be a child of the same
        // window. The bars are placed after the panes and so lie above them.
        pane->stackUnder(&stackUnder_);
    }
    horizontal_ = new QScrollBar(Qt::Horizontal, &window_);
    vertical_ = new QScrollBar(Qt::Vertical, &window_);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        // Every key stays the main window's.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setContextMenuPolicy(Qt::NoContextMenu);
        if (DressScrollBar) DressScrollBar(*bar);
        bar->stackUnder(&stackUnder_);
        bar->hide();
    }
    // A bar knows only its own axis, so the other keeps its stored scroll. With context_ as
    // receiver, the call ends with that object even if the window's bars live on.
    QObject::connect(horizontal_, &QScrollBar::valueChanged, &context_, [this](int value) {
        ScrollTo({value, place_.Y.Scroll});
    });
    QObject::connect(vertical_, &QScrollBar::valueChanged, &context_, [this](int value) {
        ScrollTo({place_.X.Scroll, value});
    });
}

void BoardViewport::Place(const BoardOnScreen& board) {
    place_ = PlaceBoard(board);
    gridOffset_ = board.GridOffset;
    // Must come before Apply, which uses the panes and bars unchecked when the board does not fit.
    if (!place_.Fits) MakePanesAndBars();
    Apply();
}

// Takes a wish in pixels, rounds it to whole cells and clamps it to the range. Returns true only
// if the scroll changed; Scrolled is called after Apply, when the widgets are already in place.
bool BoardViewport::ScrollTo(QPoint scroll) {
    if (place_.Fits) return false;
    const int x = std::clamp(WholeCells(scroll.x()), 0, place_.X.MaxScroll);
    const int y = std::clamp(WholeCells(scroll.y()), 0, place_.Y.MaxScroll);
    if (x == place_.X.Scroll && y == place_.Y.Scroll) return false;
    place_.X.Scroll = x;
    place_.Y.Scroll = y;
    Apply();
    if (Scrolled) Scrolled();
    return true;
}

QRect BoardViewport::ShownGrid() const {
    const QRect whole(QPoint(0, 0), grid_.size());
    if (place_.Fits) return whole;
    const AxisSpan x = ScrolledSpan(place_.X, frame_.width());
    const AxisSpan y = ScrolledSpan(place_.Y, frame_.height());
    // From frame to grid coordinates: with the grid 100 pixels into the frame, a span of 130 to
    // 430 becomes 30 to 330, then is cut to the grid.
    return QRect(x.From, y.From, x.Length(), y.Length()).translated(-gridOffset_) & whole;
}

void BoardViewport::KeepBar(QScrollBar& bar, const QRect& geometry, const ViewAxis& axis,
                            int page) {
    if (geometry.isEmpty()) {
        bar.hide();
        return;
    }
    // Without the blocker, setRange or setValue could emit valueChanged and re-enter ScrollTo in
    // the middle of Apply. The range goes first because setValue clamps to it.
    const QSignalBlocker quiet(bar);
    bar.setGeometry(geometry);
    bar.setRange(0, axis.MaxScroll);
    bar.setSingleStep(CellPitch);
    bar.setPageStep(std::max(page, CellPitch));
    bar.setValue(axis.Scroll);
    bar.show();
}

void BoardViewport::Apply() {
    // The layout has already put the frame and grid in place, so only the traces of an earlier
    // scrolled board are removed. The panes and bars may never have been made.
    if (place_.Fits) {
        frame_.clearMask();
        grid_.clearMask();
        for (Pane* pane : panes_) {
            if (pane != nullptr) pane->hide();
        }
        if (horizontal_ != nullptr) horizontal_->hide();
        if (vertical_ != nullptr) vertical_->hide();
        return;
    }
    const int width = frame_.width();
    const int height = frame_.height();
    const AxisSpan scrolledX = ScrolledSpan(place_.X, width);
    const AxisSpan scrolledY = ScrolledSpan(place_.Y, height);
    const AxisSpan frozenX = FrozenSpan(place_.X, width);
    const AxisSpan frozenY = FrozenSpan(place_.Y, height);
    // Shifting the frame back by the scroll puts its pixel Frozen + Scroll at Origin + Frozen,
    // just where ScrolledSpan says the moving part starts.
    frame_.move(place_.X.Origin - place_.X.Scroll, place_.Y.Origin - place_.Y.Scroll);
    MaskTo(frame_, QRect(scrolledX.From, scrolledY.From, scrolledX.Length(), scrolledY.Length()));
    grid_.move(frame_.pos() + gridOffset_);
    MaskTo(grid_, ShownGrid());
    // In order: the column clues, which follow sideways scrolling; the row clues, which follow
    // vertical scrolling; and the corner, which stays still.
    panes_[0]->Show(scrolledX, frozenY);
    panes_[1]->Show(frozenX, scrolledY);
    panes_[2]->Show(frozenX, frozenY);
    KeepBar(*horizontal_, place_.HorizontalBar, place_.X,
            place_.X.End - place_.X.Origin - place_.X.Frozen);
    KeepBar(*vertical_, place_.VerticalBar, place_.Y,
            place_.Y.End - place_.Y.Origin - place_.Y.Frozen);
}

}  // namespace nonogram
