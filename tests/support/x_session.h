#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

typedef struct _XDisplay Display;

// A private X server (Xvfb) for tests that need a real display, with the
// program running on it. Everything started is stopped on destruction.
class XSession
{
public:
    XSession();
    ~XSession();

    bool isRunning() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }

    // Runs a command on the display and returns what it printed, as text or as bytes.
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
    QByteArray output(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

    // Starts the program with those arguments and extra environment
    // variables ("NAME=value"), and waits until its window is shown.
    bool startProgram(const QString &binary, const QString &title, const QStringList &arguments = {},
                      const QStringList &environment = {}, int timeoutMs = 15000);
    // The id of a window titled exactly so, once one is shown (a window can
    // exist, with its title, before it is placed and shown); empty when none
    // comes in time or the program has ended.
    QString waitForWindow(const QString &title, int timeoutMs = 10000);
    // A property of a window as xprop prints it, such as _NET_WM_NAME.
    QString windowProperty(const QString &windowId, const QString &property);
    QProcess &program() { return m_program; }
    QString windowId() const { return m_windowId; }

    // The program window's place and size on the screen.
    QRect windowGeometry();
    // A left click at a point given in the program window's coordinates.
    void clickAt(QPoint point);

    // The program's windows that are shown.
    QStringList visibleWindows();
    // Waits until the program shows exactly that many windows.
    bool waitForWindowCount(int count, int timeoutMs = 10000);

    // Waits until a window of the program other than its main window has the
    // keyboard focus, as a dialog has once it can take typing.
    bool waitForDialogFocus(int timeoutMs = 10000);

    // Asks the window to close, as a window manager's close button does.
    void requestClose();

    // The pixels of a rectangle of the screen.
    QImage grabScreen(const QRect &rect);

    // Starts a window manager (openbox) and waits until it manages windows.
    bool startWindowManager(int timeoutMs = 10000);
    // Where the top-left corner of a window's own area is on the screen.
    QPoint screenPlace(const QString &windowId);
    // The frame the window manager has put around a window, once it has.
    std::optional<QMargins> frameExtents(const QString &windowId);

    // From this call on, records where the window manager's top-level
    // windows are while they are shown.
    void watchTopLevelPlaces();
    // The places, in screen coordinates, that the top-level window holding
    // this window has had while shown, in order, since watchTopLevelPlaces().
    QList<QPoint> placesWhileShown(const QString &windowId);

private:
    // Starts Xvfb and returns the display it reports.
    QString startServer();

    struct TopLevel
    {
        QPoint place;
        bool shown = false;
        QList<QPoint> placesWhileShown;
    };

    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_program;
    QString m_display;
    QString m_windowId;
    Display *m_watch = nullptr;
    QHash<unsigned long, TopLevel> m_topLevels;
};
