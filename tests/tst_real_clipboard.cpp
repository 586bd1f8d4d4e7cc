#include "files/jpeg_codec.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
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
        x.run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                          QStringLiteral("5"), QStringLiteral("panel.jpg")});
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

    // The panel menu asks another program's clipboard what it offers without
    // the toolkit's wait of 5 s for each answer: with an owner that never
    // answers, the menu opens at once, "Вставить портрет" greyed; with one
    // that offers a PNG, the item pastes it.
    void pasteAsksTheClipboardWithoutWaitingForItsOwner()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FETCH_CTEST_VARIABLE(silentOwner, "SILENT_CLIPBOARD_OWNER_BINARY");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta")), QString());
        FormFixture reference;
        reference.form.showCentred();
        QWidget *portrait = reference.el("Image108");
        const QPoint portraitCentre = portrait->mapTo(&reference.form, portrait->rect().center());
        const auto openMenuOverThePortrait = [&] {
            x.run(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--window"), x.windowId(),
                   QString::number(portraitCentre.x()), QString::number(portraitCentre.y()),
                   QStringLiteral("click"), QStringLiteral("3")});
        };
        // Down, six times, reaches "Вставить портрет" when it is enabled;
        // greyed, it and the two greyed reductions are passed over, and eight
        // reach "Выбрать предмет" after the two turns, whose submenu Right
        // opens (enabled, the eighth would be the second turn).
        const QStringList toPaste{QStringLiteral("key"),  QStringLiteral("Down"), QStringLiteral("Down"),
                                  QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                                  QStringLiteral("Down")};
        const QStringList pastAGreyedPaste =
            toPaste + QStringList{QStringLiteral("Down"), QStringLiteral("Down")};

        QProcess owner;
        owner.setProcessEnvironment(x.environment());
        owner.start(silentOwner);
        QVERIFY(owner.waitForReadyRead(10000));
        QCOMPARE(owner.readLine(), QByteArray("owner\n"));
        openMenuOverThePortrait();
        // Well before the toolkit's first wait would end.
        QVERIFY2(x.waitForWindowCount(2, 4000), "the panel menu did not open at once");
        x.run(QStringLiteral("xdotool"), pastAGreyedPaste + QStringList{QStringLiteral("Right")});
        QVERIFY2(x.waitForWindowCount(3), "\"Вставить портрет\" was not greyed");
        x.run(QStringLiteral("xdotool"),
              {QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape")});
        QVERIFY(x.waitForWindowCount(1));
        owner.kill();
        owner.waitForFinished();

        QTemporaryDir dir;
        QImage face(64, 64, QImage::Format_RGB32);
        face.fill(qRgb(10, 200, 30));
        const QString file = dir.filePath(QStringLiteral("face.png"));
        QVERIFY(face.save(file, "PNG"));
        x.run(QStringLiteral("xclip"),
              {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
               QStringLiteral("image/png"), QStringLiteral("-i"), file});
        openMenuOverThePortrait();
        QVERIFY2(x.waitForWindowCount(2), "the panel menu did not open");
        x.run(QStringLiteral("xdotool"), toPaste + QStringList{QStringLiteral("Return")});
        QVERIFY(x.waitForWindowCount(1));
        const QPoint onScreen = x.windowGeometry().topLeft() + portraitCentre;
        QTRY_COMPARE_WITH_TIMEOUT(x.grabScreen(QRect(onScreen, QSize(1, 1))).pixel(0, 0), qRgb(10, 200, 30),
                                  10000);
    }
};

VANTREL_TEST_MAIN(RealClipboardTest)
#include "tst_real_clipboard.moc"
