/*
 * Runs a program on a private Xvfb with a session bus of its own, and inspects its windows over an
 * Xlib connection, m_x. The constructor brings up the server, then the connection, then the bus;
 * the queries need that connection. Waits for windows, titles and focus go through waitFor(),
 * which checks a condition again as X events arrive and gives up when the program ends. Windows
 * are passed around as decimal id strings, and the program's own are recognised by the process id
 * they carry. A window manager, real or merely announced, is added on request, and a second
 * connection records where top-level windows were placed.
 */
#include "support/x_session.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Waits after each signal so that QProcess collects the exit. The same object can then be started
// again, as the constructor does with m_server.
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

// Windows come and go while they are looked at; a request about one that is
// gone fails, and the caller sees the failure, instead of ending the test.
int ignoreError(Display *, XErrorEvent *)
{
    // Xlib ignores the value; what counts is returning, since its default handler ends the
    // process.
    return 0;
}

// Text that is no decimal number, the empty id included, becomes 0, which is None and names no
// window.
Window windowOf(const QString &id)
{
    return Window(id.toULong());
}

QString idOf(Window window)
{
    return QString::number(window);
}

} // namespace

XSession::XSession()
{
    // The handler holds for the whole process, not just this connection, and is in place before
    // the first one is opened.
    XSetErrorHandler(ignoreError);
    // X servers starting and stopping at the same time (tests run in
    // parallel, other jobs on the machine) can leave a new server's display
    // unreachable for a while; a server that does not answer a client is
    // replaced by a new one.
    for (int attempt = 0; attempt < 3 && !m_x; ++attempt) {
        // An empty display means the server did not start; the inner loop is then skipped and the
        // next attempt begins at once.
        const QString display = startServer();
        QDeadlineTimer deadline(5000);
        while (!display.isEmpty() && !deadline.hasExpired()) {
            m_x = XOpenDisplay(display.toLatin1().constData());
            if (m_x) {
                m_display = display;
                break;
            }
            QThread::msleep(100);
        }
        if (!m_x) {
            qWarning("Xvfb on display %s did not answer; starting another", qPrintable(display));
            // The old server has to be gone before startServer() can use the same QProcess again.
            stop(m_server);
        }
    }
    if (!m_x)
        return;
    // Creation events of the root's children let waitFor() follow new windows; property changes on
    // the root show a window manager arriving.
    XSelectInput(m_x, DefaultRootWindow(m_x), SubstructureNotifyMask | PropertyChangeMask);
    // Comes after the connection, as the bus hands m_display on to the services it starts.
    m_busAddress = startBus();
}

// Returns the bus address, or an empty string after a warning or without a folder. The session
// goes on without a bus in that case.
QString XSession::startBus()
{
    if (!m_busFolder.isValid())
        return {};
    // The bus and the services it starts keep their socket and files in a
    // folder of the session's, and share a process group, which ends with
    // the session. They find the display, as a desktop's bus gives it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited address would let services talk to the bus of whoever runs the tests.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("HOME"), m_busFolder.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_busFolder.path());
    m_bus.setProcessEnvironment(env);
    // Runs in the child before the daemon is executed and makes it the leader of a new group,
    // whose id is then its process id. Services it starts inherit the group, and stopBus() relies
    // on that.
    m_bus.setChildProcessModifier([] { setpgid(0, 0); });
    // What the bus and its services print goes to files, where no pipe can fill.
    const QString addressFile = m_busFolder.filePath(QStringLiteral("bus-output"));
    const QString errorFile = m_busFolder.filePath(QStringLiteral("bus-errors"));
    m_bus.setStandardOutputFile(addressFile);
    m_bus.setStandardErrorFile(errorFile);
    // With --nofork the daemon stays the very process QProcess started, so its process id remains
    // valid as the group's id.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                QStringLiteral("--address=unix:dir=") + m_busFolder.path(),
                                                QStringLiteral("--print-address=1")});
    // Its first line is its address, once it listens.
    QByteArray address;
    if (m_bus.waitForStarted(10000)) {
        m_busGroup = m_bus.processId();
        QFile output(addressFile);
        QDeadlineTimer deadline(15000);
        // The wait of 20 ms paces the reading and ends the loop if the daemon dies. The file stays
        // open, so each readAll() continues where the last one stopped.
        while (!address.contains('\n') && !deadline.hasExpired() && !m_bus.waitForFinished(20))
            if (output.isOpen() || output.open(QIODevice::ReadOnly))
                address += output.readAll();
    }
    address = address.left(address.indexOf('\n'));
    if (address.trimmed().isEmpty()) {
        QFile errors(errorFile);
        errors.open(QIODevice::ReadOnly);
        qWarning("the session bus did not start: %s %s", qPrintable(m_bus.errorString()),
                 errors.readAll().constData());
        // The daemon may be running without having given an address, so it is ended here; if it
        // never started there is no group and nothing happens.
        stopBus();
    }
    return QString::fromLatin1(address.trimmed());
}

