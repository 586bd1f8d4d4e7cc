#include "support/x_session.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Whether a client can open the display now.
bool answers(const QString &display)
{
    Display *x = XOpenDisplay(display.toLatin1().constData());
    if (!x)
        return false;
    XCloseDisplay(x);
    return true;
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

XSession::XSession()
{
    // X servers starting and stopping at the same time (tests run in
    // parallel, other jobs on the machine) can leave a new server's display
    // unreachable for a while; a server that does not answer a client is
    // replaced by a new one.
    for (int attempt = 0; attempt < 3 && m_display.isEmpty(); ++attempt) {
        const QString display = startServer();
        QDeadlineTimer deadline(5000);
        while (!display.isEmpty() && !deadline.hasExpired()) {
            if (answers(display)) {
                m_display = display;
                break;
            }
            QThread::msleep(100);
        }
        if (m_display.isEmpty()) {
            qWarning("Xvfb on display %s did not answer; starting another", qPrintable(display));
            stop(m_server);
        }
    }
}

QString XSession::startServer()
{
    // Xvfb picks a free display number and writes it to its standard output.
    // Without a reset when the last client leaves, every client finds the
    // server as the previous one left it.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return {};
    QDeadlineTimer deadline(15000);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    if (number.trimmed().isEmpty())
        return {};
    return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

XSession::~XSession()
{
    if (m_watch)
        XCloseDisplay(m_watch);
    for (QProcess *process : {&m_program, &m_windowManager, &m_server})
        stop(*process);
}

QString XSession::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    return QString::fromUtf8(output(program, arguments, timeoutMs));
}

QByteArray XSession::output(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(timeoutMs);
    return process.readAllStandardOutput();
}

bool XSession::startProgram(const QString &binary, const QString &title, const QStringList &arguments,
                            const QStringList &environment, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A program that ends before its window is shown could not reach the
    // display (see the constructor) or failed at start; it is started again,
    // and a program that fails every time fails the test.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_program.start(binary, arguments);
        if (!m_program.waitForStarted(10000))
            return false;
        m_windowId = waitForWindow(title, timeoutMs);
        if (!m_windowId.isEmpty())
            return true;
        if (m_program.state() != QProcess::NotRunning)
            return false;
        qWarning("the program ended with %d before showing its window; starting it again",
                 m_program.exitCode());
    }
    return false;
}

QString XSession::waitForWindow(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString found =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                 QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
                .trimmed();
        if (!found.isEmpty())
            return found.section(u'\n', 0, 0);
        if (m_program.state() == QProcess::NotRunning)
            return {};
        QThread::msleep(100);
    }
    return {};
}

QString XSession::windowProperty(const QString &windowId, const QString &property)
{
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, property}).trimmed();
}

QRect XSession::windowGeometry()
{
    const QString shell = run(QStringLiteral("xdotool"),
                              {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_windowId});
    QHash<QString, int> values;
    for (const QString &line : shell.split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
            values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT"))};
}

void XSession::clickAt(QPoint point)
{
    const QPoint screen = windowGeometry().topLeft() + point;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
         QStringLiteral("click"), QStringLiteral("1")});
}

QStringList XSession::visibleWindows()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(m_program.processId())})
        .split(u'\n', Qt::SkipEmptyParts);
}

bool XSession::waitForWindowCount(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (visibleWindows().size() == count)
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool XSession::waitForDialogFocus(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString focused = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
        if (!focused.isEmpty() && focused != m_windowId && visibleWindows().contains(focused))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void XSession::requestClose()
{
    Display *x = XOpenDisplay(m_display.toLatin1().constData());
    if (!x)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(m_windowId.toULong());
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
}

QImage XSession::grabScreen(const QRect &rect)
{
    Display *x = XOpenDisplay(m_display.toLatin1().constData());
    if (!x)
        return {};
    QImage grabbed;
    if (XImage *image = XGetImage(x, DefaultRootWindow(x), rect.x(), rect.y(), unsigned(rect.width()),
                                  unsigned(rect.height()), AllPlanes, ZPixmap)) {
        grabbed = QImage(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < rect.height(); ++y)
            for (int column = 0; column < rect.width(); ++column)
                grabbed.setPixel(column, y, QRgb(0xFF000000 | XGetPixel(image, column, y)));
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return grabbed;
}

bool XSession::startWindowManager(int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral("openbox"), {});
    if (!m_windowManager.waitForStarted(10000))
        return false;
    // A manager that has taken the screen names its check window on the root.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id")))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QPoint XSession::screenPlace(const QString &windowId)
{
    Display *x = XOpenDisplay(m_display.toLatin1().constData());
    if (!x)
        return {};
    int screenX = 0, screenY = 0;
    Window child = 0;
    XTranslateCoordinates(x, Window(windowId.toULong()), DefaultRootWindow(x), 0, 0, &screenX, &screenY,
                          &child);
    XCloseDisplay(x);
    return {screenX, screenY};
}

std::optional<QMargins> XSession::frameExtents(const QString &windowId)
{
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const QString line = windowProperty(windowId, QStringLiteral("_NET_FRAME_EXTENTS"));
    const QStringList values = line.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (!line.contains(u'=') || values.size() != 4)
        return std::nullopt;
    return QMargins(values[0].trimmed().toInt(), values[2].trimmed().toInt(), values[1].trimmed().toInt(),
                    values[3].trimmed().toInt());
}

void XSession::watchTopLevelPlaces()
{
    m_watch = XOpenDisplay(m_display.toLatin1().constData());
    if (!m_watch)
        return;
    XSelectInput(m_watch, DefaultRootWindow(m_watch), SubstructureNotifyMask);
    XSync(m_watch, False);
}

QList<QPoint> XSession::placesWhileShown(const QString &windowId)
{
    if (!m_watch)
        return {};
    while (XPending(m_watch)) {
        XEvent event;
        XNextEvent(m_watch, &event);
        switch (event.type) {
        case CreateNotify:
            m_topLevels[event.xcreatewindow.window].place = {event.xcreatewindow.x, event.xcreatewindow.y};
            break;
        case ConfigureNotify: {
            TopLevel &window = m_topLevels[event.xconfigure.window];
            window.place = {event.xconfigure.x, event.xconfigure.y};
            if (window.shown)
                window.placesWhileShown.append(window.place);
            break;
        }
        case MapNotify: {
            TopLevel &window = m_topLevels[event.xmap.window];
            window.shown = true;
            window.placesWhileShown.append(window.place);
            break;
        }
        case UnmapNotify:
            m_topLevels[event.xunmap.window].shown = false;
            break;
        default:
            break;
        }
    }
    // The top-level window is the ancestor whose parent is the root.
    Window window = Window(windowId.toULong());
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_watch, window, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root)
            break;
        window = parent;
    }
    return m_topLevels.value(window).placesWhileShown;
}
