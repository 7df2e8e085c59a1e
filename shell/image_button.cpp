/*
 * Paints a button's sprite and turns mouse presses and releases into the MouseDown and MouseUp
 * callbacks. A left release runs this button's own callback, while right and middle releases are
 * routed by pointer position.
 */
#include "shell/image_button.h"

#include <QApplication>

#include "display/canvas.h"
#include "display/sprites.h"

namespace nonogram {

ImageButton::ImageButton(QWidget* parent, int band)
    : ImageControl(parent, kImageButtonWidth, kImageButtonHeight), band_(band) {
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::PaintSprite(bool pressed) {
    StretchCopy(Draw(), {0, 0, kImageButtonWidth, kImageButtonHeight}, ButtonSheet(),
                ButtonSprite(band_, pressed));
}

bool ImageButton::DeliverUncapturedRelease(const QMouseEvent& event) {
    if (event.button() != Qt::RightButton && event.button() != Qt::MiddleButton) return false;
    // The cast gives null for other kinds of widget as well as for no widget.
    auto* target =
        qobject_cast<ImageButton*>(QApplication::widgetAt(event.globalPosition().toPoint()));
    if (target == nullptr || !target->isEnabled()) return false;
    if (target->MouseUp) target->MouseUp();
    return true;
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton &&
        event->button() != Qt::MiddleButton) {
        return;
    }
    if (MouseDown) MouseDown();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (MouseUp) MouseUp();
        return;
    }
    // Qt sends a release to the widget that took the press, whichever button it was, so these two
    // are redirected by hand.
    DeliverUncapturedRelease(*event);
}

}  // namespace nonogram