void XSession::stopBus()
{
    const pid_t group = pid_t(m_busGroup);
    // A group of 0 must not reach kill(): it would signal the test's own process group.
    if (group <= 0)
        return;
    // Cleared first, so a second call, such as the destructor's after a failed start, does
    // nothing.
    m_busGroup = 0;
    ::kill(-group, SIGTERM);
    if (!m_bus.waitForFinished(5000))
        ::kill(-group, SIGKILL);
    m_bus.waitForFinished(5000);
    // The services it started end on the same signal, or are made to.
    QDeadlineTimer deadline(5000);
    // Signal 0 delivers nothing and just tells whether the group still has a process. QProcess
    // knows the daemon alone, so the services can be watched only this way.
    while (::kill(-group, 0) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    // Succeeds only if something was left in the group after the wait.
    if (::kill(-group, SIGKILL) == 0)
        qWarning("services of the session bus did not end when asked; killed");
}

QString XSession::startServer()
{
    // Xvfb picks a free display number and writes it to its standard output.
    // Without a reset when the last client leaves, every client finds the
    // server as the previous one left it.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(10000))
        return {};
    QDeadlineTimer deadline(15000);
    QByteArray number;
    // Short waits let the loop notice a server that has died as well as the deadline. The newline
    // marks the number as complete.
    while (!number.endsWith('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    if (number.trimmed().isEmpty())
        return {};
    return QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

// The program ends first, so its error output is complete when read. The window manager and the
// bus's services are clients of the server, which therefore goes last.
XSession::~XSession()
{
    stop(m_program);
    if (m_programEndFd >= 0)
        close(m_programEndFd);
    // whatProgramWrote() reads through a handle of its own, so this one still stands at the start
    // and yields the whole text.
    if (m_programErrors.isOpen()) {
        const QByteArray errors = m_programErrors.readAll();
        if (!errors.isEmpty())
            qInfo("the program's standard error:\n%s", errors.constData());
    }
    // The connections close while the server still answers.
    for (Display *x : {m_watch, m_x})
        if (x)
            XCloseDisplay(x);
    stop(m_windowManager);
    stopBus();
    stop(m_server);
}

// Replaces the inherited display and bus, so helpers and the program stay within this session. The
// bus address is empty if the bus did not start.
QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    return env;
}

QString XSession::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    return QString::fromUtf8(output(program, arguments, timeoutMs));
}

QByteArray XSession::output(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // The result is not looked at: a helper that is too slow yields what it printed so far, and
    // the QProcess destructor kills it.
    process.waitForFinished(timeoutMs);
    return process.readAllStandardOutput();
}

// Returns an empty string once a window with exactly this title is shown, and stores its id in
// m_windowId, which clicks, closing and the focus waits use.
QString XSession::startProgram(const QString &binary, const QString &title, const QStringList &arguments,
                               const QStringList &environment, int timeoutMs)
{
    if (const QString failure = launchProgram(binary, arguments, environment); !failure.isEmpty())
        return failure;
    // Covers the same span as the wait below. If it has not expired when that wait fails, the
    // program must have ended early.
    const QDeadlineTimer deadline(timeoutMs);
    m_windowId = waitForWindow(title, timeoutMs);
    if (!m_windowId.isEmpty())
        return {};
    if (deadline.hasExpired())
        return QStringLiteral("the program showed no window titled exactly \"%1\" within %2 ms")
            .arg(title)
            .arg(timeoutMs);
    // Makes sure QProcess has taken the exit status before howProgramEnded() reads it.
    programHasEnded();
    return howProgramEnded() + QStringLiteral(" before showing a window titled exactly \"%1\"").arg(title) +
           whatProgramWrote();
}

// Starts the program without waiting for a window, so m_windowId stays as it was. Its standard
// output is forwarded, while its standard error goes to a file that failure messages can quote.
QString XSession::launchProgram(const QString &binary, const QStringList &arguments,
                                const QStringList &environment)
{
    // Qualified because the parameter of the same name hides the method.
    QProcessEnvironment env = XSession::environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // A temporary file has a name only once it is open, and the name is needed just below.
    if (!m_programErrors.open())
        return QStringLiteral("no file for the program's standard error: ") + m_programErrors.errorString();
    m_program.setStandardErrorFile(m_programErrors.fileName());
    m_program.start(binary, arguments);
    if (!m_program.waitForStarted(10000))
        return QStringLiteral("the program did not start: ") + m_program.errorString();
    // QProcess reports NotRunning both before a start and after an end; this flag tells the two
    // apart.
    m_programStarted = true;
    // A descriptor that becomes readable when the program ends, for the waits.
    m_programEndFd = int(syscall(SYS_pidfd_open, pid_t(m_program.processId()), 0));
    return {};
}

// Answers without blocking while the program runs, and on its end also takes the exit status.
// False before any launch, so waitFor() can be used then too.
bool XSession::programHasEnded()
{
    if (!m_programStarted)
        return false;
    if (m_program.state() == QProcess::NotRunning)
        return true;
    // A readable descriptor means the program has ended, and the 5 seconds below merely let
    // QProcess catch up. Without a descriptor, waitForFinished(0) is itself the look.
    if (m_programEndFd >= 0) {
        pollfd end{m_programEndFd, POLLIN, 0};
        if (poll(&end, 1, 0) <= 0)
            return false;
    }
    // QProcess learns of the end only when asked; this takes the exit status.
    return m_program.waitForFinished(m_programEndFd >= 0 ? 5000 : 0);
}

QString XSession::programEnd()
{
    return programHasEnded() ? howProgramEnded() + whatProgramWrote() : QString();
}

// Holds only after the end has been taken, as by programHasEnded(); before that QProcess has no
// exit status to give.
QString XSession::howProgramEnded() const
{
    if (m_program.exitStatus() == QProcess::NormalExit)
        return QStringLiteral("the program ended with exit code %1").arg(m_program.exitCode());
    // After a crash, QProcess gives the signal as the exit code.
    const int signal = m_program.exitCode();
    // Gives "SEGV" for 11, so the text reads "signal 11 (SIGSEGV)"; null for a number it does not
    // know.
    const char *name = sigabbrev_np(signal);
    return QStringLiteral("the program was killed by signal %1 (SIG%2)")
        .arg(signal)
        .arg(QLatin1String(name ? name : "?"));
}

// The texts begin with a comma because callers append them to a sentence about the end.
QString XSession::whatProgramWrote() const
{
    QFile errors(m_programErrors.fileName());
    if (!errors.open(QIODevice::ReadOnly))
        return QStringLiteral(", its standard error unread: ") + errors.errorString();
    const QByteArray text = errors.readAll();
    return text.isEmpty() ? QStringLiteral(", writing nothing to its standard error")
                          : QStringLiteral(", writing to its standard error:\n") + QString::fromUtf8(text);
}

// Empties the event queue, checks the condition, then sleeps until an event, the program's end or
// a time limit. False means timed out or program ended; callers that need to know which ask
// afterwards.
bool XSession::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Events serve mainly to wake the loop and are otherwise dropped. XPending() also sends
        // requests still buffered.
        while (XPending(m_x)) {
            XEvent event;
            XNextEvent(m_x, &event);
            // A new window reports being shown, hidden, renamed and focused.
            if (event.type == CreateNotify)
                XSelectInput(m_x, event.xcreatewindow.window,
                             StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
        }
        // Checked before the end and the deadline, so a timeout of 0 still gets one look and a
        // condition met at the last moment counts.
        if (condition())
            return true;
        if (programHasEnded() || deadline.hasExpired())
            return false;
        // The condition's own requests may have brought events in already.
        if (XEventsQueued(m_x, QueuedAlready) > 0)
            continue;
        // Sleeps at most 500 ms, so a change that no event announces is still seen. Without an end
        // descriptor only the first entry is polled.
        pollfd events[2] = {{ConnectionNumber(m_x), POLLIN, 0}, {m_programEndFd, POLLIN, 0}};
        poll(events, m_programEndFd >= 0 ? 2 : 1, int(std::min<qint64>(deadline.remainingTime(), 500)));
    }
}

// Takes the first shown window whose title is equal, not merely similar. Returns an empty id on
// timeout or when the program ends.
QString XSession::waitForWindow(const QString &title, int timeoutMs)
{
    QString found;
    waitFor(
        [&] {
            for (const QString &window : visibleWindows())
                if (windowTitle(window) == title) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

// Reads at most 65536 units of 4 bytes, that is 256 KiB. Nothing is returned both for a property
// that is not set and for a window that is gone.
std::optional<XSession::Property> XSession::readProperty(unsigned long window, const char *name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(m_x, window, XInternAtom(m_x, name, False), 0, 1 << 16, False,
                                          AnyPropertyType, &type, &format, &count, &left, &data);
    // A missing property is reported as Success with type None, so the status alone is not enough.
    if (status != Success || type == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    Property property;
    property.type = type;
    // Items of 16 bits are not copied: type and format are then set, while bytes and numbers stay
    // empty.
    property.format = format;
    if (format == 8)
        property.bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(count));
    else if (format == 32) // Xlib hands 32-bit items over as longs
        for (unsigned long i = 0; i < count; ++i)
            property.numbers.append(reinterpret_cast<const unsigned long *>(data)[i]);
    XFree(data);
    return property;
}

QString XSession::rootWindow() const
{
    return idOf(DefaultRootWindow(m_x));
}

// Nothing means no UTF-8 _NET_WM_NAME or no such window, which differs from an empty title. The
// older WM_NAME is not consulted.
std::optional<QString> XSession::windowTitle(const QString &windowId)
{
    const std::optional<Property> name = readProperty(windowOf(windowId), "_NET_WM_NAME");
    if (!name || name->type != XInternAtom(m_x, "UTF8_STRING", False) || name->format != 8)
        return std::nullopt;
    return QString::fromUtf8(name->bytes);
}

QStringList XSession::windowStrings(const QString &windowId, const char *property)
{
    const std::optional<Property> value = readProperty(windowOf(windowId), property);
    if (!value || value->type != XA_STRING || value->format != 8)
        return {};
    // Strings in such a property end with a zero byte: "app\0App\0" gives "app" and "App", and the
    // empty piece after the last zero is skipped.
    return QString::fromLatin1(value->bytes).split(QChar(0), Qt::SkipEmptyParts);
}

QList<unsigned long> XSession::windowNumbers(const QString &windowId, const char *property)
{
    const std::optional<Property> value = readProperty(windowOf(windowId), property);
    // A missing property, one of another format and an empty one all give an empty list.
    return value && value->format == 32 ? value->numbers : QList<unsigned long>();
}

QStringList XSession::windowAtoms(const QString &windowId, const char *property)
{
    const std::optional<Property> value = readProperty(windowOf(windowId), property);
    QStringList names;
    if (!value || value->type != XA_ATOM)
        return names;
    for (const unsigned long atom : value->numbers) {
        // Null for an atom the server does not know; a "?" keeps its place, so the names still
        // match the numbers one to one.
        char *name = XGetAtomName(m_x, Atom(atom));
        names.append(QString::fromLatin1(name ? name : "?"));
        if (name)
            XFree(name);
    }
    return names;
}

QRect XSession::windowGeometry()
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_x, windowOf(m_windowId), &attributes))
        return {};
    // The attributes' own x and y are relative to the parent, which under a window manager is a
    // frame, so the place is asked for separately.
    return {screenPlace(m_windowId), QSize(attributes.width, attributes.height)};
}

void XSession::clickAt(QPoint point)
{
    // The point counts from the top left of the window's contents. The place is read for each
    // click, as the window may have moved.
    const QPoint screen = windowGeometry().topLeft() + point;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
         QStringLiteral("click"), QStringLiteral("1")});
}

