#include "support/ctest_environment.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QDeadlineTimer>
#include <QTest>

// The program's window under a real window manager (openbox), which frames
// it with a border and a title bar.
class WindowManagerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<XSession> x;

    // Waits until the window manager has framed and shown the window.
    std::optional<QMargins> waitForFrame()
    {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const std::optional<QMargins> frame = x->frameExtents(x->windowId());
            if (frame && !x->placesWhileShown(x->windowId()).isEmpty())
                return frame;
            QTest::qWait(50);
        }
        qWarning("frame extents: %s; shown %lld times",
                 qPrintable(x->windowProperty(x->windowId(), QStringLiteral("_NET_FRAME_EXTENTS"))),
                 qlonglong(x->placesWhileShown(x->windowId()).size()));
        return std::nullopt;
    }

private Q_SLOTS:
    void init()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        x = std::make_unique<XSession>();
        QVERIFY2(x->isRunning(), "Xvfb did not start");
        QVERIFY2(x->startWindowManager(), "openbox did not start");
        x->watchTopLevelPlaces();
        QVERIFY2(x->startProgram(binary, QStringLiteral("Vantrel 0.5 Beta")),
                 "no window titled exactly \"Vantrel 0.5 Beta\"");
    }

    void cleanup() { x.reset(); }

    // The outer rectangle, frame and title bar included, is centred from the
    // moment it shows: it is never shown elsewhere first.
    void outerWindowIsCentredWithoutAJump()
    {
        const std::optional<QMargins> frame = waitForFrame();
        QVERIFY2(frame, "the window manager did not frame the window");
        QVERIFY2(frame->top() > frame->bottom(), "the frame has no title bar");
        QTest::qWait(500); // time for any later move to show

        const QRect client(x->screenPlace(x->windowId()), x->windowGeometry().size());
        const QRect outer = client.marginsAdded(*frame);
        const QPoint centred((1280 - outer.width()) / 2, (1024 - outer.height()) / 2);
        QCOMPARE(outer.topLeft(), centred);
        QCOMPARE(x->placesWhileShown(x->windowId()), QList<QPoint>{centred});
    }

    // The window keeps its size, which a window manager takes to mean it
    // cannot be maximised; so it asks for no maximise button.
    void noMaximiseButtonIsAskedFor()
    {
        QVERIFY(waitForFrame());
        // _MOTIF_WM_HINTS = flags, functions, decorations, input mode, status
        const QStringList hints =
            x->windowProperty(x->windowId(), QStringLiteral("_MOTIF_WM_HINTS")).section(u'=', 1).split(u',');
        QCOMPARE(hints.size(), 5);
        bool ok = false;
        const uint functions = hints[1].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        const uint decorations = hints[2].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        constexpr uint kMinimise = 0x08, kMaximiseFunction = 0x10, kClose = 0x20;
        constexpr uint kMinimiseDecoration = 0x20, kMaximiseDecoration = 0x40;
        QCOMPARE(functions & (kMinimise | kMaximiseFunction | kClose), kMinimise | kClose);
        QCOMPARE(decorations & (kMinimiseDecoration | kMaximiseDecoration), kMinimiseDecoration);

        const QString allowed = x->windowProperty(x->windowId(), QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
        QVERIFY2(!allowed.contains(QLatin1String("MAXIMIZE")), qPrintable(allowed));
        QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")), qPrintable(allowed));
    }
};

VANTREL_TEST_MAIN(WindowManagerTest)
#include "tst_window_manager.moc"
