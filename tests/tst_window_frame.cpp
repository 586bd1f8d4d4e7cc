#include "support/x_session.h"
#include "ui/window/window_frame.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>

namespace {

const QString kCentredTitle = QStringLiteral("Centred in its frame");
constexpr QSize kCentredSize(300, 200);
// Xvfb's screen in the sessions
constexpr QSize kScreen(1280, 1024);

// On the display of the environment: asks for a new window's frame while a
// timer ticks every 20 ms, and prints the frame's left, top, right and
// bottom ("none" when the manager did not answer), then the ticks counted
// meanwhile.
int printExpectedFrame(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    timer.start(20);
    const std::optional<QMargins> frame = vantrel::expectedWindowFrame(window);
    if (frame)
        std::printf("%d %d %d %d %d\n", frame->left(), frame->top(), frame->right(), frame->bottom(), ticks);
    else
        std::printf("none %d\n", ticks);
    return 0;
}

// On the display of the environment: shows a window centred in its frame,
// as the program shows its own, and runs until it is ended.
int showCentred(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(kCentredTitle);
    window.setFixedSize(kCentredSize);
    vantrel::showCentredInFrame(window, QGuiApplication::primaryScreen()->geometry());
    return app.exec();
}

} // namespace

// The frame a window manager will put around a window, asked for before the
// window is shown: the wait for the answer keeps the event loop running; a
// manager that has gone frames nothing, and one that lists the request but
// does not answer in time gives no frame. A window shown before its frame
// was known is centred once the manager tells it.
class WindowFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expectedFrame_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("frame"); // "title bar", "no margins" or "none"
        QTest::newRow("openbox answers") << "openbox"
                                         << "title bar";
        QTest::newRow("a manager that has gone") << "killed openbox"
                                                 << "no margins";
        QTest::newRow("a manager that never answers") << "silent"
                                                      << "none";
    }

    void expectedFrame()
    {
        QFETCH(QString, manager);
        QFETCH(QString, frame);

        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        if (manager == QLatin1String("silent")) {
            x.announceSilentWindowManager({QStringLiteral("_NET_REQUEST_FRAME_EXTENTS")});
        } else {
            QVERIFY2(x.startWindowManager(), "openbox did not start");
            if (manager == QLatin1String("killed openbox"))
                QVERIFY(x.signalWindowManager(SIGKILL));
        }
        // Whether it has gone or not, the root window names a manager and
        // says what it supports.
        const QStringList supported = x.windowAtoms(x.rootWindow(), "_NET_SUPPORTED");
        QVERIFY2(supported.contains(QLatin1String("_NET_REQUEST_FRAME_EXTENTS")),
                 qPrintable(supported.join(u' ')));
        QCOMPARE(x.windowNumbers(x.rootWindow(), "_NET_SUPPORTING_WM_CHECK").size(), 1);

        const QString output =
            x.run(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-expected-frame")}, 60000);
        const QStringList printed = output.split(u' ', Qt::SkipEmptyParts);
        if (frame == QLatin1String("none")) {
            QCOMPARE(printed.size(), 2);
            QCOMPARE(printed[0], QStringLiteral("none"));
            // The wait for an answer lasts a while; timers fire throughout.
            const int ticks = printed[1].trimmed().toInt();
            QVERIFY2(ticks > 10, qPrintable(output));
            return;
        }
        QCOMPARE(printed.size(), 5);
        const QMargins margins(printed[0].toInt(), printed[1].toInt(), printed[2].toInt(),
                               printed[3].toInt());
        if (frame == QLatin1String("no margins"))
            QCOMPARE(margins, QMargins());
        else
            QVERIFY2(margins.top() > margins.bottom() && margins.left() > 0, qPrintable(output));
    }

    // The manager is held back until the window has been placed without its
    // frame; once it answers and frames the window, the outer rectangle is
    // centred.
    void windowIsCentredOnceALateFrameIsKnown()
    {
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QVERIFY2(x.startWindowManager(), "openbox did not start");
        QVERIFY(x.signalWindowManager(SIGSTOP));
        QCOMPARE(x.launchProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-centred")}),
                 QString());

        // A window given a place has it in its size hints: the wait is over.
        QString window;
        const bool placed = x.waitFor(
            [&] {
                for (const QString &candidate : x.unshownWindows()) {
                    // WM_NORMAL_HINTS: flags first; USPosition 1, PPosition 4
                    const QList<unsigned long> hints = x.windowNumbers(candidate, "WM_NORMAL_HINTS");
                    if (x.windowTitle(candidate) == kCentredTitle && !hints.isEmpty() && (hints[0] & 5)) {
                        window = candidate;
                        return true;
                    }
                }
                return false;
            },
            60000);
        QVERIFY(x.signalWindowManager(SIGCONT));
        QVERIFY2(placed, qPrintable(x.programEnd()));

        QRect outer;
        const auto centred = [&] {
            const std::optional<QMargins> frame = x.frameExtents(window);
            if (!frame || !x.visibleWindows().contains(window))
                return false;
            outer = QRect(x.screenPlace(window), kCentredSize).marginsAdded(*frame);
            return frame->top() > 0 && outer.topLeft() == QPoint((kScreen.width() - outer.width()) / 2,
                                                                 (kScreen.height() - outer.height()) / 2);
        };
        QVERIFY2(x.waitFor(centred, 30000), qPrintable(QStringLiteral("outer rectangle at %1, %2, %3 x %4")
                                                           .arg(outer.x())
                                                           .arg(outer.y())
                                                           .arg(outer.width())
                                                           .arg(outer.height())));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--print-expected-frame") == 0)
        return printExpectedFrame(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--show-centred") == 0)
        return showCentred(argc, argv);
    QApplication app(argc, argv);
    WindowFrameTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_frame.moc"
