#include "support/wayland_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr char kSocket[] = "vantrel-test";

} // namespace

WaylandSession::WaylandSession()
{
    if (!m_runtime.isValid() || !m_screenshots.isValid()) {
        m_startFailure = QStringLiteral("no temporary folder");
        return;
    }
    // Wayland's runtime folder belongs to its user alone.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_compositor.setProcessEnvironment(environment());
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    // --debug lets weston-screenshooter and weston-debug read the output
    // and the scene.
    m_compositor.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                        QStringLiteral("--socket=") + QLatin1String(kSocket), QStringLiteral("--no-config"),
                        QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
    if (!m_compositor.waitForStarted(10000)) {
        m_startFailure = QStringLiteral("weston did not start: ") + m_compositor.errorString();
        return;
    }
    const QString socket = m_runtime.filePath(QLatin1String(kSocket));
    const QDeadlineTimer deadline(15000);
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
        m_compositor.waitForFinished(100);
    }
}

WaylandSession::~WaylandSession()
{
    for (QProcess *process : {&m_program, &m_compositor}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QProcessEnvironment WaylandSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_QPA_PLATFORMTHEME"})
        env.remove(QLatin1String(variable));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(kSocket));
    // No session bus, and none started for the user.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_runtime.filePath(QStringLiteral("no-bus")));
    return env;
}

QString WaylandSession::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(m_screenshots.path());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
        if (text.contains(QLatin1String("Layer ")) && !debug.waitForReadyRead(200))
            break;
    }
    text += QString::fromUtf8(debug.readAllStandardOutput());
    debug.terminate();
    debug.waitForFinished(5000);
    return text;
}

QString WaylandSession::startProgram(const QString &binary, const QStringList &arguments,
                                     const QStringList &environment, int timeoutMs)
{
    QProcessEnvironment env = this->environment();
    // Weston draws no frames: the program's own title bar would move the
    // window's contents within its surface.
    env.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    for (const QString &variable : environment)
        env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    m_program.setProcessEnvironment(env);
    m_program.start(binary, arguments);
    if (!m_program.waitForStarted(10000))
        return QStringLiteral("the program did not start: ") + m_program.errorString();
    // "View 0 (role xdg_toplevel, PID 123, ...)" and, two lines on,
    // "position: (182, 659) -> (981, 1022)".
    const QRegularExpression view(
        QStringLiteral("role xdg_toplevel, PID %1,[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> "
                       "\\((-?\\d+), (-?\\d+)\\)")
            .arg(m_program.processId()));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (m_program.waitForFinished(200))
            return QStringLiteral("the program ended with exit code %1: %2")
                .arg(m_program.exitCode())
                .arg(QString::fromLocal8Bit(m_program.readAllStandardError()));
        const QRegularExpressionMatch match = view.match(sceneGraph());
        if (match.hasMatch()) {
            const QPoint topLeft(match.captured(1).toInt(), match.captured(2).toInt());
            const QPoint end(match.captured(3).toInt(), match.captured(4).toInt());
            m_windowPlace = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
            return {};
        }
    }
    return QStringLiteral("the compositor showed no window of the program in time");
}

QImage WaylandSession::screenshot()
{
    QDir folder(m_screenshots.path());
    for (const QString &old : folder.entryList(QDir::Files))
        folder.remove(old);
    run(QStringLiteral("weston-screenshooter"), {});
    const QStringList shots = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    return shots.size() == 1 ? QImage(folder.filePath(shots.constFirst())) : QImage();
}

void WaylandSession::stopCompositor()
{
    m_compositor.terminate();
    m_compositor.waitForFinished(10000);
}
