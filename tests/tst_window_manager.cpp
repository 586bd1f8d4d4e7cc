#include "support/ctest_environment.h"
#include "support/test_main.h"
#include "support/x_session.h"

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
        const auto shownFramed = [&] {
            return x->frameExtents(x->windowId()) &&
                   !x->placesWhileShown(x->topLevelOf(x->windowId())).isEmpty();
        };
        if (x->waitFor(shownFramed))
            return x->frameExtents(x->windowId());
        qWarning("frame extents of %lld numbers; shown %lld times",
                 qlonglong(x->windowNumbers(x->windowId(), "_NET_FRAME_EXTENTS").size()),
                 qlonglong(x->placesWhileShown(x->topLevelOf(x->windowId())).size()));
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
        QCOMPARE(x->startProgram(binary, QStringLiteral("Vantrel 0.5 Beta")), QString());
    }

    void cleanup() { x.reset(); }

    // The outer rectangle, frame and title bar included, is centred from the
    // moment it shows: it is never shown elsewhere first.
    void outerWindowIsCentredWithoutAJump()
    {
        const std::optional<QMargins> frame = waitForFrame();
        QVERIFY2(frame, "the window manager did not frame the window");
        QVERIFY2(frame->top() > frame->bottom(), "the frame has no title bar");

        const QRect client(x->screenPlace(x->windowId()), x->windowGeometry().size());
        const QRect outer = client.marginsAdded(*frame);
        const QPoint centred((1280 - outer.width()) / 2, (1024 - outer.height()) / 2);
        QCOMPARE(outer.topLeft(), centred);
        // A later move would come before the window is gone: close it, then
        // look at every place it had.
        const QString topLevel = x->topLevelOf(x->windowId());
        x->requestClose();
        QVERIFY(x->program().waitForFinished(10000));
        QCOMPARE(x->placesWhileShown(topLevel), QList<QPoint>{centred});
    }

    // The window keeps its size, which a window manager takes to mean it
    // cannot be maximised; so it asks for no maximise button.
    void noMaximiseButtonIsAskedFor()
    {
        QVERIFY(waitForFrame());
        // _MOTIF_WM_HINTS = flags, functions, decorations, input mode, status
        const QList<unsigned long> hints = x->windowNumbers(x->windowId(), "_MOTIF_WM_HINTS");
        QCOMPARE(hints.size(), 5);
        const unsigned long functions = hints[1];
        const unsigned long decorations = hints[2];
        constexpr unsigned long kMinimise = 0x08, kMaximiseFunction = 0x10, kClose = 0x20;
        constexpr unsigned long kMinimiseDecoration = 0x20, kMaximiseDecoration = 0x40;
        QCOMPARE(functions & (kMinimise | kMaximiseFunction | kClose), kMinimise | kClose);
        QCOMPARE(decorations & (kMinimiseDecoration | kMaximiseDecoration), kMinimiseDecoration);

        const QStringList allowed = x->windowAtoms(x->windowId(), "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(allowed.filter(QLatin1String("MAXIMIZE")).isEmpty(), qPrintable(allowed.join(u' ')));
        QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")), qPrintable(allowed.join(u' ')));
    }
};

VANTREL_TEST_MAIN(WindowManagerTest)
#include "tst_window_manager.moc"
