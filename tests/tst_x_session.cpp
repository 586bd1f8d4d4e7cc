#include "support/ctest_environment.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <csignal>

namespace {

// The processes whose process group is that one.
QStringList processesOfGroup(qint64 group)
{
    QStringList found;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid pgrp ...; the name may hold spaces.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == group)
            found << QString::fromLatin1(line.left(line.lastIndexOf(')') + 1));
    }
    return found;
}

} // namespace

// The real-display harness: a program that fails to show its window is
// reported with how it ended and what it wrote, as soon as it has ended;
// the session's programs have a bus of its own, which ends with it.
class XSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programThatShowsNoWindowIsReported_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("reported");

        // The harness waits for the window this long; a program's end seen
        // only then would be reported as a wait that ran out.
        const int minute = 60000;
        const QString before = QStringLiteral(" before showing a window titled exactly \"Never shown\", ");
        QTest::newRow("segmentation fault")
            << QStringList{"segfault"} << minute
            << "the program was killed by signal 11 (SIGSEGV)" + before +
                   "writing to its standard error:\nends_at_start: segfault\n";
        QTest::newRow("abort") << QStringList{"abort"} << minute
                               << "the program was killed by signal 6 (SIGABRT)" + before +
                                      "writing to its standard error:\nends_at_start: abort\n";
        QTest::newRow("exit code") << QStringList{"exit"} << minute
                                   << "the program ended with exit code 3" + before +
                                          "writing to its standard error:\nends_at_start: exit\n";
        QTest::newRow("quiet exit") << QStringList{"quiet"} << minute
                                    << "the program ended with exit code 0" + before +
                                           "writing nothing to its standard error";
        QTest::newRow("running without a window")
            << QStringList{"wait"} << 300
            << QStringLiteral("the program showed no window titled exactly \"Never shown\" within 300 ms");
    }

    void programThatShowsNoWindowIsReported()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, timeoutMs);
        QFETCH(QString, reported);
        FETCH_CTEST_VARIABLE(binary, "ENDS_AT_START_BINARY");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(x.startProgram(binary, QStringLiteral("Never shown"), arguments, {}, timeoutMs), reported);
    }

    void programThatCannotStartIsReported()
    {
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        const QString failure =
            x.startProgram(QStringLiteral("/nonexistent/vantrel"), QStringLiteral("Vantrel"));
        QVERIFY2(failure.startsWith(QLatin1String("the program did not start: ")), qPrintable(failure));
    }

    // The bus answers the session's programs, starts services on demand
    // (the accessibility bus's launcher) and ends with the session, with
    // every service it started and its socket.
    void busIsTheSessionsOwnAndEndsWithIt()
    {
        qint64 group = 0;
        QString socket;
        {
            XSession x;
            QVERIFY2(x.isRunning(), "Xvfb or its bus did not start");
            QVERIFY(!x.busAddress().isEmpty());
            QVERIFY(x.busAddress() != qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
            QCOMPARE(x.environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")), x.busAddress());
            socket = x.busAddress().section(u',', 0, 0).section(u'=', 1);
            QVERIFY2(QFile::exists(socket), qPrintable(x.busAddress()));
            const QStringList ask{QStringLiteral("--session"), QStringLiteral("--print-reply=literal")};
            const QString id = x.run(QStringLiteral("dbus-send"),
                                     ask + QStringList{QStringLiteral("--dest=org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus.GetId")});
            QVERIFY2(!id.trimmed().isEmpty(), "the bus did not answer");
            const QString a11yBus = x.run(QStringLiteral("dbus-send"),
                                          ask + QStringList{QStringLiteral("--dest=org.a11y.Bus"),
                                                            QStringLiteral("/org/a11y/bus"),
                                                            QStringLiteral("org.a11y.Bus.GetAddress")});
            QVERIFY2(a11yBus.contains(QLatin1String("unix:")), qPrintable(a11yBus));
            group = x.busProcessGroup();
            QVERIFY2(processesOfGroup(group).size() > 1, qPrintable(processesOfGroup(group).join(u' ')));
        }
        QVERIFY2(processesOfGroup(group).isEmpty(), qPrintable(processesOfGroup(group).join(u' ')));
        QCOMPARE(::kill(pid_t(-group), 0), -1);
        QCOMPARE(errno, ESRCH);
        QVERIFY(!QFile::exists(socket));
    }
};

VANTREL_TEST_MAIN(XSessionTest)
#include "tst_x_session.moc"
