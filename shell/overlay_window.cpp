/*
 * Builds and shows the small windows laid over the game and, in the placements that OnMainWindow
 * picks out, ties them to the main window. Showing one there runs in a fixed order: the native
 * windows are created and linked, modality is dropped, the widget is shown, and an
 * application-wide event filter starts taking the main window's input. Hiding removes the filter
 * again, with takingInput_ recording whether it is installed. The derived windows build their
 * contents in their constructors from the helpers here.
 */
#include "shell/overlay_window.h"

#include <QApplication>
#include <QPalette>
#include <QWindow>

#include "display/game_look.h"
#include "model/game_files.h"
#include "shell/desktop.h"
#include "shell/dialog_look.h"

namespace nonogram {

void RaiseShownOverlays() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* overlay = qobject_cast<OverlayWindow*>(window); overlay && overlay->isVisible())
            overlay->raise();
    }
}

namespace {

// A dialog of the main window on X11; a popup of it for a native Wayland client, which the
// compositor puts where the game says, above the main window.
Qt::WindowFlags OverlayFlags() {
    const bool popup = CurrentPlacement() == WindowPlacement::kPopupsOfMainWindow;
    return (popup ? Qt::ToolTip : Qt::Dialog) | Qt::FramelessWindowHint;
}

}  // namespace

OverlayWindow::OverlayWindow(const OverlayContext& context, int width, int height)
    : QWidget(nullptr, OverlayFlags()), context_(context) {
    // Only the main window's close ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetBlackBackground(*this);
    setFixedSize(width, height);
    // This place on the screen holds for a window that stands alone; an attached one is moved
    // again by AttachToMainWindow each time it is shown.
    move(CentredIn(context_.Screen, size()));
}

// Both show() and hide() come through here. Attaching and the change of modality must precede the
// base call, since Qt applies neither properly to a window already on the screen.
void OverlayWindow::setVisible(bool visible) {
    const bool attached = OnMainWindow(CurrentPlacement());
    if (visible && attached) {
        AttachToMainWindow();
        // The compositor gives the keyboard to the main window alone, and a modal window would
        // leave it nowhere; this window holds the main window itself (eventFilter).
        if (windowModality() != Qt::NonModal) setWindowModality(Qt::NonModal);
    }
    QWidget::setVisible(visible);
    if (attached) TakeMainWindowInput(visible);
}

void OverlayWindow::TakeMainWindowInput(bool take) {
    // A repeated show or hide stops here, so the filter is installed once and removed once.
    if (take == takingInput_) return;
    takingInput_ = take;
    if (take) {
        // Installed on the application, the filter sees events before their receivers do,
        // whichever widget they are for; eventFilter has to narrow them down.
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool OverlayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!takingInput_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A button inside the main window counts too, as window() gives its top-level widget. This
    // overlay's own events pass, which also lets the key sent on below reach it instead of being
    // caught here again.
    if (widget->window() != context_.MainWindow) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            QCoreApplication::sendEvent(this, event);
            return true;
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        // Painting, resizing, closing and the like still reach the main window, so it goes on
        // drawing itself under the overlay.
        default:
            return false;
    }
}

void OverlayWindow::AttachToMainWindow() {
    QWidget* main = context_.MainWindow;
    // winId() makes Qt create the native window; before that windowHandle() is null and there
    // would be nothing to link.
    if (main->windowHandle() == nullptr) main->winId();
    QWindow* mainWindow = main->windowHandle();
    if (windowHandle() == nullptr) winId();
    QWindow* own = windowHandle();
    const QPoint centred = CentredIn(main->size(), size());
    if (CurrentPlacement() == WindowPlacement::kPopupsOfMainWindow) {
        // A popup's place is given on the screen; Qt hands the compositor its offset from the
        // main window.
        own->setTransientParent(mainWindow);
        // With the main window at (100, 50) and a centred offset of (225, 220), the popup goes to
        // (325, 270).
        move(main->geometry().topLeft() + centred);
    } else {
        // A child window's place counts from its parent's corner, so the offset alone is enough.
        // The parent is set just once, as later showings find it in place.
        if (own->parent() != mainWindow) own->setParent(mainWindow);
        move(centred);
    }
}

QFrame* OverlayWindow::MakePanel(QWidget* parent, const QRect& geometry, int bevel) {
    return MakeBevelPanel(parent, geometry, bevel);
}

// rect() already has the size fixed by the base constructor, so a derived constructor can call
// this first.
QFrame* OverlayWindow::MakeCoverPanel() { return MakePanel(this, rect(), 5); }

QLabel* OverlayWindow::MakeLabel(QWidget* parent, const QString& text, QPoint place,
                                 const LabelFont& font, std::optional<QSize> fixed, bool wordWrap) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wordWrap);
    label->setMargin(0);
    label->setIndent(0);
    QFont face = GameFont();
    face.setPixelSize(font.PixelSize);
    face.setBold(font.Bold);
    face.setItalic(font.Italic);
    face.setUnderline(font.Underline);
    label->setFont(face);
    QPalette aquaText = label->palette();
    aquaText.setColor(QPalette::WindowText, QColor(colours::kAqua));
    label->setPalette(aquaText);
    label->setText(text);
    label->move(place);
    if (fixed) {
        label->setFixedSize(*fixed);
    } else {
        // Measures the text in its font, so it has to come after setFont and setText.
        label->adjustSize();
    }
    return label;
}

ImageButton* OverlayWindow::MakeButton(QWidget* parent, int band, QPoint place,
                                       std::function<void()> pressed,
                                       std::function<void()> released) {
    auto* button = new ImageButton(parent, band);
    button->move(place);
    button->MouseDown = std::move(pressed);
    button->MouseUp = std::move(released);
    return button;
}

void OkWindow::MakeOK(QWidget* parent, QPoint place) {
    ImageOK = MakeButton(
        parent, 7, place, [this] { ImageOKMouseDown(); }, [this] { ImageOKMouseUp(); });
}

void OverlayWindow::PlayButtonSound() const { context_.Sound->Play(kButtonSound); }

// Undoes the setEnabled(false) made when the window was shown over the game. Enabling comes first,
// so that the window can take the focus once it is activated.
void OverlayWindow::EnableMainWindow() const {
    context_.MainWindow->setEnabled(true);
    context_.MainWindow->activateWindow();
}

void OverlayWindow::mouseReleaseEvent(QMouseEvent* event) {
    ImageButton::DeliverUncapturedRelease(*event);
}

}  // namespace nonogram
