#include "app/display_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QStringList>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace vantrel {

namespace {

// libwayland's name for the display when WAYLAND_DISPLAY is not set.
constexpr char kDefaultWaylandDisplay[] = "wayland-0";

bool xDisplayAnswers(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool socketAnswers(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    const bool answers =
        ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(descriptor);
    return answers;
}

// The Wayland socket a client connects to: WAYLAND_DISPLAY as a path when it
// is one, else a name in XDG_RUNTIME_DIR.
QByteArray waylandSocketPath(const DisplaySettings &settings)
{
    const QByteArray name =
        settings.waylandDisplay.isEmpty() ? QByteArray(kDefaultWaylandDisplay) : settings.waylandDisplay;
    if (name.startsWith('/'))
        return name;
    return settings.runtimeDir.isEmpty() ? QByteArray() : settings.runtimeDir + '/' + name;
}

// The start of the plugin files' names for each display kind, and the
// Debian package that brings them.
struct PlatformPlugin
{
    const char *platform;
    const char *filePrefix;
    const char *description;
};
// clang-format off
constexpr PlatformPlugin kPlugins[] = {
    {"xcb",     "libqxcb",     "Qt's X11 platform plugin (package qt6-qpa-plugins)"},
    {"wayland", "libqwayland", "Qt's Wayland platform plugin (package qt6-wayland)"},
};
// clang-format on

const PlatformPlugin *platformPlugin(const QByteArray &platform)
{
    for (const PlatformPlugin &plugin : kPlugins)
        if (platform == plugin.platform)
            return &plugin;
    return nullptr;
}

bool pluginInstalled(const QByteArray &platform)
{
    const PlatformPlugin *plugin = platformPlugin(platform);
    if (!plugin)
        return false;
    QStringList folders;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QLatin1String("/platforms");
    const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!extra.isEmpty())
        folders << extra;
    const QStringList pattern{QLatin1String(plugin->filePrefix) + QLatin1String("*.so")};
    for (const QString &folder : std::as_const(folders))
        if (!QDir(folder).entryList(pattern, QDir::Files).isEmpty())
            return true;
    return false;
}

QString described(const char *variable, const QByteArray &value)
{
    if (value.isEmpty())
        return QStringLiteral("%1 is not set").arg(QLatin1String(variable));
    return QStringLiteral("%1 \"%2\" does not answer")
        .arg(QLatin1String(variable), QString::fromLocal8Bit(value));
}

} // namespace

DisplaySettings DisplaySettings::fromEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("XDG_RUNTIME_DIR"), qgetenv("XDG_SESSION_TYPE")};
}

DisplayProbes DisplayProbes::connecting()
{
    return {xDisplayAnswers, socketAnswers, pluginInstalled};
}

QString noDisplayReason(const DisplaySettings &settings, const DisplayProbes &probes)
{
    // With no platform named the toolkit takes X, or Wayland in a Wayland
    // session; a login without one (ssh) may still find a compositor's socket
    // in the runtime folder, which the toolkit then does not use.
    bool mayUseX = settings.platform.isEmpty();
    bool mayUseWayland = settings.platform.isEmpty() &&
                         (!settings.waylandDisplay.isEmpty() || settings.sessionType == "wayland");
    for (const QByteArray &entry : settings.platform.split(';')) {
        // A platform's options follow its name after a colon.
        const qsizetype colon = entry.indexOf(':');
        const QByteArray name = (colon < 0 ? entry : entry.first(colon)).trimmed();
        if (name == "xcb")
            mayUseX = true;
        else if (name.startsWith("wayland"))
            mayUseWayland = true;
        else if (!name.isEmpty())
            return {}; // offscreen, a frame buffer and the like need no display
    }

    // A display that answers needs the toolkit's plugin for it as well.
    auto withoutPlugin = [&](const char *variable, const QByteArray &value, const char *platform) {
        return QStringLiteral("%1 \"%2\" answers but %3 is not installed")
            .arg(QLatin1String(variable), QString::fromLocal8Bit(value),
                 QLatin1String(platformPlugin(platform)->description));
    };
    QStringList failures;
    if (mayUseX) {
        if (!probes.x(settings.display))
            failures << described("DISPLAY", settings.display);
        else if (probes.plugin("xcb"))
            return {};
        else
            failures << withoutPlugin("DISPLAY", settings.display, "xcb");
    }
    if (mayUseWayland && probes.wayland(waylandSocketPath(settings))) {
        if (probes.plugin("wayland"))
            return {};
        failures << withoutPlugin("WAYLAND_DISPLAY",
                                  settings.waylandDisplay.isEmpty() ? QByteArray(kDefaultWaylandDisplay)
                                                                    : settings.waylandDisplay,
                                  "wayland");
    } else if (mayUseWayland || settings.platform.isEmpty()) {
        failures << described("WAYLAND_DISPLAY", settings.waylandDisplay);
    }
    return QStringLiteral("Vantrel: no display could be opened: %1.")
        .arg(failures.join(QLatin1String(" and ")));
}

} // namespace vantrel
