#include "base/error.h"
#include "files/jpeg_codec.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/file_dialog.h"
#include "ui/image_box.h"
#include "ui/portrait_commands.h"
#include "ui/window_description.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace vantrel;

namespace {

QImage plainImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// The portrait commands on a bare image box, without the window.
class PortraitCommandsTest : public QObject
{
    Q_OBJECT

    struct Portrait
    {
        ImageBox box{ImageMode{.center = true}, nullptr};
        FileDialog openDialog{fileDialogSpec("OpenPictureDialog1")};
        ScriptedPrompts prompts;
        PortraitCommands commands{box, openDialog, prompts};

        Portrait()
        {
            box.resize(64, 64);
            box.setPicture(Picture(PictureKind::Bitmap, plainImage({64, 64}, Qt::blue)));
        }
    };

    std::unique_ptr<Portrait> p;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    QString jpegFile(const QString &name, QSize size)
    {
        if (!writeTestFile(path(name), encodeJpeg(plainImage(size, Qt::red), {})))
            qFatal("cannot write %s", qPrintable(path(name)));
        return path(name);
    }

private Q_SLOTS:
    void init()
    {
        p = std::make_unique<Portrait>();
        dir = std::make_unique<QTemporaryDir>();
    }

    void theChosenFileBecomesThePortrait()
    {
        p->prompts.answers = {jpegFile("face.jpg", {40, 30})};
        p->commands.openPortrait();
        QCOMPARE(p->prompts.dialogs.size(), 1);
        QCOMPARE(p->prompts.dialogs[0].mode, FileDialogRequest::Mode::Open);
        QCOMPARE(p->box.picture().size(), QSize(40, 30));
        QCOMPARE(p->box.picture().kind(), PictureKind::Jpeg);
        QCOMPARE(p->openDialog.FileName, path("face.jpg"));
    }

    void aCancelledDialogKeepsThePortrait()
    {
        p->commands.openPortrait();
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
        QCOMPARE(p->box.picture().kind(), PictureKind::Bitmap);
    }

    // The box shows the middle 64 x 64 of a larger picture: only that is decoded.
    void onlyThePartShownIsDecoded()
    {
        p->commands.loadPortrait(jpegFile("large.jpg", {640, 480}));
        const Picture &picture = p->box.picture();
        QCOMPARE(picture.size(), QSize(640, 480));
        QVERIFY(!picture.isWhole());
        QVERIFY(picture.decodedRect().contains(QRect(288, 208, 64, 64)));
    }

    void aFileThatCannotBeReadKeepsThePortrait_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown extension") << "face.png" << QByteArray("x");
        QTest::newRow("not a JPEG") << "face.jpg" << QByteArray("not a picture");
        QTest::newRow("missing file") << "missing.jpg" << QByteArray();
    }

    void aFileThatCannotBeReadKeepsThePortrait()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            QVERIFY(writeTestFile(path(name), bytes));
        QVERIFY_THROWS_EXCEPTION(Error, p->commands.loadPortrait(path(name)));
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
    }

    // A fault in the image data still shows what came before it, then is reported.
    void aFaultInTheDataShowsThePictureThenThrows()
    {
        // An unknown marker in place of the end of image: libjpeg faults
        // after the last row.
        QByteArray bytes = encodeJpeg(plainImage({64, 64}, Qt::green), {});
        QCOMPARE(uchar(bytes.back()), uchar(0xD9));
        bytes.back() = char(0x02);
        QVERIFY(writeTestFile(path("fault.jpg"), bytes));
        QVERIFY_THROWS_EXCEPTION(Error, p->commands.loadPortrait(path("fault.jpg")));
        QCOMPARE(p->box.picture().kind(), PictureKind::Jpeg);
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
        QVERIFY(p->box.picture().image().pixelColor(0, 0).green() > 240);
    }

    void pasteTakesAPictureFileOrElseAnImage_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QSize>("size"); // of the portrait after the paste
        QTest::newRow("a picture file") << true << false << QSize(40, 30);
        QTest::newRow("an image") << false << true << QSize(20, 10);
        QTest::newRow("the file before the image") << true << true << QSize(40, 30);
    }

    void pasteTakesAPictureFileOrElseAnImage()
    {
        QFETCH(bool, file);
        QFETCH(bool, image);
        QFETCH(QSize, size);
        QMimeData data;
        if (file)
            data.setUrls({QUrl::fromLocalFile(jpegFile("face.jpg", {40, 30}))});
        if (image)
            data.setImageData(plainImage({20, 10}, Qt::yellow));
        p->commands.pastePortrait(&data);
        QCOMPARE(p->box.picture().size(), size);
    }

    void pasteOfNothingReadableIsRefused_data()
    {
        QTest::addColumn<bool>("noData");
        QTest::addColumn<QString>("text");
        QTest::newRow("no data") << true << QString();
        QTest::newRow("text only") << false << "a face";
    }

    void pasteOfNothingReadableIsRefused()
    {
        QFETCH(bool, noData);
        QFETCH(QString, text);
        QMimeData data;
        data.setText(text);
        try {
            p->commands.pastePortrait(noData ? nullptr : &data);
            QFAIL("pasted");
        } catch (const Error &error) {
            QCOMPARE(error.message(), QStringLiteral("The clipboard holds no picture that can be read"));
        }
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
    }
};

VANTREL_TEST_MAIN(PortraitCommandsTest)
#include "tst_portrait_commands.moc"
