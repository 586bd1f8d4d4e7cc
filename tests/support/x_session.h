#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <functional>
#include <optional>

typedef struct _XDisplay Display;

// A private X server (Xvfb) for tests that need a real display, with a
// D-Bus session bus of its own and the program running on it. Everything
// started is stopped on destruction, the services the bus started too, and
// nothing is left on the machine: without a bus of its own, a program on X
// would start one for the user (dbus-launch), which outlives the test.
//
// Window properties are read through Xlib, never from a tool's printed text,
// whose form depends on the locale. Waits wake on the X server's events and
// on the program's end, so a program that dies is reported at once.
class XSession
{
public:
    XSession();
    ~XSession();

    bool isRunning() const { return m_x != nullptr && !m_busAddress.isEmpty(); }
    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }
    // The process group of the bus and of every service it has started.
    qint64 busProcessGroup() const { return m_busGroup; }
    // The environment of a program on this display and bus.
    QProcessEnvironment environment() const;

    // Runs a command on the display and returns what it printed, as text or as bytes.
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);
    QByteArray output(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

    // Starts the program once with those arguments and extra environment
    // variables ("NAME=value") and waits until its window titled exactly so
    // is shown. Returns what went wrong, empty when the window is shown: the
    // program could not start, or ended (with its exit code or signal and
    // its standard error), or showed no such window in time.
    QString startProgram(const QString &binary, const QString &title, const QStringList &arguments = {},
                         const QStringList &environment = {}, int timeoutMs = 15000);
    // Starts the program as startProgram does, without waiting for a window.
    QString launchProgram(const QString &binary, const QStringList &arguments = {},
                          const QStringList &environment = {});
    // The id of a window of the program titled exactly so, once one is shown
    // (a window can exist, with its title, before it is placed and shown);
    // empty when none comes in time or the program has ended.
    QString waitForWindow(const QString &title, int timeoutMs = 10000);
    QProcess &program() { return m_program; }
    QString windowId() const { return m_windowId; }
    // How the program ended, with its standard error; empty while it runs.
    QString programEnd();

    // The screen's root window, whose properties a window manager sets.
    QString rootWindow() const;
    // A window's _NET_WM_NAME, when it is UTF-8 text.
    std::optional<QString> windowTitle(const QString &windowId);
    // A property of a window: the strings of a STRING list such as WM_CLASS,
    // the numbers of a 32-bit property such as _NET_FRAME_EXTENTS, the names
    // of an ATOM list such as _NET_WM_ALLOWED_ACTIONS; empty when it is unset.
    QStringList windowStrings(const QString &windowId, const char *property);
    QList<unsigned long> windowNumbers(const QString &windowId, const char *property);
    QStringList windowAtoms(const QString &windowId, const char *property);

    // The program window's place and size on the screen.
    QRect windowGeometry();
    // A left click at a point given in the program window's coordinates.
    void clickAt(QPoint point);

    // The program's windows that are shown.
    QStringList visibleWindows();
    // The program's top-level windows that are not shown (yet).
    QStringList unshownWindows();
    // Waits until the condition holds, judging it again whenever the X
    // server reports a change (and at least twice a second); false when the
    // time runs out or the program ends first.
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);
    // Waits until the program shows exactly that many windows.
    bool waitForWindowCount(int count, int timeoutMs = 10000);
    // Waits until the program's windows that are shown meet the condition.
    bool waitForWindows(const std::function<bool(const QStringList &shown)> &condition,
                        int timeoutMs = 10000);

    // Waits until a window of the program other than its main window has the
    // keyboard focus, as a dialog has once it can take typing.
    bool waitForDialogFocus(int timeoutMs = 10000);
    // Waits until the program's main window has the keyboard focus, as it
    // has again once a dialog has closed and the window manager gave it back.
    bool waitForMainWindowFocus(int timeoutMs = 10000);

    // Asks the window to close, as a window manager's close button does.
    void requestClose();
    // Waits for the program's end; returns how it ended, with its standard
    // error, unless it exited cleanly (code 0).
    QString waitForCleanExit(int timeoutMs = 30000);
    // Asks the window to close, then waits for a clean exit.
    QString closeProgram(int timeoutMs = 30000);

    // The pixels of a rectangle of the screen.
    QImage grabScreen(const QRect &rect);

    // Starts a window manager (openbox) and waits until it manages windows:
    // it has answered a request for a window's frame.
    bool startWindowManager(int timeoutMs = 30000);
    // Sends the window manager a signal: SIGSTOP holds its answers back
    // until SIGCONT; SIGKILL ends it, leaving its notes on the root window.
    bool signalWindowManager(int signal);
    // Makes the screen look managed, by a manager that lists those features
    // but never acts: what a running manager names on the root window.
    void announceSilentWindowManager(const QStringList &features);
    // Where the top-left corner of a window's own area is on the screen.
    QPoint screenPlace(const QString &windowId);
    // The frame the window manager has put around a window, once it has.
    std::optional<QMargins> frameExtents(const QString &windowId);

    // From this call on, records where the window manager's top-level
    // windows are while they are shown.
    void watchTopLevelPlaces();
    // The top-level window holding this window (its frame, under a window manager).
    QString topLevelOf(const QString &windowId);
    // The places, in screen coordinates, that this top-level window has had
    // while shown, in order, since watchTopLevelPlaces().
    QList<QPoint> placesWhileShown(const QString &topLevelId);

private:
    // Starts Xvfb and returns the display it reports.
    QString startServer();
    // Starts the session bus and returns its address.
    QString startBus();
    void stopBus();
    // The program's windows under the parent, shown or not.
    QStringList programWindows(unsigned long parent, bool shown);
    // Takes note of the program's end, if it has ended; true once it has.
    bool programHasEnded();
    // Once it has ended: its exit code or signal, and its standard error.
    QString howProgramEnded() const;
    QString whatProgramWrote() const;
    // Raw bytes of a window property, with its type and format.
    struct Property
    {
        unsigned long type = 0;
        int format = 0;
        QByteArray bytes;
        QList<unsigned long> numbers;
    };
    std::optional<Property> readProperty(unsigned long window, const char *name);

    struct TopLevel
    {
        QPoint place;
        bool shown = false;
        QList<QPoint> placesWhileShown;
    };

    QProcess m_server;
    QTemporaryDir m_busFolder;
    QProcess m_bus;
    QString m_busAddress;
    qint64 m_busGroup = 0;
    QProcess m_windowManager;
    QProcess m_program;
    QTemporaryFile m_programErrors;
    bool m_programStarted = false;
    int m_programEndFd = -1;
    QString m_display;
    QString m_windowId;
    // The connection the waits and queries use; it hears of windows created,
    // shown, hidden, renamed and focused.
    Display *m_x = nullptr;
    Display *m_watch = nullptr;
    QHash<unsigned long, TopLevel> m_topLevels;
};
