/*
 * Chooses Qt's platform before start-up and afterwards derives the window placement from the
 * platform Qt really uses. ChoosePreferredPlatform passes its choice on through QT_QPA_PLATFORM,
 * which Qt reads while the application object is made, so a later call has no effect.
 */
#include "shell/desktop.h"

#include <QGuiApplication>
#include <cstdlib>
#include <string_view>

namespace nonogram {
namespace {

std::optional<WindowPlacement> overridden;

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::string> PreferredPlatform(
    const std::function<const char*(const char*)>& environment, int argc, const char* const* argv) {
    if (IsSet(environment("QT_QPA_PLATFORM"))) return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Qt reads "-platform NAME", also written with two dashes.
        if (argument == "-platform" || argument == "--platform") return std::nullopt;
    }
    if (IsSet(environment("WAYLAND_DISPLAY")) && IsSet(environment("DISPLAY")))
        return std::string("xcb");
    return std::nullopt;
}

void ChoosePreferredPlatform(int argc, const char* const* argv) {
    const std::optional<std::string> platform =
        PreferredPlatform([](const char* name) { return std::getenv(name); }, argc, argv);
    // The 1 allows overwriting: PreferredPlatform treats a variable that is set but empty as
    // unset, and that empty value has to be replaced.
    if (platform) setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
}

WindowPlacement CurrentPlacement() {
    if (overridden) return *overridden;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return WindowPlacement::kPopupsOfMainWindow;
    // The name xcb alone also fits a plain X11 session; WAYLAND_DISPLAY tells XWayland apart from
    // it.
    if (platform == QLatin1String("xcb") && IsSet(std::getenv("WAYLAND_DISPLAY")))
        return WindowPlacement::kChildrenOfMainWindow;
    return WindowPlacement::kOwnWindows;
}

void OverridePlacement(std::optional<WindowPlacement> placement) { overridden = placement; }

}  // namespace nonogram
