/*
 * Holds the pointer within a rectangle by an X11 grab, confined to an invisible window laid over
 * it. Confine drops an earlier hold, records the rectangle, creates and maps the window and then
 * grabs; Release undoes this, and the destructor calls it. Without an X11 display only the
 * recorded rectangle changes.
 */
#include "display/pointer_clip.h"

#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>

#include <QGuiApplication>

namespace nonogram {
namespace {

Display* X11Display() {
    auto* app = qGuiApp;
    if (app == nullptr) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

PointerClip::PointerClip() = default;

PointerClip::~PointerClip() { Release(); }

void PointerClip::Confine(const QRect& screenRect, WId grabWindow) {
    Release();
    active_ = screenRect;
    Display* display = X11Display();
    if (display == nullptr || screenRect.isEmpty()) return;
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    // Keeps the window manager from placing or framing the window, so that it stays exactly over
    // the rectangle.
    attributes.override_redirect = True;
    confineWindow_ = XCreateWindow(display, root, screenRect.x(), screenRect.y(),
                                   static_cast<unsigned>(screenRect.width()),
                                   static_cast<unsigned>(screenRect.height()), 0, 0, InputOnly,
                                   CopyFromParent, CWOverrideRedirect, &attributes);
    // The window must be mapped before the grab: X refuses to confine the pointer to one that is
    // not viewable.
    XMapWindow(display, confineWindow_);
    // The press that got us here holds the server's implicit grab, which a new grab cannot
    // replace: let it go first. The toolkit keeps getting the moves and the release.
    XUngrabPointer(display, CurrentTime);
    const unsigned mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    const Window grabber = grabWindow != 0 ? static_cast<Window>(grabWindow) : root;
    XGrabPointer(display, grabber, True, mask, GrabModeAsync, GrabModeAsync, confineWindow_, None,
                 CurrentTime);
    XFlush(display);
}

void PointerClip::Release() {
    active_.reset();
    Display* display = X11Display();
    // Zero means that no window is held, so a second Release sends nothing.
    if (display == nullptr || confineWindow_ == 0) return;
    XUngrabPointer(display, CurrentTime);
    XDestroyWindow(display, confineWindow_);
    confineWindow_ = 0;
    XFlush(display);
}

}  // namespace nonogram