QStringList XSession::visibleWindows()
{
    return programWindows(DefaultRootWindow(m_x), true);
}

// Looks at the root's direct children only, since programWindows() descends just for shown
// windows. One hidden inside a window manager's frame is not listed.
QStringList XSession::unshownWindows()
{
    return programWindows(DefaultRootWindow(m_x), false);
}

QStringList XSession::programWindows(unsigned long parent, bool shown)
{
    const unsigned long pid = static_cast<unsigned long>(m_program.processId());
    QStringList found;
    // No process id, as when the program is not running. Going on would match windows without an
    // owner number, since value(0) of an empty list is 0 too.
    if (pid == 0)
        return found;
    // A window is shown when it and all its ancestors are mapped; the
    // program's windows carry its process id (under a window manager they
    // sit inside its frames).
    Window root = 0, above = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_x, parent, &root, &above, &children, &count))
        return found;
    // Copied so that Xlib's array can be freed before the recursion below.
    const QList<Window> windows(children, children + count);
    if (children)
        XFree(children);
    for (const Window window : windows) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_x, window, &attributes))
            continue;
        const bool viewable = attributes.map_state == IsViewable;
        // A window with the program's id is not searched further, so its inner windows are not
        // counted separately.
        if (const std::optional<Property> owner = readProperty(window, "_NET_WM_PID");
            owner && owner->numbers.value(0) == pid) {
            if (viewable == shown)
                found.append(idOf(window));
        } else if (viewable && shown) {
            // Reaches windows inside frames. An unmapped window is not entered, because nothing
            // below it can be viewable.
            found.append(programWindows(window, shown));
        }
    }
    return found;
}

