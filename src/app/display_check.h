#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace vantrel {

// What decides where the window can open, read from the environment.
struct DisplaySettings
{
    QByteArray platform;       // QT_QPA_PLATFORM: empty, or names separated by ';'
    QByteArray display;        // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray runtimeDir;     // XDG_RUNTIME_DIR, where Wayland's sockets lie
    QByteArray sessionType;    // XDG_SESSION_TYPE

    static DisplaySettings fromEnvironment();
};

// Ways to try a display: an X display by its name (empty: none set) and a
// Wayland socket by its path; each says whether it answered. And whether
// the toolkit has the platform plugin for a display kind ("xcb",
// "wayland").
struct DisplayProbes
{
    std::function<bool(const QByteArray &display)> x;
    std::function<bool(const QByteArray &socketPath)> wayland;
    std::function<bool(const QByteArray &platform)> plugin;

    // The real connections, closed again at once, and the plugin folders
    // the toolkit searches (QCoreApplication::libraryPaths(), so a core
    // application should exist for its qt.conf to count, and
    // QT_QPA_PLATFORM_PLUGIN_PATH).
    static DisplayProbes connecting();
};

// The toolkit ends the process with abort() when its display platform cannot
// connect. Asked before it starts: a line for standard error saying which
// display could not be opened, or an empty string when one of the displays
// the toolkit may use answers and its platform plugin is installed, or when
// the platform chosen needs none (such as offscreen). A display that answers
// with no plugin for it is told as such.
QString noDisplayReason(const DisplaySettings &settings, const DisplayProbes &probes);

} // namespace vantrel
