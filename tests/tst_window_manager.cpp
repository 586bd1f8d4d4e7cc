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
        QCOMPARE(x->closeProgram(), QString());
        QCOMPARE(x->placesWhileShown(topLevel), QList<QPoint>{centred});
    }

    // A drag of the pointer with a button held (and Alt, for the window
    // manager's own bindings), from one screen point to another.
    void drag(QPoint from, QPoint to, const QString &button, bool alt)
    {
        QStringList steps{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())};
        if (alt)
            steps << QStringLiteral("keydown") << QStringLiteral("alt");
        steps << QStringLiteral("mousedown") << button;
        for (int part = 1; part <= 4; ++part) {
            const QPoint at = from + (to - from) * part / 4;
            steps << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
        }
        steps << QStringLiteral("mouseup") << button;
        if (alt)
            steps << QStringLiteral("keyup") << QStringLiteral("alt");
        x->run(QStringLiteral("xdotool"), steps);
    }
    bool isMaximised()
    {
        const QStringList state = x->windowAtoms(x->windowId(), "_NET_WM_STATE");
        return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }
    void doubleClickTitleBar(const QMargins &frame)
    {
        const QRect client = x->windowGeometry();
        const QPoint title(client.center().x(), client.top() - frame.top() / 2);
        x->run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("1")});
    }

    // Fixed single border: the window manager's resize (Alt and the right
    // button from near a corner) leaves the size as it is. A move made after them, which
    // the window manager handles in order, shows they have been handled.
    void borderDoesNotResize()
    {
        const std::optional<QMargins> frame = waitForFrame();
        QVERIFY(frame);
        const QRect before = x->windowGeometry();
        drag(before.bottomRight() - QPoint(20, 20), before.bottomRight() + QPoint(150, 100),
             QStringLiteral("3"), true);
        drag(before.center(), before.center() - QPoint(40, 30), QStringLiteral("1"), true);
        QVERIFY2(
            x->waitFor([&] { return x->windowGeometry().topLeft() == before.topLeft() - QPoint(40, 30); }),
            "the window was not moved");
        QCOMPARE(x->windowGeometry().size(), before.size());
        const QStringList allowed = x->windowAtoms(x->windowId(), "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")), qPrintable(allowed.join(u' ')));
    }

    // The window maximises (here by the title bar's double click): the
    // panel stays at the client area's top-left, pixel for pixel, with
    // black to its right and below; restored, it has its size again.
    void maximiseAddsBlackClientArea()
    {
        const std::optional<QMargins> frame = waitForFrame();
        QVERIFY(frame);
        const QStringList allowed = x->windowAtoms(x->windowId(), "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(allowed.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_VERT")) &&
                     allowed.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ")),
                 qPrintable(allowed.join(u' ')));
        const QRect before = x->windowGeometry();
        // The client area: the window below its menu bar.
        const int menuBar = before.height() - 346;
        // Once drawn: not black, and the same on two looks in a row.
        QImage panel;
        QVERIFY(x->waitFor([&] {
            const QImage now = x->grabScreen(QRect(before.left(), before.top() + menuBar, 799, 346));
            const bool drawn = now == panel && now.pixel(0, 0) != now.pixel(13, 15);
            panel = now;
            return drawn;
        }));

        doubleClickTitleBar(*frame);
        QVERIFY2(x->waitFor([&] { return isMaximised() && x->windowGeometry().height() > before.height(); }),
                 "the window was not maximised");
        QRect maximised;
        QVERIFY(x->waitFor([&] {
            maximised = x->windowGeometry();
            const QPoint client = maximised.topLeft() + QPoint(0, menuBar);
            return x->grabScreen(QRect(client, QSize(799, 346))) == panel;
        }));
        const QPoint client = maximised.topLeft() + QPoint(0, menuBar);
        const QRect addedArea(client + QPoint(0, 346),
                              QSize(maximised.width(), maximised.bottom() - client.y() - 345));
        QVERIFY(!addedArea.isEmpty());
        const auto allBlack = [&] {
            const QImage added = x->grabScreen(addedArea);
            for (int y = 0; y < added.height(); ++y)
                for (int column = 0; column < added.width(); ++column)
                    if (added.pixel(column, y) != qRgb(0, 0, 0))
                        return false;
            return true;
        };
        QVERIFY2(x->waitFor(allBlack), "the added client area is not black");

        doubleClickTitleBar(*frame);
        QVERIFY2(x->waitFor([&] { return !isMaximised() && x->windowGeometry() == before; }),
                 qPrintable(QStringLiteral("restored to %1x%2")
                                .arg(x->windowGeometry().width())
                                .arg(x->windowGeometry().height())));
    }
};

VANTREL_TEST_MAIN(WindowManagerTest)
#include "tst_window_manager.moc"