bool XSession::waitForWindowCount(int count, int timeoutMs)
{
    return waitForWindows([&](const QStringList &shown) { return shown.size() == count; }, timeoutMs);
}

bool XSession::waitForWindows(const std::function<bool(const QStringList &)> &condition, int timeoutMs)
{
    return waitFor([&] { return condition(visibleWindows()); }, timeoutMs);
}

bool XSession::waitForDialogFocus(int timeoutMs)
{
    return waitFor(
        [&] {
            Window focused = None;
            int revert = 0;
            XGetInputFocus(m_x, &focused, &revert);
            const QString id = idOf(focused);
            // With no window focused, X reports 0 or 1 here, neither of which is among the
            // program's windows, so the wait goes on.
            return id != m_windowId && visibleWindows().contains(id);
        },
        timeoutMs);
}

bool XSession::waitForMainWindowFocus(int timeoutMs)
{
    return waitFor(
        [&] {
            Window focused = None;
            int revert = 0;
            XGetInputFocus(m_x, &focused, &revert);
            return idOf(focused) == m_windowId;
        },
        timeoutMs);
}

// Sends what a window manager sends when its close button is used, so it works without one. The
// program may still ask a question or refuse.
void XSession::requestClose()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = windowOf(m_windowId);
    event.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever it
    // has selected.
    XSendEvent(m_x, event.xclient.window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the message could stay in Xlib's buffer.
    XFlush(m_x);
}

