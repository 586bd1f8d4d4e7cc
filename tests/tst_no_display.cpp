#include "app/display_check.h"
#include "support/ctest_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

using namespace vantrel;

namespace {

// Whether a server takes connections where an X client looks for display
// :number: the abstract socket (all a server may offer) or the socket file.
bool xServerListens(int number)
{
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), std::size_t(path.size()));
        const socklen_t length =
            socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(path.size()) + (abstract ? 1 : 0));
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool listens = descriptor >= 0 &&
                             ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), length) == 0;
        if (descriptor >= 0)
            ::close(descriptor);
        if (listens)
            return true;
    }
    return false;
}

bool xDisplayIsFree(int number)
{
    return !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) && !xServerListens(number);
}

} // namespace

// Where the window could open is decided before the toolkit starts, which
// would otherwise abort the process: the decision on its own, then the real
// program started where no display answers.
class NoDisplayTest : public QObject
{
    Q_OBJECT

    // An X display number with no server behind it on this machine, asked
    // of the display itself; far above the numbers that servers choosing
    // their own (-displayfd, as the tests' do) take first.
    static QByteArray unusedXDisplay()
    {
        for (int number = 170; number < 400; ++number)
            if (xDisplayIsFree(number))
                return ':' + QByteArray::number(number);
        return {};
    }

private Q_SLOTS:
    void reasonFollowsThePlatformAndWhatAnswers_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<bool>("waylandAnswers");
        QTest::addColumn<QByteArrayList>("tried"); // X displays as "x <name>", sockets as "wayland <path>"
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QByteArrayList>("missingPlugins");

