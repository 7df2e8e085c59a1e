// The desktop the game runs on: which of Qt's platforms it asks for in a Wayland session, and how
// the windows other than the main one are put on the screen there.
//
// X11 is the reference: the small windows, the file dialogs and the error box are windows of their
// own, which a window manager (or, without one, the game itself) keeps above the full-screen main
// window. A Wayland compositor gives a client no say over where its windows go or how they stack,
// and may show its panel over a full-screen window once another window is active; so in a Wayland
// session nothing is left to it: the small windows hang on the main window (popups of it for a
// native client, child windows of it through XWayland), and the dialogs are drawn inside it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace nonogram {

// The platform to ask Qt for before the application object is made: "xcb" in a Wayland session
// that offers X11 as well (WAYLAND_DISPLAY and DISPLAY set), so that the game runs through
// XWayland and confines the pointer to the grid as on X11; nothing when the player has chosen a
// platform (QT_QPA_PLATFORM, or -platform among the arguments) or the session offers only one.
// `environment` reads a variable (null when unset).
std::optional<std::string> PreferredPlatform(
    const std::function<const char*(const char*)>& environment, int argc, const char* const* argv);

// Applies PreferredPlatform to this process's environment.
void ChoosePreferredPlatform(int argc, const char* const* argv);

enum class WindowPlacement {
    // Windows of their own, kept above the main window by the window manager: X11.
    kOwnWindows,
    // A native Wayland client: the small windows are popups of the main window, the dialogs are
    // drawn inside it.
    kPopupsOfMainWindow,
    // Through XWayland: the small windows are child windows of the main window, the dialogs are
    // drawn inside it.
    kChildrenOfMainWindow,
};

// The placement for the platform Qt runs on; the application object must exist.
WindowPlacement CurrentPlacement();

// Whether nothing is left to the compositor: a Wayland session, native or through XWayland.
inline bool OnMainWindow(WindowPlacement placement) {
    return placement != WindowPlacement::kOwnWindows;
}

// Stands in for the platform's placement until reset with nothing (the window tests).
void OverridePlacement(std::optional<WindowPlacement> placement);

}  // namespace nonogram