QString XSession::closeProgram(int timeoutMs)
{
    requestClose();
    return waitForCleanExit(timeoutMs);
}

QString XSession::waitForCleanExit(int timeoutMs)
{
    // waitForFinished() returns false for a process that has already ended, hence the look at the
    // state first.
    if (m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(timeoutMs))
        return QStringLiteral("the program did not end within %1 ms").arg(timeoutMs);
    if (m_program.exitStatus() == QProcess::NormalExit && m_program.exitCode() == 0)
        return {};
    return howProgramEnded() + whatProgramWrote();
}

QImage XSession::grabScreen(const QRect &rect)
{
    QImage grabbed;
    // Reads the root, so overlapping windows appear as on the screen. The rectangle must lie
    // within the screen; otherwise the request fails and the image is null.
    if (XImage *image = XGetImage(m_x, DefaultRootWindow(m_x), rect.x(), rect.y(), unsigned(rect.width()),
                                  unsigned(rect.height()), AllPlanes, ZPixmap)) {
        grabbed = QImage(rect.size(), QImage::Format_RGB32);
        // XGetPixel() hides the byte order and layout of the X image. The added top byte makes
        // each pixel opaque: 0x336699 becomes 0xFF336699.
        for (int y = 0; y < rect.height(); ++y)
            for (int column = 0; column < rect.width(); ++column)
                grabbed.setPixel(column, y, QRgb(0xFF000000 | XGetPixel(image, column, y)));
        XDestroyImage(image);
    }
    return grabbed;
}