        const QString none = QStringLiteral("Vantrel: no display could be opened: ");
        const QString neitherSet = none + "DISPLAY is not set and WAYLAND_DISPLAY is not set.";
        const QByteArray defaultSocket = "wayland /run/user/7/wayland-0";
        auto row = [](const char *name, const QByteArray &platform, const QByteArray &display,
                      const QByteArray &waylandDisplay, const QByteArray &sessionType, bool xAnswers,
                      bool waylandAnswers, const QByteArrayList &tried, const QString &reason,
                      const QByteArrayList &missingPlugins = {}) {
            QTest::newRow(name) << platform << display << waylandDisplay << sessionType << xAnswers
                                << waylandAnswers << tried << reason << missingPlugins;
        };
        // No platform named: X, and Wayland in a Wayland session.
        row("nothing set", {}, {}, {}, {}, false, false, {"x "}, neitherSet);
        row("X display silent", {}, ":5", {}, {}, false, false, {"x :5"},
            none + "DISPLAY \":5\" does not answer and WAYLAND_DISPLAY is not set.");
        row("both silent", {}, ":5", "wayland-1", {}, false, false, {"x :5", "wayland /run/user/7/wayland-1"},
            none + "DISPLAY \":5\" does not answer and WAYLAND_DISPLAY \"wayland-1\" does not answer.");
        row("X answers", {}, ":0", {}, {}, true, false, {"x :0"}, {});
        row("Wayland answers", {}, {}, "wayland-1", {}, false, true, {"x ", "wayland /run/user/7/wayland-1"},
            {});
        row("Wayland socket by path", {}, {}, "/tmp/compositor", {}, false, true,
            {"x ", "wayland /tmp/compositor"}, {});
        row("Wayland session, default socket", {}, {}, {}, "wayland", false, true, {"x ", defaultSocket}, {});
        // A compositor's socket seen from a login outside its session (ssh)
        // is not what the toolkit connects to.
        row("socket outside a Wayland session", {}, {}, {}, "tty", false, true, {"x "}, neitherSet);
        // A platform named leaves the other display out.
        row("xcb named", "xcb", {}, "wayland-1", "wayland", false, true, {"x "},
            none + "DISPLAY is not set.");
        row("xcb with options", "xcb:nomitshm", ":5", {}, {}, false, true, {"x :5"},
            none + "DISPLAY \":5\" does not answer.");
        row("wayland named", "wayland", ":0", {}, {}, true, false, {defaultSocket},
            none + "WAYLAND_DISPLAY is not set.");
        row("wayland named, default socket", "wayland", {}, {}, {}, false, true, {defaultSocket}, {});
        row("wayland-egl named", "wayland-egl", {}, "w", {}, false, true, {"wayland /run/user/7/w"}, {});
        row("fallback list", "wayland;xcb", {}, {}, {}, false, false, {"x ", defaultSocket}, neitherSet);
        // Platforms that draw without a display are left to the toolkit.
        row("offscreen", "offscreen", {}, {}, {}, false, false, {}, {});
        row("minimal", "minimal", {}, {}, {}, false, false, {}, {});
        row("offscreen first in a list", "offscreen;xcb", {}, {}, {}, false, false, {}, {});
        // A display that answers is of no use without the toolkit's plugin
        // for it; the other display may still serve, as the toolkit then
        // takes it.
        const QString noWaylandPlugin =
            QStringLiteral("answers but Qt's Wayland platform plugin (package qt6-wayland) is not installed");
        row("Wayland answers, no plugin", {}, {}, "wayland-1", {}, false, true,
            {"x ", "wayland /run/user/7/wayland-1"},
            none + "DISPLAY is not set and WAYLAND_DISPLAY \"wayland-1\" " + noWaylandPlugin + '.',
            {"wayland"});
        row("wayland named, default socket, no plugin", "wayland", {}, {}, {}, false, true, {defaultSocket},
            none + "WAYLAND_DISPLAY \"wayland-0\" " + noWaylandPlugin + '.', {"wayland"});
        row("Wayland session without the plugin, X answers", {}, ":0", "wayland-1", "wayland", true, true,
            {"x :0"}, {}, {"wayland"});
        row("X answers, no plugin", {}, ":0", {}, {}, true, false, {"x :0"},
            none + "DISPLAY \":0\" answers but Qt's X11 platform plugin (package qt6-qpa-plugins) is not "
                   "installed "
                   "and WAYLAND_DISPLAY is not set.",
            {"xcb"});
    }

    void reasonFollowsThePlatformAndWhatAnswers()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, xAnswers);
        QFETCH(bool, waylandAnswers);
        QFETCH(QByteArrayList, tried);
        QFETCH(QString, reason);
        QFETCH(QByteArrayList, missingPlugins);
        QByteArrayList seen;
        const DisplayProbes probes{
            [&](const QByteArray &name) {
                seen << "x " + name;
                return xAnswers;
            },
            [&](const QByteArray &path) {
                seen << "wayland " + path;
                return waylandAnswers;
            },
            [&](const QByteArray &plugin) { return !missingPlugins.contains(plugin); }};
        QCOMPARE(noDisplayReason({platform, display, waylandDisplay, "/run/user/7", sessionType}, probes),
                 reason);
        QCOMPARE(seen, tried);
    }

    // The real connections: a folder that is no socket and a display with
    // no server do not answer.
    void realProbesFindNothingWhereNothingListens()
    {
        QTemporaryDir dir;
        const DisplayProbes probes = DisplayProbes::connecting();
        QVERIFY(!probes.wayland(dir.path().toLocal8Bit()));
        QVERIFY(!probes.wayland(dir.filePath(QStringLiteral("wayland-0")).toLocal8Bit()));
        const QByteArray display = unusedXDisplay();
        QVERIFY(!display.isEmpty());
        QVERIFY(!probes.x(display));
        // The toolkit's plugins, installed with the tests.
        QVERIFY(probes.plugin("xcb"));
        QVERIFY(probes.plugin("wayland"));
        QVERIFY(!probes.plugin("no-such-platform"));
    }

    // Where the toolkit finds no platform plugin (a qt.conf beside the
    // program names an empty folder), a compositor that answers is told to
    // be of no use, instead of the toolkit's abort.
    void missingPluginIsTold()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("vantrel"));
        QVERIFY(QFile::copy(binary, program));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
        QFile conf(dir.filePath(QStringLiteral("qt.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Paths]\nPlugins = " + dir.filePath(QStringLiteral("plugins")).toUtf8() + '\n');
        conf.close();
        // A socket that answers as a compositor's does.
        const QByteArray socketPath = dir.filePath(QStringLiteral("wayland-7")).toLocal8Bit();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(std::size_t(socketPath.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
        const int compositor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(compositor >= 0);
        const auto closeSocket = qScopeGuard([compositor] { ::close(compositor); });
        QVERIFY(::bind(compositor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
        QVERIFY(::listen(compositor, 4) == 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *variable :
             {"DISPLAY", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"})
            env.remove(QLatin1String(variable));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-7"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(program, QStringList());
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(
            QString::fromUtf8(run.readAllStandardError()),
            QStringLiteral("Vantrel: no display could be opened: DISPLAY is not set and WAYLAND_DISPLAY "
                           "\"wayland-7\" answers but Qt's Wayland platform plugin (package qt6-wayland) "
                           "is not installed.\n"));
        QCOMPARE(run.exitCode(), 1);
    }

    // A server that listens on the abstract socket alone has no socket file,
    // and no lock file either where its /tmp is not this one (a container,
    // a service's private /tmp): it is still found.
    void serverOnTheAbstractSocketAloneIsFound()
    {
        QProcess server;
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-nolisten"), QStringLiteral("unix")});
        QVERIFY2(server.waitForStarted(10000), "Xvfb did not start");
        QByteArray number;
        while (!number.endsWith('\n') && server.waitForReadyRead(15000))
            number += server.readAllStandardOutput();
        const int display = number.trimmed().toInt();
        QVERIFY2(number.endsWith('\n'), "Xvfb reported no display");
        const bool socketFile = QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display));
        const bool listens = xServerListens(display);
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
        QVERIFY(!socketFile);
        QVERIFY(listens);
    }

    void programSaysSoAndEndsWithStatusOne_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("Vantrel: no display could be opened: ");
        const QString display = QString::fromLatin1(unusedXDisplay());
        QTest::newRow("nothing set") << QStringList() << QStringList()
                                     << none + "DISPLAY is not set and WAYLAND_DISPLAY is not set.\n";
        QTest::newRow("with a file") << QStringList() << QStringList{"hero.Vantrel"}
                                     << none + "DISPLAY is not set and WAYLAND_DISPLAY is not set.\n";
        QTest::newRow("X display silent")
            << QStringList{"DISPLAY=" + display} << QStringList()
            << none + "DISPLAY \"" + display + "\" does not answer and WAYLAND_DISPLAY is not set.\n";
        // WAYLAND_DISPLAY is set but missing from the expected message, since the named platform
        // has no use for it.
        QTest::newRow("xcb named") << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-5"}
                                   << QStringList{"hero.Vantrel"} << none + "DISPLAY is not set.\n";
        QTest::newRow("wayland named")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-5"} << QStringList()
            << none + "WAYLAND_DISPLAY \"wayland-5\" does not answer.\n";
    }

    void programSaysSoAndEndsWithStatusOne()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir runtime; // holds no Wayland socket
        // The variables that choose a display are removed first, or the desktop session running
        // the test would supply one and the program would open its window. The row's own settings
        // go in afterwards, so that they survive the removal.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QLatin1String(variable));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // Each entry is split at its first equals sign: "DISPLAY=:170" gives the name DISPLAY and
        // the value ":170". Later equals signs would stay in the value.
        for (const QString &variable : environment)
            env.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(runtime.path());
        program.start(binary, arguments);
        // Also false when the program could not be started. The limit keeps a program that did
        // open a window from holding up the test for ever.
        QVERIFY(program.waitForFinished(30000));
        // Checked before the exit code, which has no meaning after a crash; an abort inside the
        // toolkit would show here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), message);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        // The working folder was empty at the start and must still be so: the run leaves nothing
        // behind, not even for the file named as an argument.
        QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

// Runs the tests under a QCoreApplication, so that the test program itself can start on a machine
// without a display.
QTEST_GUILESS_MAIN(NoDisplayTest)
#include "tst_no_display.moc"
