#include "support/x_session.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <X11/Xlib.h>

XSession::XSession()
{
    // Xvfb picks a free display number and writes it to its standard output.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
    if (!m_server.waitForStarted(10000))
        return;
    QDeadlineTimer deadline(15000);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    if (number.trimmed().isEmpty())
        return;
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

XSession::~XSession()
{
    for (QProcess *p : {&m_program, &m_server}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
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
    m_program.start(binary, arguments);
    if (!m_program.waitForStarted(10000))
        return false;
    m_windowId = waitForWindow(title, timeoutMs);
    return !m_windowId.isEmpty();
}

QString XSession::waitForWindow(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString found = run(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--name"),
                                   QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
                                  .trimmed();
        if (!found.isEmpty())
            return found.section(u'\n', 0, 0);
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