// Starts openbox and returns true once it has answered a request, not merely once its process
// runs.
bool XSession::startWindowManager(int timeoutMs)
{
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral("openbox"), {});
    if (!m_windowManager.waitForStarted(10000))
        return false;
    // A manager names its check window on the root early in its start, and
    // answers requests only once it has started: it is asked for the frame
    // of a window of the session's own, again until it answers, as a request
    // sent before it listens is lost.
    const Window probe = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 1, 1, 0, 0, 0);
    // The answer is a property set on the probe, so this mask lets it wake waitFor().
    XSelectInput(m_x, probe, PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    // Names the window asked about; the event itself is sent to the root, where a manager listens.
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(m_x, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    const QString root = rootWindow();
    const bool answered = waitFor(
        [&] {
            if (windowNumbers(root, "_NET_SUPPORTING_WM_CHECK").isEmpty())
                return false;
            // To the manager alone: a copy to this connection would wake the wait.
            XSendEvent(m_x, DefaultRootWindow(m_x), False, SubstructureRedirectMask, &request);
            XFlush(m_x);
            // The answer usually comes after this look, and a later round finds it. Each round
            // sends the request again, at least about twice a second owing to waitFor()'s sleep
            // limit.
            return frameExtents(idOf(probe)).has_value();
        },
        timeoutMs);
    XDestroyWindow(m_x, probe);
    XSync(m_x, False);
    return answered;
}

bool XSession::signalWindowManager(int signal)
{
    const qint64 pid = m_windowManager.processId();
    // The test for a missing process matters: kill() with 0 would signal the test's own process
    // group.
    if (pid <= 0 || ::kill(pid_t(pid), signal) != 0)
        return false;
    // After SIGKILL, true means the manager is gone. For other signals, such as SIGSTOP, it means
    // only that the signal was sent.
    if (signal == SIGKILL)
        return m_windowManager.waitForFinished(10000);
    return true;
}

// Leaves the properties by which clients recognise a window manager and its features, with nobody
// there to answer requests.
void XSession::announceSilentWindowManager(const QStringList &features)
{
    const Window root = DefaultRootWindow(m_x);
    const Window check = XCreateSimpleWindow(m_x, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom checkAtom = XInternAtom(m_x, "_NET_SUPPORTING_WM_CHECK", False);
    // Both windows must name the check window: clients follow the root's property and look for the
    // same value there, to rule out one left by a dead manager. The window lasts as long as the
    // connection m_x.
    for (const Window window : {check, root})
        XChangeProperty(m_x, window, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&check), 1);
    // Atom is an unsigned long, the item size Xlib expects for format 32, so the list's data can
    // be passed as it is.
    QList<Atom> atoms;
    for (const QString &feature : features)
        atoms.append(XInternAtom(m_x, feature.toLatin1().constData(), False));
    XChangeProperty(m_x, root, XInternAtom(m_x, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(atoms.constData()), int(atoms.size()));
    XSync(m_x, False);
}

// Translates the window's own corner (0, 0) to the root, through any frame around it. The zeros
// stay if the window is gone.
QPoint XSession::screenPlace(const QString &windowId)
{
    int screenX = 0, screenY = 0;
    Window child = 0;
    XTranslateCoordinates(m_x, windowOf(windowId), DefaultRootWindow(m_x), 0, 0, &screenX, &screenY, &child);
    return {screenX, screenY};
}

std::optional<QMargins> XSession::frameExtents(const QString &windowId)
{
    // left, right, top, bottom
    const QList<unsigned long> extents = windowNumbers(windowId, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle two change places: 1, 1, 20, 5
    // becomes left 1, top 20, right 1, bottom 5.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// Uses a connection of its own because waitFor() drops the events of m_x. Must be called before
// the window of interest is shown, or its first place is missed.
void XSession::watchTopLevelPlaces()
{
    m_watch = XOpenDisplay(m_display.toLatin1().constData());
    if (!m_watch)
        return;
    XSelectInput(m_watch, DefaultRootWindow(m_watch), SubstructureNotifyMask);
    // Once this returns the server has the selection, so windows created from now on are recorded.
    XSync(m_watch, False);
}

// Under a window manager this gives the frame, otherwise the window itself; empty if a window on
// the way is gone. The result is the id placesWhileShown() expects.
QString XSession::topLevelOf(const QString &windowId)
{
    // The top-level window is the ancestor whose parent is the root.
    Window window = windowOf(windowId);
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_x, window, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root)
            return idOf(window);
        window = parent;
    }
}

// Works through the events recorded since the last call and adds them to m_topLevels, so the
// places build up over the whole watch.
QList<QPoint> XSession::placesWhileShown(const QString &topLevelId)
{
    if (!m_watch)
        return {};
    // Brings in the events of everything the server has done so far, which XPending() alone might
    // not yet see.
    XSync(m_watch, False);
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
            // Moves of a hidden window change just its current place. Created at (0, 0), moved to
            // (100, 50), shown, then moved to (200, 50), it yields (100, 50) and (200, 50). A
            // resize is reported here too and can repeat a place.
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
    // A window that was not seen gives an empty list, and value() adds no entry for it.
    return m_topLevels.value(windowOf(topLevelId)).placesWhileShown;
}
