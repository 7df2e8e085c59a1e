// The image button: a 150 x 40 control showing band k of the button sheet, normal or pressed.
//
// A press with any mouse button runs MouseDown. The left button captures the mouse: its release
// runs MouseUp of the button that took the press, wherever the pointer is. The right and middle
// buttons do not capture: their release goes to the image button under the pointer at that
// moment, if there is one. There is no hover effect.
//
// The windows connect their handlers to both, e.g. `ImageNew->MouseDown = [this] {
// ImageNewMouseDown(); };` (the pressed sprite) and `ImageNew->MouseUp = [this] {
// ImageNewMouseUp(); };` (the command).
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <functional>

#include "display/image_control.h"
#include "model/screen_layout.h"

namespace nonogram {

class ImageButton : public ImageControl {
    Q_OBJECT

  public:
    ImageButton(QWidget* parent, int band);

    // Copies the band's normal or pressed sprite, stretched from 150 x 39, onto the whole button.
    void PaintSprite(bool pressed);
    int Band() const { return band_; }

    std::function<void()> MouseDown;
    std::function<void()> MouseUp;

    // Delivers a release of the right or middle button to the image button under the pointer,
    // if there is one. Windows call it from their own release handler, so that a release over a
    // button after a press elsewhere still reaches the button. Returns whether one took it.
    static bool DeliverUncapturedRelease(const QMouseEvent& event);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int band_;
};

}  // namespace nonogram
