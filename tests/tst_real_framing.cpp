#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/test_main.h"
#include "support/x_session.h"
#include "ui/parts/panel_menu.h"

#include <QTemporaryDir>
#include <QTest>

// The portrait's framing in the program's real window and its real dialog,
// driven by the keys and the wheel as a user drives them.
class RealFramingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A picture red on its left half and blue on its right: the frame zoomed
    // in by the wheel about a point on the red half gives a red portrait;
    // moved by the arrow keys to the right edge, a blue one; moved and left
    // with Esc, the portrait stays as it was.
    void keysAndWheelFrameThePortrait()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QVERIFY2(x.startWindowManager(), "the window manager did not start");
        QCOMPARE(x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta")), QString());
        FormFixture reference;
        reference.form.showCentred();
        QWidget *portrait = reference.el("Image108");
        const QPoint portraitCentre = portrait->mapTo(&reference.form, portrait->rect().center());
        const auto xdotool = [&](const QStringList &arguments) {
            x.run(QStringLiteral("xdotool"), arguments);
        };
        const auto openMenuOverThePortrait = [&] {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), x.windowId(),
                     QString::number(portraitCentre.x()), QString::number(portraitCentre.y()),
                     QStringLiteral("click"), QStringLiteral("3")});
            const bool opened = x.waitForWindowCount(2);
            // Away from the portrait, whose tooltip would show meanwhile.
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), x.windowId(),
                     QStringLiteral("5"), QStringLiteral("5")});
            return opened;
        };
        // How many times Down reaches an item, every item above it enabled.
        vantrel::PanelMenu menu(nullptr);
        const auto downsTo = [&](QAction *item) {
            QStringList keys{QStringLiteral("key")};
            for (QAction *action : menu.actions()) {
                if (!action->isSeparator())
                    keys.append(QStringLiteral("Down"));
                if (action == item)
                    break;
            }
            return keys;
        };
        // The portrait's colour when it is of one colour all over, else 0.
        const auto portraitColour = [&] {
            const QPoint onScreen = x.windowGeometry().topLeft() + portrait->mapTo(&reference.form, QPoint());
            const QImage shown = x.grabScreen(QRect(onScreen, QSize(64, 64)));
            const QRgb colour = shown.pixel(31, 31);
            for (const QPoint at :
                 {QPoint(1, 1), QPoint(62, 1), QPoint(1, 62), QPoint(62, 62), QPoint(20, 40)}) {
                if (shown.pixel(at) != colour)
                    return QRgb(0);
            }
            return colour;
        };
        const QRgb red = qRgb(220, 20, 20), blue = qRgb(20, 20, 220);

        QTemporaryDir dir;
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(blue);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                picture.setPixel(x, y, red);
        const QString file = dir.filePath(QStringLiteral("halves.png"));
        QVERIFY(picture.save(file, "PNG"));
        x.run(QStringLiteral("xclip"),
              {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
               QStringLiteral("image/png"), QStringLiteral("-i"), file});
        QVERIFY2(openMenuOverThePortrait(), "the panel menu did not open");
        xdotool(downsTo(menu.pastePortrait) + QStringList{QStringLiteral("Return")});
        QVERIFY(x.waitForWindowCount(1));
        // The box shows the picture's middle, where its halves meet.
        const QPoint left = x.windowGeometry().topLeft() + portraitCentre - QPoint(10, 0);
        QTRY_COMPARE_WITH_TIMEOUT(x.grabScreen(QRect(left, QSize(1, 1))).pixel(0, 0), red, 10000);

        const auto openFraming = [&] {
            if (!openMenuOverThePortrait()) {
                qWarning("no menu");
                return QString();
            }
            xdotool(downsTo(menu.framePortrait) + QStringList{QStringLiteral("Return")});
            if (!x.waitForDialogFocus()) {
                qWarning("windows: %s", qPrintable(x.visibleWindows().join(u' ')));
                return QString();
            }
            return x.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
        };

        // The wheel over the picture's red half, a quarter of its width in.
        const QString dialog = openFraming();
        QVERIFY2(!dialog.isEmpty(), "the framing dialog did not open");
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QStringLiteral("100"),
                 QStringLiteral("110")});
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("12"),
                 QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("4")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(x.waitForWindowCount(1));
        QTRY_COMPARE_WITH_TIMEOUT(portraitColour(), red, 10000);

        // Opened as the fill frames it, then to the right edge.
        QVERIFY2(!openFraming().isEmpty(), "the framing dialog did not open again");
        QStringList rights{QStringLiteral("key")};
        for (int i = 0; i < 6; ++i)
            rights.append(QStringLiteral("Right"));
        xdotool(rights + QStringList{QStringLiteral("Return")});
        QVERIFY(x.waitForWindowCount(1));
        QTRY_COMPARE_WITH_TIMEOUT(portraitColour(), blue, 10000);

        // Back to the red half, and Esc.
        QVERIFY2(!openFraming().isEmpty(), "the framing dialog did not open a third time");
        QStringList lefts{QStringLiteral("key")};
        for (int i = 0; i < 12; ++i)
            lefts.append(QStringLiteral("Left"));
        xdotool(lefts + QStringList{QStringLiteral("Escape")});
        QVERIFY(x.waitForWindowCount(1));
        QTest::qWait(500);
        QCOMPARE(portraitColour(), blue);
    }
};

VANTREL_TEST_MAIN(RealFramingTest)
#include "tst_real_framing.moc"
