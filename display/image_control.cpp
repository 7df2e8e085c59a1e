/*
 * Keeps a picture in an image of its own and shows it in a widget. Drawing on the surface,
 * replacing it and extending it each raise the revision, mark the keyed copy stale, ask for a
 * repaint and emit Changed. Painting then takes the surface or, with transparency on, the keyed
 * copy, rebuilt when stale. Draw announces the change before its caller has drawn, so a directly
 * connected slot still sees the old pixels; the repaint follows from the event loop.
 */
#include "display/image_control.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "display/canvas.h"
#include "display/game_look.h"

namespace nonogram {
namespace {

// The part of `surface` within width x height, with every pixel of the colour of the surface's
// bottom-left pixel made fully transparent.
QImage KeyedOut(const QImage& surface, int width, int height) {
    // The key comes from the whole surface, not from the part cut to the control: a control lower
    // than its surface still uses the surface's last row.
    const QRgb key = surface.pixel(0, surface.height() - 1);
    QImage keyed =
        surface.copy(0, 0, std::min(width, surface.width()), std::min(height, surface.height()))
            .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (row[x] == key) row[x] = 0;
        }
    }
    return keyed;
}

}  // namespace

ImageControl::ImageControl(QWidget* parent, int width, int height) : QWidget(parent) {
    resize(width, height);
    setAttribute(Qt::WA_NoSystemBackground);
}

QImage& ImageControl::Draw() {
    if (surface_.isNull()) surface_ = NewSurface(width(), height(), colours::kWhite);
    ++revision_;
    keyedStale_ = true;
    update();
    Q_EMIT Changed();
    return surface_;
}

void ImageControl::SetPicture(const QImage& picture) {
    surface_ = picture.convertToFormat(QImage::Format_RGB32);
    ++revision_;
    keyedStale_ = true;
    update();
    Q_EMIT Changed();
}

void ImageControl::ExtendSurfaceToControl() {
    if (surface_.isNull() || (surface_.width() >= width() && surface_.height() >= height())) return;
    // A surface of 100 x 50 in a control of 80 x 60 becomes 100 x 60: neither side shrinks.
    QImage extended = NewSurface(std::max(width(), surface_.width()),
                                 std::max(height(), surface_.height()), colours::kWhite);
    const Box drawn{0, 0, surface_.width(), surface_.height()};
    StretchCopy(extended, drawn, surface_, drawn);
    surface_ = extended;
    ++revision_;
    keyedStale_ = true;
    update();
    Q_EMIT Changed();
}

void ImageControl::SetTransparent(bool transparent) {
    transparent_ = transparent;
    keyedStale_ = true;
    update();
    Q_EMIT Changed();
}

void ImageControl::resizeEvent(QResizeEvent* event) {
    // The keyed copy is cut to the control's size, so it goes stale here although the surface and
    // its revision stay.
    keyedStale_ = true;
    QWidget::resizeEvent(event);
    Q_EMIT Changed();
}

const QImage& ImageControl::ShownPicture() {
    if (!transparent_ || surface_.isNull()) return surface_;
    if (keyedStale_) {
        keyed_ = KeyedOut(surface_, width(), height());
        keyedStale_ = false;
    }
    return keyed_;
}

void ImageControl::paintEvent(QPaintEvent* event) {
    if (surface_.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.drawImage(QPoint(0, 0), ShownPicture());
}

void MouseImageControl::mousePressEvent(QMouseEvent* event) {
    // An unset handler must be skipped, as calling an empty std::function throws.
    if (MouseDown) MouseDown(event);
}

void MouseImageControl::mouseMoveEvent(QMouseEvent* event) {
    if (MouseMove) MouseMove(event);
}

void MouseImageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (MouseUp) MouseUp(event);
}

}  // namespace nonogram
