#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private Wayland compositor for tests: weston with its CPU renderer, its
// socket in a runtime folder of its own, and the program running on it;
// what the program shows can be read back. Weston's headless backend (a
// 1280 x 1024 output) has no seat: nothing can be typed, clicked, copied or
// dropped there. With input, weston runs instead as the one window of a
// private X server (a 1280 x 1024 output in the corner of a larger screen)
// and takes the server's pointer and keyboard, which xdotool drives. Everything started
// is stopped on destruction.
class WaylandSession
{
public:
    enum class Input { None, FromX };

    explicit WaylandSession(Input input = Input::None);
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

    // Starts the drag source (tests/support/drag_source) for that file
    // address and waits until its window is shown; returns what went wrong.
    QString startDragSource(const QString &binary, const QString &fileUrl);
    QRect dragSourcePlace() const { return m_dragSourcePlace; }
    QProcess &dragSource() { return m_dragSource; }

    // With input: a click of that button (1 left, 3 right) at a point of
    // the output, a drag with the left button held, and keys as xdotool
    // names them.
    void click(QPoint point, int button);
    void drag(QPoint from, QPoint to);
    void key(const QString &keys);
    // Whether the program shows a menu (a popup surface).
    bool showsPopup();
    // What a Wayland client reads from the clipboard (wl-paste): the types
    // offered, or the bytes of one.
    QStringList clipboardTypes();
    QByteArray clipboard(const QString &type);

private:
    // The compositor's description of what it shows.
    QString sceneGraph();
    QString run(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

    QString startX();
    static QStringList enterOutput();
    QString startClient(QProcess &client, const QString &binary, const QStringList &arguments,
                        const QStringList &environment, int timeoutMs, QRect &place);
    QByteArray runBytes(const QString &program, const QStringList &arguments, bool onX,
                        int timeoutMs = 10000);

    QTemporaryDir m_runtime;
    QProcess m_x;
    QString m_xDisplay;
    QTemporaryDir m_screenshots;
    QProcess m_compositor;
    QProcess m_program;
    QString m_startFailure;
    QRect m_windowPlace;
    QProcess m_dragSource;
    QRect m_dragSourcePlace;
};
