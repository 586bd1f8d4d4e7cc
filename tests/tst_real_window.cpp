#include "support/form_fixture.h"
#include "support/x_session.h"

#include "files/jpeg_codec.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("Vantrel 0.5 Beta");

struct WindowGeometry
{
    QRect rect;
    bool valid = false;
};

WindowGeometry geometryOf(XSession &x)
{
    const QString shell = x.run(QStringLiteral("xdotool"),
                                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), x.windowId()});
    QHash<QString, int> values;
    for (const QString &line : shell.split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    if (!values.contains(QStringLiteral("WIDTH")))
        return {};
    return {QRect(values[QStringLiteral("X")], values[QStringLiteral("Y")], values[QStringLiteral("WIDTH")],
                  values[QStringLiteral("HEIGHT")]),
            true};
}

} // namespace

// The program in a real window on its own X server.
class RealWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowTitleSizePlaceAndCloseRequest()
    {
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QVERIFY2(x.startProgram(kTitle), "no window titled exactly \"Vantrel 0.5 Beta\"");

        const QString title = x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), x.windowId(),
                                                              QStringLiteral("_NET_WM_NAME")});
        QCOMPARE(title.trimmed(), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Vantrel 0.5 Beta\""));
        const QString windowClass = x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), x.windowId(),
                                                                    QStringLiteral("WM_CLASS")});
        QVERIFY2(windowClass.contains(QLatin1String("\"Vantrel\"")), qPrintable(windowClass));

        // The real window has the size of the window built here, whose client
        // area below the menu bar is 799 x 346.
        FormFixture reference;
        reference.form.showCentred();
        QCOMPARE(reference.form.clientArea()->size(), QSize(799, 346));
        const WindowGeometry g = geometryOf(x);
        QVERIFY(g.valid);
        QCOMPARE(g.rect.size(), reference.form.size());
        QCOMPARE(g.rect.width(), 799);
        QCOMPARE(g.rect.height(), 346 + reference.form.menuBar()->height());
        // Centred on the 1280 x 1024 screen (no window manager, so no frame).
        QCOMPARE(g.rect.topLeft(), QPoint((1280 - 799) / 2, (1024 - g.rect.height()) / 2));

        const QStringList visible = x.run(QStringLiteral("xdotool"),
                                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"),
                                           QString::number(x.program().processId())})
                                        .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(visible, QStringList{x.windowId()});

        x.requestClose();
        QVERIFY(x.program().waitForFinished(10000));
        QCOMPARE(x.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(x.program().exitCode(), 0);
    }

    void exitMenuEndsTheProgram()
    {
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QVERIFY(x.startProgram(kTitle));
        const WindowGeometry g = geometryOf(x);
        QVERIFY(g.valid);

        FormFixture reference;
        reference.form.showCentred();
        QAction *exit = reference.form.findChild<QAction *>(QStringLiteral("N6"));
        const QPoint target = g.rect.topLeft() + reference.form.menuBar()->actionGeometry(exit).center();
        x.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(target.x()),
                                          QString::number(target.y()), QStringLiteral("click"),
                                          QStringLiteral("1")});
        QVERIFY(x.program().waitForFinished(10000));
        QCOMPARE(x.program().exitCode(), 0);
    }

    void exportThroughTheRealSaveDialog()
    {
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QVERIFY(x.startProgram(kTitle));
        const WindowGeometry g = geometryOf(x);
        QVERIFY(g.valid);

        FormFixture reference;
        reference.form.showCentred();
        QWidget *button = reference.el("Button1");
        const QPoint target = g.rect.topLeft() + button->mapTo(&reference.form, button->rect().center());
        x.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(target.x()),
                                          QString::number(target.y()), QStringLiteral("click"),
                                          QStringLiteral("1")});
        QVERIFY2(x.waitForWindowCount(2), "the save dialog did not open");

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hero panel"));
        x.run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), file});
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 10000);
        QVERIFY(x.waitForWindowCount(1));

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const vantrel::JpegDecoding picture = vantrel::decodeJpeg(written.readAll());
        QCOMPARE(picture.faultCode, 0);
        QCOMPARE(picture.image.size(), QSize(800, 170));
        QVERIFY(!QFileInfo::exists(file + QLatin1String(".jpg")));
    }
};

QTEST_MAIN(RealWindowTest)
#include "tst_real_window.moc"
