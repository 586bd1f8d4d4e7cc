/*
 * Takes pictures of a small painted widget and sends them to a JPEG file, a PNG file or the
 * clipboard, then compares the pixels and bytes that arrive. File dialogs and questions are
 * answered from lists in the scripted prompts, which also record what was asked. The captured
 * bitmap is the reference: the JPEG's source bitmap, the PNG and the clipboard's image must equal
 * it, while the JPEG stream is compared as bytes or decoded. With no file name scripted, a save
 * counts as cancelled and leaves the folder empty.
 */
#include "files/jpeg_codec.h"
#include "support/image_comparison.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/picture_commands.h"
#include "ui/widgets/look.h"
#include "ui/window/window_description.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace vantrel;

// The panel picture commands on a bare widget, without the window.
class PictureCommandsTest : public QObject
{
    Q_OBJECT

    static constexpr QRgb kPanelColour = qRgb(30, 120, 60);

    struct Panel
    {
        // Declared before its child label, so the label is destroyed first and detaches itself. In
        // the other order this widget would delete a child that is a member of the struct.
        QWidget clientArea;
        // The lambda given to the commands reads this at each call, so a test moves the picture by
        // assigning a new rectangle.
        QRect part{10, 20, 64, 32};
        FileDialog saveDialog{fileDialogSpec("SavePictureDialog1")};
        FileDialog savePngDialog{fileDialogSpec("SavePngDialog1")};
        ScriptedPrompts prompts;
        // Members are built in the order written and this one is handed references to those above,
        // so it has to follow them. The lambda captures this, so a panel must stay at its address;
        // the tests keep it behind a unique_ptr.
        PictureCommands commands{clientArea, [this] { return part; }, saveDialog, savePngDialog, prompts};
        // Coloured text with sharp edges, which JPEG's loss would change.
        QLabel text{QStringLiteral("<font color=#ff2040>МS 330</font> <font color=#20a0ff>(быстрый)</font>"),
                    &clientArea};

        Panel()
        {
            clientArea.resize(200, 100);
            clientArea.setAutoFillBackground(true);
            QPalette palette = clientArea.palette();
            palette.setColor(QPalette::Window, QColor(kPanelColour));
            clientArea.setPalette(palette);
            // Inside the default part: that covers columns 10 to 73 and rows 20 to 51, the label
            // columns 12 to 71 and rows 22 to 33.
            text.setGeometry(12, 22, 60, 12);
        }
    };

