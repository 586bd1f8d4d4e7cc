/*
 * Runs weston and its clients as child processes and learns about them through helper programs:
 * weston-debug for the scene, weston-screenshooter for pictures, wl-paste for the clipboard,
 * xdotool for input. The constructor either brings the compositor up or leaves a reason in
 * m_startFailure, so a caller reads that before using the rest. Start-up, window places and popups
 * are read from the scene graph text, where clients are told apart by process id. Input takes
 * another way: xdotool moves the pointer of the private X server in which weston is a window.
 */
#include "support/wayland_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// One fixed name serves sessions that run side by side, because a bare socket name is looked up in
// XDG_RUNTIME_DIR, and each session has its own.
constexpr char kSocket[] = "vantrel-test";

} // namespace

// Goes from the folders to the X server (with input only), to weston, to its first output. The
// first step that fails stores its reason and returns, leaving an object that can still be
// destroyed normally.
WaylandSession::WaylandSession(Input input)
{
    if (!m_runtime.isValid() || !m_screenshots.isValid()) {
        m_startFailure = QStringLiteral("no temporary folder");
        return;
    }
    // Wayland's runtime folder belongs to its user alone.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // environment() has taken DISPLAY out, so weston gets an X server only if the branch below
    // puts the private one in.
    QProcessEnvironment compositorEnvironment = environment();
    // --debug lets weston-screenshooter and weston-debug read the output
    // and the scene.
    QStringList arguments{QStringLiteral("--use-pixman"),
                          QStringLiteral("--socket=") + QLatin1String(kSocket), QStringLiteral("--no-config"),
                          QStringLiteral("--idle-time=0"), QStringLiteral("--debug")};
    // The X server must answer before weston starts, as the x11 backend opens its window there;
    // m_xDisplay is set only when startX() succeeds.
    if (input == Input::FromX) {
        m_startFailure = startX();
        if (!m_startFailure.isEmpty())
            return;
        compositorEnvironment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
        arguments << QStringLiteral("--backend=x11-backend.so") << QStringLiteral("--width=1280")
                  << QStringLiteral("--height=1024");
    } else {
        arguments << QStringLiteral("--backend=headless-backend.so") << QStringLiteral("--width=1280")
                  << QStringLiteral("--height=1024");
    }
    m_compositor.setProcessEnvironment(compositorEnvironment);
    // Both streams in one, so the message about a weston that ended holds what it printed on
    // either.
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    m_compositor.start(QStringLiteral("weston"), arguments);
    if (!m_compositor.waitForStarted(10000)) {
        m_startFailure = QStringLiteral("weston did not start: ") + m_compositor.errorString();
        return;
    }
    const QString socket = m_runtime.filePath(QLatin1String(kSocket));
    const QDeadlineTimer deadline(15000);
    // The socket can exist before the output does, so both are required. The file is tested first:
    // without it weston-debug would have nothing to connect to.
    while (!QFile::exists(socket) || !sceneGraph().contains(QLatin1String("Output 0"))) {
        if (m_compositor.state() == QProcess::NotRunning) {
            m_startFailure =
                QStringLiteral("weston ended: ") + QString::fromLocal8Bit(m_compositor.readAll());
            return;
        }
        if (deadline.hasExpired()) {
            m_startFailure = QStringLiteral("weston did not answer in time");
            return;
        }
        // This is the pause between two looks and also how an end is noticed: no event loop runs
        // here, so QProcess updates its state inside such waits.
        m_compositor.waitForFinished(100);
    }
}

