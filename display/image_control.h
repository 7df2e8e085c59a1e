// An image control: a widget showing a drawing surface of its own. The surface is created at the
// control's size (white) the first time it is drawn on and is kept when the control is resized;
// the control shows its top-left part, clipped to the control. Optionally the colour of the
// surface's bottom-left pixel is shown transparent, so that whatever lies beneath shows through.
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace nonogram {

class ImageControl : public QWidget {
    Q_OBJECT

  public:
    ImageControl(QWidget* parent, int width, int height);

    // The surface to draw on; creates it on first use. The control repaints afterwards.
    QImage& Draw();
    // Replaces the surface by a copy of another picture (the control keeps its size).
    void SetPicture(const QImage& picture);
    // Extends the surface with white wherever the control has grown past it; what is drawn
    // stays. Nothing happens before the first drawing, which creates the surface at full size.
    void ExtendSurfaceToControl();

    // The surface as it stands (null before the first drawing); for reading pixels.
    const QImage& Surface() const { return surface_; }
    bool HasSurface() const { return !surface_.isNull(); }
    // Counts the hand-outs of the surface for drawing and its replacements: equal counts mean
    // that the pixels are unchanged in between.
    std::uint64_t Revision() const { return revision_; }

    void SetTransparent(bool transparent);

    // What the control shows: the surface (null before the first drawing), or with a transparent
    // colour its top-left part at the control's size with that colour keyed out.
    const QImage& ShownPicture();

  Q_SIGNALS:
    // The pixels or the size of what the control shows may have changed.
    void Changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage surface_;
    std::uint64_t revision_ = 0;
    bool transparent_ = false;
    // The shown part of the surface with its transparent colour keyed out, made when painted.
    QImage keyed_;
    bool keyedStale_ = true;
};

// An image control that hands its mouse events to the window that owns it.
class MouseImageControl : public ImageControl {
    Q_OBJECT

  public:
    using ImageControl::ImageControl;

    std::function<void(QMouseEvent*)> MouseDown;
    std::function<void(QMouseEvent*)> MouseMove;
    std::function<void(QMouseEvent*)> MouseUp;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace nonogram
