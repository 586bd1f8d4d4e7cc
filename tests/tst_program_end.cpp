#include "support/ctest_environment.h"
#include "support/x_session.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real program on a real display, ended from outside: by the signals a
// desktop's logout, a terminal's close and Ctrl+C send, and by the display
// going away. Each time the folder of its own in TMPDIR goes with it.
class ProgramEndTest : public QObject
{
    Q_OBJECT

    static QStringList programFolders(const QString &tmp)
    {
        return QDir(tmp).entryList({QStringLiteral("Vantrel-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void signalEndsTheProgramAsClosingDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalEndsTheProgramAsClosingDoes()
    {
        QFETCH(int, signal);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir tmp;
        XSession x;
        QVERIFY(x.isRunning());
        const QString startFailure = x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {},
                                                    {QStringLiteral("TMPDIR=") + tmp.path()});
        QVERIFY2(startFailure.isEmpty(), qPrintable(startFailure));
        QCOMPARE(programFolders(tmp.path()).size(), 1);
        QCOMPARE(::kill(pid_t(x.program().processId()), signal), 0);
        const QString end = x.waitForCleanExit();
        QVERIFY2(end.isEmpty(), qPrintable(end));
        QCOMPARE(programFolders(tmp.path()), QStringList());
    }

    // The toolkit ends the program itself when the display's connection
    // breaks (exit code 1); its folder goes all the same.
    void brokenDisplayLeavesNoFolder()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir tmp;
        // -noreset: a server resets when its last client leaves, as the
        // display check's probe is here, and refuses connections meanwhile.
        QProcess server;
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QVERIFY2(server.waitForStarted(10000), "Xvfb did not start");
        QByteArray number;
        while (!number.endsWith('\n') && server.waitForReadyRead(15000))
            number += server.readAllStandardOutput();
        QVERIFY2(number.endsWith('\n'), "Xvfb reported no display");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        // No session bus, and none started for the user.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + tmp.filePath(QStringLiteral("no-bus")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(binary, QStringList());
        QVERIFY(program.waitForStarted(10000));
        // The folder is made once the toolkit has connected.
        QTRY_COMPARE_WITH_TIMEOUT(programFolders(tmp.path()).size(), 1, 30000);
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
        QVERIFY2(program.waitForFinished(15000), "the program did not end with its display");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(programFolders(tmp.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(ProgramEndTest)
#include "tst_program_end.moc"