WaylandSession::~WaylandSession()
{
    // Clients go before the compositor and the compositor before the X server it may run on, so
    // none loses its server while ending. Processes not in use are skipped, which also covers a
    // constructor that returned early.
    for (QProcess *process : {&m_dragSource, &m_program, &m_compositor, &m_x}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

// Starts from the test's own environment and redirects what would lead a client out of the
// session. Helpers, weston and clients all build on it.
QProcessEnvironment WaylandSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DISPLAY would lead to another X server, and the others can make Qt pick a different platform
    // or theme. startClient() sets QT_QPA_PLATFORM again for its clients.
    for (const char *variable : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_QPA_PLATFORMTHEME"})
        env.remove(QLatin1String(variable));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(kSocket));
    // No session bus, and none started for the user.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_runtime.filePath(QStringLiteral("no-bus")));
    return env;
}

// Lets Xvfb choose a free display number and report it on its standard output, so parallel
// sessions do not compete for one. Returns what went wrong, or an empty string with m_xDisplay
// set.
QString WaylandSession::startX()
{
    m_x.start(QStringLiteral("Xvfb"),
              {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
               QStringLiteral("1400x1100x24"), QStringLiteral("-noreset")});
    if (!m_x.waitForStarted(10000))
        return QStringLiteral("Xvfb did not start: ") + m_x.errorString();
    QByteArray number;
    // The number may come in pieces, and only the newline shows that it is whole: a "1" could be
    // the start of "12".
    while (!number.endsWith('\n') && m_x.waitForReadyRead(15000))
        number += m_x.readAllStandardOutput();
    if (!number.endsWith('\n'))
        return QStringLiteral("Xvfb reported no display");
    // "12\n" becomes ":12".
    m_xDisplay = u':' + QString::fromLatin1(number.trimmed());
    return {};
}

// Returns what the helper printed, whatever its exit code, so callers see a failure only as
// missing output. With onX the helper also gets the private X display, which xdotool needs.
QByteArray WaylandSession::runBytes(const QString &program, const QStringList &arguments, bool onX,
                                    int timeoutMs)
{
    QProcess process;
    QProcessEnvironment env = environment();
    if (onX)
        env.insert(QStringLiteral("DISPLAY"), m_xDisplay);
    process.setProcessEnvironment(env);
    // screenshot() looks for the picture in this folder.
    process.setWorkingDirectory(m_screenshots.path());
    process.start(program, arguments);
    // Also false for a helper that could not be started; the kill then has nothing to act on and
    // the result is empty.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return process.readAllStandardOutput();
}

QString WaylandSession::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    return QString::fromUtf8(runBytes(program, arguments, false, timeoutMs));
}

// Gives the first steps of an xdotool command line; callers append theirs, so that one xdotool
// process performs the whole chain.
QStringList WaylandSession::enterOutput()
{
    // Weston follows the X pointer only once it has entered its window:
    // from the screen's free corner.
    return {QStringLiteral("mousemove"), QStringLiteral("1350"), QStringLiteral("1050"),
            QStringLiteral("sleep"), QStringLiteral("0.1")};
}

// Output coordinates are used as X screen coordinates, which holds because weston's window lies in
// the screen's corner. Returns when xdotool is done, which says nothing about whether the program
// has reacted yet.
void WaylandSession::click(QPoint point, int button)
{
    runBytes(QStringLiteral("xdotool"),
             enterOutput() << QStringLiteral("mousemove") << QString::number(point.x())
                           << QString::number(point.y()) << QStringLiteral("sleep") << QStringLiteral("0.2")
                           << QStringLiteral("click") << QString::number(button),
             true);
}

// Sends no pointer step, unlike click(): the keys go to whatever holds the keyboard focus at that
// moment.
void WaylandSession::key(const QString &keys)
{
    runBytes(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}, true);
}

// The comma after the process id belongs to the match: without it PID 12 would also be found in
// PID 123.
bool WaylandSession::showsPopup()
{
    return sceneGraph().contains(QStringLiteral("role xdg_popup, PID %1,").arg(m_program.processId()));
}

// wl-paste prints one type per line. The list is also empty when it prints nothing, for instance
// because nothing was copied.
QStringList WaylandSession::clipboardTypes()
{
    return run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")}).split(u'\n', Qt::SkipEmptyParts);
}

// Without --no-newline wl-paste may add a line end to text, and the bytes would differ from those
// offered.
QByteArray WaylandSession::clipboard(const QString &type)
{
    return runBytes(QStringLiteral("wl-paste"),
                    {QStringLiteral("--no-newline"), QStringLiteral("--type"), type}, false);
}

// Each call starts a new weston-debug. A failed start gives an empty string, which callers that
// search the text take as "not there yet".
QString WaylandSession::sceneGraph()
{
    // The stream goes on until its reader ends; the first dump is whole
    // once weston-debug has printed it, well within a second.
    QProcess debug;
    debug.setProcessEnvironment(environment());
    debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    if (!debug.waitForStarted(5000))
        return {};
    QString text;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && debug.waitForReadyRead(int(deadline.remainingTime()))) {
        text += QString::fromUtf8(debug.readAllStandardOutput());
        // A dump counts as whole once it has named a layer and 200 ms then bring nothing more.
        if (text.contains(QLatin1String("Layer ")) && !debug.waitForReadyRead(200))
            break;
    }
    // Takes what the inner wait above may have brought into the buffer without it being read.
    text += QString::fromUtf8(debug.readAllStandardOutput());
    debug.terminate();
    debug.waitForFinished(5000);
    return text;
}

