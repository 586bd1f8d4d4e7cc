#include "files/jpeg_codec.h"
#include "support/image_comparison.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/file_dialog.h"
#include "ui/look.h"
#include "ui/picture_commands.h"
#include "ui/window_description.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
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
        QWidget clientArea;
        QRect part{10, 20, 64, 32};
        FileDialog saveDialog{fileDialogSpec("SavePictureDialog1")};
        ScriptedPrompts prompts;
        PictureCommands commands{clientArea, [this] { return part; }, saveDialog, prompts};

        Panel()
        {
            clientArea.resize(200, 100);
            clientArea.setAutoFillBackground(true);
            QPalette palette = clientArea.palette();
            palette.setColor(QPalette::Window, QColor(kPanelColour));
            clientArea.setPalette(palette);
        }
    };

    std::unique_ptr<Panel> p;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

private Q_SLOTS:
    void init()
    {
        p = std::make_unique<Panel>();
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
        QCOMPARE(bitmap.pixel(0, part.height() / 2), firstColumn);
        QCOMPARE(bitmap.pixel(part.width() - 1, part.height() / 2), kPanelColour);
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
        p->commands.exportPicture();
        QCOMPARE(p->commands.captureBitmap().size(), p->part.size());
        QVERIFY(!p->commands.exportJpeg().stream().isEmpty());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    void copyPutsTheImageAndTheStreamOnTheClipboard()
    {
        p->commands.copyPicture();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->data(QStringLiteral("image/jpeg")), p->commands.exportJpeg().stream());
        COMPARE_IMAGES(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
                       p->commands.captureBitmap());
    }
};

VANTREL_TEST_MAIN(PictureCommandsTest)
#include "tst_picture_commands.moc"
