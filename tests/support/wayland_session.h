#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private Wayland compositor for tests: weston with its headless backend
// and CPU renderer on a 1280 x 1024 output, its socket in a runtime folder of
// its own, and the program running on it. The headless backend has no seat
// (no keyboard, no pointer), so nothing can be typed, clicked, copied or
// dropped there; what the program shows can be read back. Everything
// started is stopped on destruction.
class WaylandSession
{
public:
    WaylandSession();
    ~WaylandSession();
    WaylandSession(const WaylandSession &) = delete;
    WaylandSession &operator=(const WaylandSession &) = delete;

    // Empty once the compositor answers, else why it does not.
    QString startFailure() const { return m_startFailure; }
    // The environment of a client of this compositor, with no X display and
    // no session bus.
    QProcessEnvironment environment() const;

    // Starts the program with those extra variables ("NAME=value") and
    // waits until the compositor shows its window; returns what went wrong,
    // empty when the window is shown.
    QString startProgram(const QString &binary, const QStringList &arguments = {},
                         const QStringList &environment = {}, int timeoutMs = 15000);
    QProcess &program() { return m_program; }
    // Where the compositor shows the program's window.
    QRect windowPlace() const { return m_windowPlace; }
    // The compositor's output as it is drawn now; a null image if it cannot
    // be read.
    QImage screenshot();
    // Ends the compositor, as when a session ends under its clients.
    void stopCompositor();

private:
    // The compositor's description of what it shows.
    QString sceneGraph();
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

    QTemporaryDir m_runtime;
    QTemporaryDir m_screenshots;
    QProcess m_compositor;
    QProcess m_program;
    QString m_startFailure;
    QRect m_windowPlace;
};