// Shared by the program and the drag source, each with its own process and place. Writes the place
// only on success, when the returned string is empty.
QString WaylandSession::startClient(QProcess &client, const QString &binary, const QStringList &arguments,
                                    const QStringList &environment, int timeoutMs, QRect &place)
{
    QProcessEnvironment env = this->environment();
    // Weston draws no frames: the client's own title bar would move the
    // window's contents within its surface.
    env.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Splits at the first "=" alone: "A=b=c" sets A to "b=c". Coming last, these entries can
    // override the ones set above.
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    client.setProcessEnvironment(env);
    client.start(binary, arguments);
    if (!client.waitForStarted(10000))
        return binary + QStringLiteral(" did not start: ") + client.errorString();
    // "View 0 (role xdg_toplevel, PID 123, ...)" and, two lines on,
    // "position: (182, 659) -> (981, 1022)".
    const QRegularExpression view(
        QStringLiteral("role xdg_toplevel, PID %1,[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> "
                       "\\((-?\\d+), (-?\\d+)\\)")
            .arg(client.processId()));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Waits between two looks and notices an early end. Exit code 0 is a failure here too,
        // since no window was shown.
        if (client.waitForFinished(200))
            return QStringLiteral("%1 ended with exit code %2: %3")
                .arg(binary)
                .arg(client.exitCode())
                .arg(QString::fromLocal8Bit(client.readAllStandardError()));
        const QRegularExpressionMatch match = view.match(sceneGraph());
        if (match.hasMatch()) {
            const QPoint topLeft(match.captured(1).toInt(), match.captured(2).toInt());
            // The second point is taken as just outside the window: (182, 659) -> (981, 1022)
            // gives 799 x 363. QRect's constructor from two points would count it as inside and
            // give 800 x 364.
            const QPoint end(match.captured(3).toInt(), match.captured(4).toInt());
            place = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
            return {};
        }
    }
    return QStringLiteral("the compositor showed no window of %1 in time").arg(binary);
}

QString WaylandSession::startProgram(const QString &binary, const QStringList &arguments,
                                     const QStringList &environment, int timeoutMs)
{
    // The place is the one at first sight; a window that moves later is not followed.
    return startClient(m_program, binary, arguments, environment, timeoutMs, m_windowPlace);
}

QString WaylandSession::startDragSource(const QString &binary, const QString &fileUrl)
{
    const QString failure = startClient(m_dragSource, binary, {fileUrl}, {}, 15000, m_dragSourcePlace);
    if (!failure.isEmpty())
        return failure;
    // Shown by the compositor, and drawn: it takes a press from now on.
    QByteArray said = m_dragSource.readAllStandardOutput();
    // The word may have been printed while startClient() was still waiting, so the buffer was read
    // first. Joining the pieces finds it even when split over two reads.
    const QDeadlineTimer deadline(15000);
    while (!said.contains("ready") && !deadline.hasExpired() && m_dragSource.waitForReadyRead(1000))
        said += m_dragSource.readAllStandardOutput();
    return said.contains("ready") ? QString() : QStringLiteral("the drag source was never drawn");
}

// The whole drag is one xdotool run, so the pauses between press, moves and release do not depend
// on how fast processes start.
void WaylandSession::drag(QPoint from, QPoint to)
{
    QStringList steps = enterOutput();
    steps << QStringLiteral("mousemove") << QString::number(from.x()) << QString::number(from.y())
          << QStringLiteral("sleep") << QStringLiteral("1") << QStringLiteral("mousedown")
          << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3");
    // A real pointer crosses the way in steps, entering the target at its edge.
    constexpr int kSteps = 20;
    // Starts at 1 and ends at kSteps, so the last move lands exactly on the target: from x 100 to
    // 300 it visits 110, 120 and so on to 300.
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + (to - from) * i / kSteps;
        steps << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y())
              << QStringLiteral("sleep") << QStringLiteral("0.05");
    }
    steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup")
          << QStringLiteral("1")
          // and goes to the output's far corner, so neither the pointer nor a
          // hover mark stays on the target.
          << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove")
          << QStringLiteral("1270") << QStringLiteral("300");
    // The pauses add up to about 3 seconds (20 moves take 1 of them), so this run gets more than
    // the default time.
    runBytes(QStringLiteral("xdotool"), steps, true, 30000);
}

QImage WaylandSession::screenshot()
{
    QDir folder(m_screenshots.path());
    // Empties the folder first, so that a picture found afterwards can only be the new one.
    for (const QString &old : folder.entryList(QDir::Files))
        folder.remove(old);
    run(QStringLiteral("weston-screenshooter"), {});
    const QStringList shots = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    return shots.size() == 1 ? QImage(folder.filePath(shots.constFirst())) : QImage();
}

// Leaves the clients and the X server running, for a test to see how they take the loss. A weston
// that outlasts the wait is dealt with by the destructor.
void WaylandSession::stopCompositor()
{
    m_compositor.terminate();
    m_compositor.waitForFinished(10000);
}
