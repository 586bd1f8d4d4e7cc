#include "support/x_session.h"
#include "ui/window_frame.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// On the display of the environment: asks for a new window's frame while a
// timer ticks every 20 ms, and prints the frame's left, top, right and
// bottom, then the ticks counted meanwhile.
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
    const QMargins frame = vantrel::expectedWindowFrame(window);
    std::printf("%d %d %d %d %d\n", frame.left(), frame.top(), frame.right(), frame.bottom(), ticks);
    return 0;
}

} // namespace

// The frame a window manager will put around the window, asked for before
// the window is shown: the wait for the answer keeps the event loop running,
// and a manager that lists the request but never answers gives no frame.
class WindowFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expectedFrame_data()
    {
        QTest::addColumn<bool>("openbox");
        QTest::newRow("openbox answers") << true;
        QTest::newRow("a manager that never answers") << false;
    }

    void expectedFrame()
    {
        QFETCH(bool, openbox);

        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        if (openbox) {
            QVERIFY2(x.startWindowManager(), "openbox did not start");
        } else {
            // What a manager announces; no client is there to answer.
            x.run(QStringLiteral("xprop"),
                  {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_SUPPORTED"),
                   QStringLiteral("32a"), QStringLiteral("-set"), QStringLiteral("_NET_SUPPORTED"),
                   QStringLiteral("_NET_REQUEST_FRAME_EXTENTS")});
            QVERIFY(
                x.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")})
                    .contains(QLatin1String("_NET_REQUEST_FRAME_EXTENTS")));
        }

        const QStringList printed =
            x.run(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-expected-frame")}, 30000)
                .split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(printed.size(), 5);
        const QMargins frame(printed[0].toInt(), printed[1].toInt(), printed[2].toInt(), printed[3].toInt());
        const int ticks = printed[4].trimmed().toInt();
        if (openbox) {
            QVERIFY2(frame.top() > frame.bottom() && frame.left() > 0, qPrintable(printed.join(u' ')));
        } else {
            QCOMPARE(frame, QMargins());
            // The wait for an answer lasts a while; timers fire throughout.
            QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
        }
    }
};

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--print-expected-frame") == 0)
        return printExpectedFrame(argc, argv);
    QApplication app(argc, argv);
    WindowFrameTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_frame.moc"
