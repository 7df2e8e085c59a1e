/*
 * Builds the main window and turns input into calls on the board rules, the display and the
 * loaders. The constructor creates the widgets, then the display over them, then connects the
 * handlers and lays everything out. A drag runs from ImageListMouseDown through ImageListMouseMove
 * to ImageListMouseUp, sharing the drag state, and the release's changes are painted by
 * ApplyRelease. On a board larger than the screen, the wheel, the keys and the edge timer scroll
 * the viewport, whose Scrolled callback carries a running drag on to the new cells.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "display/game_look.h"
#include "model/puzzle_loader.h"
#include "model/saved_game.h"
#include "model/screen_layout.h"
#include "shell/dialog_look.h"

namespace nonogram {
namespace {

// Buttons other than these three give nothing, and the grid's press and release handlers then
// ignore the event.
std::optional<MouseButton> GridButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

QPoint Position(const QMouseEvent& event) { return event.position().toPoint(); }

// A wheel's notch, and how far it scrolls a board that does not fit.
constexpr int kWheelNotch = 120;
constexpr int kCellsANotch = 3;
// How near the edge of the grid's part on screen a drag scrolls the board, and how often.
constexpr int kEdgeZone = 10;
// At 40 ms a step the board moves up to 25 cells a second.
constexpr int kEdgeScrollMilliseconds = 40;

}  // namespace

TFormGlav::TFormGlav(GlavServices services, std::optional<QSize> screenSize)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      services_(services),
      injectedScreen_(screenSize) {
    setWindowTitle(QString::fromUtf8(kGameTitle));
    SetBlackBackground(*this);
    // The restored placement; the window is shown maximized and is normal only while closing.
    setGeometry(285, 235, 705, 500);
    CreateComponents();
    // The display takes pointers to the widgets, so it comes after CreateComponents; FormCreate
    // and the handlers come later because events and layout may use it.
    display_.emplace(board, BoardControls{.Window = this,
                                          .Frame = Imageform,
                                          .Grid = ImageList,
                                          .Miniature = ImageP1,
                                          .Preview = ImageP2,
                                          .Indicator = Image4,
                                          .ExitButton = ImageExit,
                                          .AboutButton = ImageAvtor});
    BoardViewport& viewport = display_->Viewport();
    viewport.DressScrollBar = [](QScrollBar& bar) { SetGameLook(bar); };
    viewport.Scrolled = [this] { BoardScrolled(); };
    edgeScroll_.setInterval(kEdgeScrollMilliseconds);
    connect(&edgeScroll_, &QTimer::timeout, this, [this] { EdgeScrollStep(); });
    ConnectHandlers();
    FormCreate();
}

TFormGlav::~TFormGlav() = default;

void TFormGlav::CreateComponents() {
    ImageNew = new ImageButton(this, 0);
    ImageOpen = new ImageButton(this, 1);
    ImageSave = new ImageButton(this, 2);
    ImageCheck = new ImageButton(this, 3);
    ImageExit = new ImageButton(this, 4);
    ImageAvtor = new ImageButton(this, 5);
    ImageHelp = new ImageButton(this, 6);
    Imageform = new ImageControl(this, 1000, 1000);
    Imageform->SetTransparent(true);
    // The frame only shows clues; its see-through parts must not swallow clicks meant for
    // what lies beneath.
    Imageform->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImageList = new MouseImageControl(this, 800, 600);
    // With tracking on, moves arrive with no button held too, so the move handler also runs
    // outside a drag.
    ImageList->setMouseTracking(true);
    ImageP2 = new ImageControl(this, 204, 204);
    ImageP1 = new ImageControl(this, 50, 50);
    Image4 = new ImageControl(this, kIndicatorWidth, kIndicatorHeight);

    QWidget* const stacking[] = {ImageNew,  ImageOpen, ImageSave, ImageCheck, ImageExit, ImageAvtor,
                                 ImageHelp, Imageform, ImageList, ImageP2,    ImageP1,   Image4};
    // Each raise puts its widget on top of all earlier ones, so the order of this array is the
    // stacking order, whatever the order of creation.
    for (QWidget* widget : stacking) widget->raise();
    QWidget* const hidden[] = {Imageform, ImageList, ImageP1, Image4};
    for (QWidget* widget : hidden) widget->hide();
}

void TFormGlav::ConnectHandlers() {
    ImageNew->MouseDown = [this] { ImageNewMouseDown(); };
    ImageOpen->MouseDown = [this] { ImageOpenMouseDown(); };
    ImageSave->MouseDown = [this] { ImageSaveMouseDown(); };
    ImageCheck->MouseDown = [this] { ImageCheckMouseDown(); };
    ImageExit->MouseDown = [this] { ImageExitMouseDown(); };
    ImageAvtor->MouseDown = [this] { ImageAvtorMouseDown(); };
    ImageHelp->MouseDown = [this] { ImageHelpMouseDown(); };
    ImageNew->MouseUp = [this] { ImageNewMouseUp(); };
    ImageOpen->MouseUp = [this] { ImageOpenMouseUp(); };
    ImageSave->MouseUp = [this] { ImageSaveMouseUp(); };
    ImageCheck->MouseUp = [this] { ImageCheckMouseUp(); };
    ImageExit->MouseUp = [this] { ImageExitMouseUp(); };
    ImageAvtor->MouseUp = [this] { ImageAvtorMouseUp(); };
    ImageHelp->MouseUp = [this] { ImageHelpMouseUp(); };

    ImageList->MouseDown = [this](QMouseEvent* event) {
        if (const auto button = GridButton(event->button())) {
            const QPoint at = GridPosition(*event);
            ImageListMouseDown(*button, at.x(), at.y());
        }
    };
    ImageList->MouseMove = [this](QMouseEvent* event) {
        const QPoint at = GridPosition(*event);
        ImageListMouseMove(at.x(), at.y());
        // Runs after pointer_ has been updated by GridPosition, since the edge test reads it.
        KeepEdgeScroll();
    };
    ImageList->MouseUp = [this](QMouseEvent* event) {
        if (const auto button = GridButton(event->button())) {
            // Stopped before the release is handled, so no later timer step moves the board for
            // this drag.
            edgeScroll_.stop();
            const QPoint at = GridPosition(*event);
            ImageListMouseUp(*button, at.x(), at.y());
        }
    };
}

QPoint TFormGlav::GridPosition(const QMouseEvent& event) {
    // Kept in window coordinates and before clamping: when the image moves under a resting
    // pointer, this place stays true and the edge test still sees how far out the pointer is.
    pointer_ = ImageList->pos() + Position(event);
    return HeldToShownGrid(Position(event));
}

QPoint TFormGlav::HeldToShownGrid(QPoint gridPosition) const {
    const BoardViewport& viewport = display_->Viewport();
    if (!viewport.Scrolls()) return gridPosition;
    // The same two-pixel inset as in GridConfinement. If the shown part starts at x 0 and is 400
    // wide, right() is 399, the reach is 2 to 397, and a pointer at 420 counts as 397.
    const QRect reach = viewport.ShownGrid().adjusted(2, 2, -2, -2);
    if (reach.isEmpty()) return gridPosition;
    return {std::clamp(gridPosition.x(), reach.left(), reach.right()),
            std::clamp(gridPosition.y(), reach.top(), reach.bottom())};
}

QRect TFormGlav::GridConfinement() const {
    const QRect shown = display_->Viewport().ShownGrid();
    // Confinement needs screen coordinates. Moving the corner by 2 and cutting the size by 4
    // leaves two pixels free on every side.
    return QRect(ImageList->mapToGlobal(shown.topLeft() + QPoint(2, 2)),
                 shown.size() - QSize(4, 4));
}

void TFormGlav::wheelEvent(QWheelEvent* event) {
    BoardViewport& viewport = display_->Viewport();
    if (!viewport.Scrolls()) {
        event->ignore();
        return;
    }
    // Fine-grained wheels send less than a notch at a time. Two turns of 60 give nothing at first,
    // then one notch with a rest of 0; a single 150 gives one notch and keeps 30.
    wheelRest_ += event->angleDelta();
    // Whole notches only, each way (QPoint's own division rounds).
    const QPoint notches(wheelRest_.x() / kWheelNotch, wheelRest_.y() / kWheelNotch);
    wheelRest_ -= notches * kWheelNotch;
    // Turning the wheel away from the player shows what lies above, and to the left.
    QPoint cells = -notches * kCellsANotch;
    const bool across =
        (event->modifiers() & Qt::ShiftModifier) || viewport.Current().Y.MaxScroll == 0;
    // The vertical turn is added to the horizontal one: cells of (0, -3) become (-3, 0), so an
    // ordinary wheel scrolls left.
    if (across) cells = QPoint(cells.x() + cells.y(), 0);
    viewport.ScrollBy(cells * CellPitch);
    event->accept();
}

void TFormGlav::ScrollKey(const QKeyEvent& event) {
    BoardViewport& viewport = display_->Viewport();
    const BoardPlace& place = viewport.Current();
    // Page keys, Home and End go down and up, or across where the board scrolls only across.
    const bool across = place.Y.MaxScroll == 0;
    const ViewAxis& paged = across ? place.X : place.Y;
    // The length left after the frozen part is rounded down to whole cells, less one that stays in
    // view for orientation. Room for ten and a half cells gives a page of nine; the maximum keeps
    // a very short view moving by at least one cell.
    const int page = std::max(
        CellPitch, (paged.End - paged.Origin - paged.Frozen) / CellPitch * CellPitch - CellPitch);
    // The larger of the two ranges is at least as long as the one in use, so a single step spans
    // it from wherever the board stands.
    const int all = std::max(place.X.MaxScroll, place.Y.MaxScroll);
    const auto along = [across](int pixels) {
        return across ? QPoint(pixels, 0) : QPoint(0, pixels);
    };
    QPoint delta;
    switch (event.key()) {
        case Qt::Key_Left:
            delta = {-CellPitch, 0};
            break;
        case Qt::Key_Right:
            delta = {CellPitch, 0};
            break;
        case Qt::Key_Up:
            delta = {0, -CellPitch};
            break;
        case Qt::Key_Down:
            delta = {0, CellPitch};
            break;
        case Qt::Key_PageUp:
            delta = along(-page);
            break;
        case Qt::Key_PageDown:
            delta = along(page);
            break;
        case Qt::Key_Home:
            delta = along(-all);
            break;
        case Qt::Key_End:
            delta = along(all);
            break;
        default:
            return;
    }
    if (viewport.Scrolls()) viewport.ScrollBy(delta);
}

void TFormGlav::BoardScrolled() {
    // Outside a drag there is neither a selection to extend nor a confinement to renew.
    if (!drag.Dragging) return;
    if (clip_.Active()) clip_.Confine(GridConfinement(), winId());
    // The pointer has not moved but the image has. With pointer_ at x 500 and the image going from
    // x 100 to 80, the grid position goes from 400 to 420 and the selection grows.
    const QPoint at = HeldToShownGrid(pointer_ - ImageList->pos());
    ImageListMouseMove(at.x(), at.y());
}

void TFormGlav::KeepEdgeScroll() {
    const BoardViewport& viewport = display_->Viewport();
    if (!drag.Dragging || !viewport.Scrolls()) {
        edgeScroll_.stop();
        return;
    }
    const QRect shown = viewport.ShownGrid();
    const QPoint at = pointer_ - ImageList->pos();
    // Gives the step along one axis: -1, 1 or 0. With 200 to 599 shown of a grid 800 wide, a
    // pointer at 205 gives -1 and one at 595 gives 1. When the shown part already starts at 0 or
    // ends at the grid's last pixel, that side gives 0, so scrolling stops there.
    const auto direction = [](int pointer, int first, int last, int end) {
        if (pointer < first + kEdgeZone && first > 0) return -1;
        if (pointer > last - kEdgeZone && last < end - 1) return 1;
        return 0;
    };
    edgeDirection_ = {direction(at.x(), shown.left(), shown.right(), ImageList->width()),
                      direction(at.y(), shown.top(), shown.bottom(), ImageList->height())};
    if (edgeDirection_.isNull()) {
        // Starting a running QTimer resets its interval, so a steadily moving pointer would keep
        // putting off the next step.
        edgeScroll_.stop();
    } else if (!edgeScroll_.isActive()) {
        edgeScroll_.start();
    }
}

void TFormGlav::EdgeScrollStep() {
    if (drag.Dragging) display_->Viewport().ScrollBy(edgeDirection_ * CellPitch);
    // Checked again after every step, since the grid's end may have come into view or the drag may
    // have ended without a mouse move to stop the timer.
    KeepEdgeScroll();
}

std::array<ImageButton*, 7> TFormGlav::Buttons() const {
    return {ImageNew, ImageOpen, ImageSave, ImageCheck, ImageExit, ImageAvtor, ImageHelp};
}

void TFormGlav::FormCreate() {
    // Read once and kept: the layout below and ShowFullScreen must use the same size.
    screen_ = injectedScreen_.value_or(PrimaryScreenSize());
    const int w = screen_.width();
    const int h = screen_.height();
    Image4->move(IndicatorLeft(w), IndicatorTop(h));
    ClearBoard(board);
    for (ImageButton* button : Buttons()) button->PaintSprite(false);
    // Sets only the column; the rows follow below, where several buttons take their place from one
    // already moved.
    for (ImageButton* button : Buttons()) button->move(ButtonColumnLeft(w), button->y());
    // A button and a 20-pixel gap: from New down and from Help up, one button's top is 60 pixels
    // from the next. The miniature stands in the gap between Exit and About.
    constexpr int kButtonPitch = 60;
    ImageNew->move(ImageNew->x(), 20);
    ImageOpen->move(ImageOpen->x(), ImageNew->y() + kButtonPitch);
    ImageSave->move(ImageSave->x(), ImageOpen->y() + kButtonPitch);
    ImageCheck->move(ImageCheck->x(), 200);
    ImageExit->move(ImageExit->x(), 260);
    // Help and About are measured from the bottom edge: on a screen 768 high their tops are at 708
    // and 648.
    ImageHelp->move(ImageHelp->x(), h - kButtonPitch);
    ImageAvtor->move(ImageAvtor->x(), ImageHelp->y() - kButtonPitch);
}

void TFormGlav::ShowFullScreen() {
    // Full screen rather than maximized: a maximized window gets only the work area, and a
    // desktop panel would hide the buttons at the bottom, which are placed from the screen size.
    // Without a window manager the geometry is what puts the window over the screen.
    setGeometry(QRect(QPoint(0, 0), screen_));
    showFullScreen();
    setGeometry(QRect(QPoint(0, 0), screen_));
    activateWindow();
}

void TFormGlav::FormClose() { setWindowState(Qt::WindowNoState); }

void TFormGlav::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TFormGlav::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) keysDown_.insert(event->key());
    // Held, a scroll key goes on scrolling.
    ScrollKey(*event);
}

void TFormGlav::keyReleaseEvent(QKeyEvent* event) {
    // A key counts once, on its release, and only when this window saw it go down: the release
    // of Escape that closed a file dialog or the error box, or of a key pressed while a small
    // window had the keyboard, reaches this window too, and runs nothing.
    if (event->isAutoRepeat()) return;
    // Erasing both tests for the press and uses it up, so one press can run at most one command.
    if (keysDown_.erase(event->key()) == 0) return;
    FormKeyUp(VirtualKeyCode(event->key()));
}

void TFormGlav::changeEvent(QEvent* event) {
    // Keys held while the keyboard goes elsewhere are released there.
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::EnabledChange && !isEnabled())) {
        // An entry left behind would let a later release run a command here although its press
        // belonged to another window.
        keysDown_.clear();
    }
    QWidget::changeEvent(event);
}

// Reached when the press was on the window's bare background, so a right or middle release over a
// button still runs that button.
void TFormGlav::mouseReleaseEvent(QMouseEvent* event) {
    ImageButton::DeliverUncapturedRelease(*event);
}

void TFormGlav::Button2Click() {
    LoadPuzzle(fileNames.OpenDialogNew, board, *display_);
    // Comes after the load, so an exception from the loader would leave the saved-game name as it
    // was.
    fileNames.OpenDialog.clear();
}

void TFormGlav::ButtonSaveClick() {
    // The target's name is reset only after SaveGame has returned, as the writer takes the name
    // from it.
    SaveGame(board, SaveSource(fileNames, board.SourceKind), fileNames.SaveDialog);
    fileNames.SaveDialog = kSaveDialogPattern;
}

void TFormGlav::ButtonOpenClick() { LoadSavedGame(fileNames.OpenDialog, board, *display_); }

void TFormGlav::OpenSavedGame() {
    // Copied first because Button2Click empties OpenDialog; without the copy, the saved game's
    // name would be lost before ButtonOpenClick reads it.
    const std::string savedGame = fileNames.OpenDialog;
    fileNames.OpenDialogNew = DefaultPuzzlePath(ProgramFolder);
    Button2Click();
    fileNames.OpenDialogNew.clear();
    fileNames.OpenDialog = savedGame;
    ButtonOpenClick();
}

// The mouse button is ignored here: any of the three starts a selection, and which one it was
// matters only on release.
void TFormGlav::ImageListMouseDown(MouseButton, int x, int y) {
    // A board without a grid takes no marks and shows no frame.
    if (board.GridWidth < 1 || board.GridHeight < 1) return;
    clip_.Confine(GridConfinement(), winId());
    const Selection anchor = GridPress(drag, board, x, y);
    display_->OutlineCells(anchor.LeftCol, anchor.TopRow, anchor.RightCol, anchor.BottomRow);
}

void TFormGlav::ImageListMouseMove(int x, int y) {
    const std::optional<Selection> selection = GridDrag(drag, board, x, y);
    if (!selection) return;
    // The grid lines are redrawn before the outline, which would otherwise be painted over.
    display_->DrawGridLines();
    display_->OutlineCells(selection->LeftCol, selection->TopRow, selection->RightCol,
                           selection->BottomRow);
    display_->ShowSelectionSize(selection->SpanCols, selection->SpanRows);
}

void TFormGlav::ImageListMouseUp(MouseButton button, int x, int y) {
    // Comes before the drag test, so the pointer is freed even when the release ends no drag.
    clip_.Release();
    if (!drag.Dragging) return;
    const ReleaseResult release = GridRelease(drag, board, button, x, y);
    // The spans are read after GridRelease, so they must still describe the finished selection
    // when it returns.
    ApplyRelease(release, drag.SpanCols == 1 && drag.SpanRows == 1);
    display_->DrawGridLines();
    display_->BlankIndicator();
}

// Paints the changed cells and plays the release's sound, if it names one. For a single cell the
// sound comes between the tile and the miniature; for a larger selection it comes once, after all
// cells. Six changes in a 3 by 2 selection thus give one sound, not six.
void TFormGlav::ApplyRelease(const ReleaseResult& release, bool singleCell) {
    BoardDisplay& display = *display_;
    const auto playSound = [&] {
        if (!release.Sound.empty()) services_.Sound->Play(release.Sound);
    };
    if (singleCell) {
        for (const CellChange& change : release.Changes) {
            display.PaintCellTile(change.Column, change.Row, change.State);
            playSound();
            display.SetMiniPixel(change.Column, change.Row, change.State);
            // The preview is refreshed after the miniature's pixel has been set, so that it can
            // include the change.
            display.RefreshPreview();
        }
        // A single-cell release that changes nothing still plays its sound; the loop above never
        // ran.
        if (release.Changes.empty()) playSound();
        return;
    }
    for (const CellChange& change : release.Changes) {
        display.PaintCellTile(change.Column, change.Row, change.State);
        display.SetMiniPixel(change.Column, change.Row, change.State);
        display.RefreshPreview();
    }
    playSound();
}

}  // namespace nonogram
