// Holds the mouse pointer inside a screen rectangle while a button is down on the grid.
// On X11 this is an active pointer grab confined to an input-only window over the rectangle;
// where the platform has no such thing (offscreen, Wayland) only the request is recorded.
#pragma once

#include <QRect>
#include <QWindow>
#include <optional>

namespace nonogram {

class PointerClip {
  public:
    PointerClip();
    ~PointerClip();
    PointerClip(const PointerClip&) = delete;
    PointerClip& operator=(const PointerClip&) = delete;

    // Confines the pointer to `screenRect` (screen coordinates) until Release. `grabWindow` is
    // the native window that keeps receiving the pointer events meanwhile.
    void Confine(const QRect& screenRect, WId grabWindow);
    // Lifts the confinement; harmless when none is in force.
    void Release();

    // The rectangle in force, if any.
    const std::optional<QRect>& Active() const { return active_; }

  private:
    std::optional<QRect> active_;
    unsigned long confineWindow_ = 0;  // the X11 input-only window, 0 when none
};

}  // namespace nonogram