    std::unique_ptr<Panel> p;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        p = std::make_unique<Panel>();
        // A fresh folder for each test, removed with its files when the pointer is replaced, so a
        // check for an empty folder sees this test's files alone.
        dir = std::make_unique<QTemporaryDir>();
    }

    // The picture shows the part asked for at the time; what lies left of
    // the client area takes the frame's colour.
    void thePictureShowsThePartAskedFor_data()
    {
        QTest::addColumn<QRect>("part");
        QTest::addColumn<QRgb>("firstColumn");
        QTest::newRow("inside") << QRect(10, 20, 64, 32) << kPanelColour;
        QTest::newRow("one column left of the client area")
            << QRect(-1, 0, 40, 16) << look::clWindowFrame.rgb();
    }

    void thePictureShowsThePartAskedFor()
    {
        QFETCH(QRect, part);
        QFETCH(QRgb, firstColumn);
        p->commands.makePicture(); // an earlier picture of another size
        p->part = part;
        p->commands.makePicture();
        const QImage &bitmap = p->commands.captureBitmap();
        QCOMPARE(bitmap.size(), part.size());
        // Half the height is clear of the label: for the default part that is row 16, client row
        // 36, and the label ends at client row 33. In the second data row, column 0 is client
        // column -1, outside the widget.
        QCOMPARE(bitmap.pixel(0, part.height() / 2), firstColumn);
        QCOMPARE(bitmap.pixel(part.width() - 1, part.height() / 2), kPanelColour);
        // The bitmap kept beside the stream is compared exactly. The decoded stream has lost
        // detail, so its size and fault code are checked instead.
        COMPARE_IMAGES(p->commands.exportJpeg().bitmap(), bitmap);
        const JpegDecoding decoded = decodeJpeg(p->commands.exportJpeg().stream());
        QCOMPARE(decoded.size, part.size());
        QCOMPARE(decoded.faultCode, 0);
    }

    void exportWritesTheStreamToTheChosenFile()
    {
        p->prompts.answers = {path("panel.jpg")};
        p->commands.exportPicture();
        QCOMPARE(p->prompts.dialogs.size(), 1);
        QCOMPARE(p->prompts.dialogs[0].mode, FileDialogRequest::Mode::Save);
        QCOMPARE(readTestFile(path("panel.jpg")), p->commands.exportJpeg().stream());
        QCOMPARE(p->saveDialog.FileName, path("panel.jpg"));
    }

    void aCancelledExportStillMakesThePicture()
    {
        // No file name is scripted, so the save is cancelled; the capture and its stream must be
        // there all the same.
        p->commands.exportPicture();
        QCOMPARE(p->commands.captureBitmap().size(), p->part.size());
        QVERIFY(!p->commands.exportJpeg().stream().isEmpty());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // The PNG holds, losslessly, the pixels that the JPEG stream was encoded
    // from and that the clipboard's image shows.
    void pngHoldsThePixelsTheJpegWasEncodedFrom()
    {
        p->prompts.answers = {path("panel.png")};
        p->commands.exportPng();
        QCOMPARE(p->prompts.dialogs.size(), 1);
        QCOMPARE(p->prompts.dialogs[0].mode, FileDialogRequest::Mode::Save);
        QCOMPARE(p->prompts.dialogs[0].filter, QStringLiteral("PNG Image File (*.png)|*.png"));
        QVERIFY(p->prompts.errors.isEmpty());
        const QByteArray png = readTestFile(path("panel.png"));
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage saved = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        COMPARE_IMAGES(saved, p->commands.exportJpeg().bitmap());
        const JpegDecoding decoded = decodeJpeg(p->commands.exportJpeg().stream());
        // An empty result would mean equal images. The decoded JPEG must differ from the PNG,
        // which shows that the PNG was not made from the lossy stream and that the label's edges
        // do expose the loss.
        QVERIFY(imageDifference(decoded.image.convertToFormat(QImage::Format_RGB32), saved) != QString());

        p->commands.copyPicture();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        COMPARE_IMAGES(saved, qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32));
    }

    // ".png" is added to a name typed without an extension; a file that the
    // added extension names, which the dialog never showed, is replaced only
    // when the user says so.
    void pngDialogAddsItsExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing"); // a file there before, holding "old"
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("written"); // the PNG's name; empty for none
        QTest::addColumn<bool>("asked");
        QTest::newRow("no extension") << "hero" << QString() << QList<bool>{} << "hero.png" << false;
        QTest::newRow("typed whole") << "hero.png"
                                     << "hero.png" << QList<bool>{} << "hero.png" << false;
        // The name keeps the extension typed, while the content is PNG all the same.
        QTest::newRow("another extension") << "hero.bmp" << QString() << QList<bool>{} << "hero.bmp" << false;
        // The dot belongs to the folder, so the file name still counts as having no extension.
        QTest::newRow("in a folder with a dot")
            << "v1.2/hero" << QString() << QList<bool>{} << "v1.2/hero.png" << false;
        QTest::newRow("added one there, yes") << "hero"
                                              << "hero.png" << QList<bool>{true} << "hero.png" << true;
        QTest::newRow("added one there, no") << "hero"
                                             << "hero.png" << QList<bool>{false} << QString() << true;
        // The typed name exists but is not the one written, so no question is asked and the old
        // file stays untouched.
        QTest::newRow("only the typed name there") << "hero"
                                                   << "hero" << QList<bool>{} << "hero.png" << false;
    }

    void pngDialogAddsItsExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, written);
        QFETCH(bool, asked);
        // Needed by the row that types a folder name: the export is not expected to create
        // folders.
        QVERIFY(QDir(dir->path()).mkdir("v1.2"));
        if (!existing.isEmpty())
            QVERIFY(writeTestFile(path(existing), "old"));
        p->prompts.answers = {path(typed)};
        p->prompts.yesNoAnswers = answers;
        p->commands.exportPng();
        QCOMPARE(p->prompts.errors, QStringList());
        QCOMPARE(p->prompts.questions,
                 asked ? QStringList{QStringLiteral("Файл «hero.png» уже существует. Заменить его?")}
                       : QStringList());
        // An empty name stands for a declined replacement, after which the file there before must
        // still hold its old bytes.
        if (!written.isEmpty()) {
            QVERIFY(readTestFile(path(written)).startsWith("\x89PNG"));
            QCOMPARE(p->savePngDialog.FileName, path(written));
        } else {
            QCOMPARE(readTestFile(path(existing)), QByteArray("old"));
        }
        if (!existing.isEmpty() && existing != written)
            QCOMPARE(readTestFile(path(existing)), QByteArray("old"));
        // The JPEG's dialog is another, which keeps its own name.
        QCOMPARE(p->saveDialog.FileName, QString());
    }

    void aCancelledPngExportWritesNothing()
    {
        p->commands.exportPng();
        QCOMPARE(p->prompts.dialogs.size(), 1);
        // A PNG export prepares the JPEG stream too, even when no file is written.
        QVERIFY(!p->commands.exportJpeg().stream().isEmpty());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    void copyPutsTheImageAndTheStreamOnTheClipboard()
    {
        p->commands.copyPicture();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->data(QStringLiteral("image/jpeg")), p->commands.exportJpeg().stream());
        // The clipboard may hand the image back in another pixel format, so it is converted before
        // the comparison.
        COMPARE_IMAGES(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
                       p->commands.captureBitmap());
    }
};

VANTREL_TEST_MAIN(PictureCommandsTest)
#include "tst_picture_commands.moc"
