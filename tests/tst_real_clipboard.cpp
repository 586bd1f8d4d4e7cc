#include "files/jpeg_codec.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The panel picture copied from the program's real window, read back by
// another program through the X clipboard.
class RealClipboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiedPictureIsTheExportedPicture()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        // The program's working folder, where its save dialog opens, so that
        // only a short name has to be typed into it.
        QTemporaryDir dir;
        const QString startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        const QString startFailure = x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"));
        QDir::setCurrent(startFolder);
        QCOMPARE(startFailure, QString());
        // The window built here, offscreen, gives the places of things in the real one.
        FormFixture reference;
        reference.form.showCentred();
        const auto clickAt = [&](QWidget *element, QPoint inside, int button) {
            const QPoint point = element->mapTo(&reference.form, inside);
            x.run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--window"), x.windowId(),
                   QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                   QString::number(button)});
        };
        const auto clipboard = [&](const QString &target) {
            return x.output(QStringLiteral("xclip"),
                            {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                             target, QStringLiteral("-o")});
        };

        clickAt(reference.el("Image1"), QPoint(150, 20), 3);
        QVERIFY2(x.waitForWindowCount(2), "the panel menu did not open");
        x.run(QStringLiteral("xdotool"),
              {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
        QVERIFY(x.waitForWindowCount(1));
        QTRY_VERIFY_WITH_TIMEOUT(clipboard(QStringLiteral("TARGETS")).contains("image/jpeg"), 10000);
        const QList<QByteArray> targets = clipboard(QStringLiteral("TARGETS")).split('\n');
        QVERIFY2(targets.indexOf("image/png") >= 0 &&
                     targets.indexOf("image/png") < targets.indexOf("image/jpeg"),
                 targets.join(' ').constData());
        const QByteArray jpeg = clipboard(QStringLiteral("image/jpeg"));
        QCOMPARE(clipboard(QStringLiteral("image/jpg")), jpeg);
        const QImage pixels = QImage::fromData(clipboard(QStringLiteral("image/png")), "PNG");
        QCOMPARE(pixels.size(), QSize(800, 170));
        // The other formats that Qt writes, for the programs that take one of them.
        QVERIFY2(targets.contains("image/bmp"), targets.join(' ').constData());
        const QImage bitmap = QImage::fromData(clipboard(QStringLiteral("image/bmp")), "BMP");
        COMPARE_IMAGES(bitmap.convertToFormat(pixels.format()), pixels);

        // An export of the same state, through the button and the real dialog.
        QWidget *button = reference.el("Button1");
        clickAt(button, button->rect().center(), 1);
        QVERIFY2(x.waitForWindowCount(2), "the save dialog did not open");
        QVERIFY2(x.waitForDialogFocus(), "the save dialog did not take the focus");
        const QString file = dir.filePath(QStringLiteral("panel.jpg"));
        x.run(QStringLiteral("xdotool"),
              {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("panel.jpg")});
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(file).size() > 0,
                                  qPrintable(QStringLiteral("files written: ") +
                                             QDir(dir.path()).entryList(QDir::Files).join(u' ')),
                                  20000);
        QVERIFY(x.waitForWindowCount(1));

        QCOMPARE(jpeg, readTestFile(file));
        // The image is exactly the pixels the export encoded.
        QCOMPARE(vantrel::encodeJpeg(pixels, {}), jpeg);
    }
};

VANTREL_TEST_MAIN(RealClipboardTest)
#include "tst_real_clipboard.moc"
