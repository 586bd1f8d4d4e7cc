#include "app/application.h"
#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "support/hostile_files.h"
#include "support/libjpeg_stream.h"
#include "support/test_files.h"
#include "ui/dialogs/preview_pane.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/widgets/look.h"
#include "ui/window/form1.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace vantrel;

namespace {

// Seconds of decoding at any scale, in a file of some kilobytes.
QByteArray slowFile()
{
    static const QByteArray bytes = slowRefinementJpeg(2048, 700);
    return bytes;
}

QByteArray smallFile(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return encodeJpeg(picture, {});
}

QByteArray savedAs(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        qFatal("cannot write the fixture");
    return bytes;
}

QImage filled(QSize size, QImage::Format format)
{
    QImage picture(size, format);
    picture.fill(QColor(200, 120, 40));
    return picture;
}

// An RLE8 bitmap of that size whose runs fill it.
QByteArray rleBitmap(int width, int height)
{
    return BitmapFile{.width = width,
                      .height = height,
                      .bitCount = 8,
                      .compression = 1,
                      .paletteSize = 256,
                      .pixels = rle8Runs(width, height, true)}
        .bytes();
}

// Some 260 KB that Qt's reader expands to 32 million pixels.
QByteArray hostileBitmap()
{
    static const QByteArray bytes = rleBitmap(8000, 4000);
    return bytes;
}

// Serves a picture's bytes and sets the stop flag once it has served that
// many of them, as if a newer file had been chosen; counts what it serves
// after that.
class StoppingDevice : public QBuffer
{
public:
    StoppingDevice(const QByteArray &bytes, qint64 stopAfter, std::atomic<bool> &stop)
        : m_stopAfter(stopAfter), m_stop(stop)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    qint64 servedAfterStop() const { return m_servedAfterStop; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const bool stopped = m_stop;
        const qint64 count = QBuffer::readData(data, maxSize);
        if (stopped)
            m_servedAfterStop += qMax<qint64>(count, 0);
        else if (pos() + count >= m_stopAfter)
            m_stop = true;
        return count;
    }

private:
    const qint64 m_stopAfter;
    std::atomic<bool> &m_stop;
    qint64 m_servedAfterStop = 0;
};

// The program as started by the user, with the real dialogs: the portrait
// is clicked, the file is chosen in the picture dialog so that its preview is
// being read, the dialog is cancelled and "Выход" chosen. Prints "quitting"
// as it chooses it.
int previewThenQuit(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString file = app.arguments().at(2);
    QtPrompts prompts;
    return runProgram(app, prompts, [&file](Prompts &p) {
        auto form = std::make_unique<TForm1>(p);
        QTimer::singleShot(0, form.get(), [file, window = form.get()] {
            // Runs in the dialog's own event loop.
            QTimer::singleShot(0, window, [file] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    qFatal("the picture dialog did not open");
                Q_EMIT dialog->currentChanged(file);
                QTimer::singleShot(300, dialog, &QDialog::reject);
            });
            window->Image108Click(window->element<QWidget>(QStringLiteral("Image108")));
            std::printf("quitting\n");
            std::fflush(stdout);
            window->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        });
        return form;
    });
}

} // namespace

// A picture's preview that is no longer wanted stops at once: neither the
// next file's preview nor the program's end waits for it.
class PreviewStopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("slow.jpg")), slowFile()));
        QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("red.jpg")), smallFile(QSize(40, 20), Qt::red)));
        QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("runs.bmp")), hostileBitmap()));
        QVERIFY(
            writeTestFile(m_dir.filePath(QStringLiteral("png.ico")),
                          iconFileOf(savedAs(filled(QSize(8000, 4000), QImage::Format_Grayscale8), "PNG"))));
    }

    void decodeStopsOnTheFlag_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("setAfterMs"); // -1: never; 0: before the decode starts

        const QByteArray small = smallFile(QSize(64, 48), Qt::blue);
        QTest::newRow("flag clear, small file") << small << false << -1;
        QTest::newRow("flag set before, small file") << small << false << 0;
        QTest::newRow("flag set before, slow file, reduced") << slowFile() << true << 0;
        QTest::newRow("flag set during, slow file, reduced") << slowFile() << true << 100;
        QTest::newRow("flag set during, slow file, whole") << slowFile() << false << 100;
    }

    void decodeStopsOnTheFlag()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, reduced);
        QFETCH(int, setAfterMs);

        std::atomic<bool> stop = setAfterMs == 0;
        JpegRequest request;
        request.stop = &stop;
        if (reduced)
            request.fitInto = QSize(158, 158);
        std::thread setter([&] {
            if (setAfterMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(setAfterMs));
                stop = true;
            }
        });
        QString error;
        JpegDecoding decoded;
        try {
            decoded = decodeJpeg(stream, request);
        } catch (const Error &e) {
            error = e.message();
        }
        setter.join();
        if (setAfterMs < 0) {
            QCOMPARE(error, QString());
            QCOMPARE(decoded.image.size(), QSize(64, 48));
            QCOMPARE(decoded.faultCode, 0);
        } else {
            QCOMPARE(error, QStringLiteral("JPEG decoding stopped"));
        }
    }

    // A bitmap or icon preview stops on the flag, set before the decode or
    // while the reader is in the middle of the file: it reads nothing more
    // and gives no picture.
    void bitmapOrIconPreviewStops_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("stopAfter"); // bytes served before the flag is set; -1: never
        QTest::addColumn<QSize>("previewSize");

        const QByteArray bitmap = savedAs(filled(QSize(640, 480), QImage::Format_RGB32), "BMP");
        const QByteArray runs = rleBitmap(1000, 500);
        const QByteArray icon = savedAs(filled(QSize(256, 256), QImage::Format_ARGB32), "ICO");
        const int asBitmap = int(PictureKind::Bitmap);
        const int asIcon = int(PictureKind::Icon);
        QTest::newRow("bitmap, flag clear") << bitmap << asBitmap << qint64(-1) << QSize(158, 118);
        QTest::newRow("bitmap, flag set before") << bitmap << asBitmap << qint64(0) << QSize();
        QTest::newRow("bitmap, flag set in its header") << bitmap << asBitmap << qint64(20) << QSize();
        QTest::newRow("bitmap, flag set in its rows") << bitmap << asBitmap << bitmap.size() / 2 << QSize();
        QTest::newRow("RLE bitmap, flag clear") << runs << asBitmap << qint64(-1) << QSize(158, 79);
        QTest::newRow("RLE bitmap, flag set in its runs") << runs << asBitmap << runs.size() / 2 << QSize();
        QTest::newRow("icon, flag clear") << icon << asIcon << qint64(-1) << QSize(158, 158);
        QTest::newRow("icon, flag set before") << icon << asIcon << qint64(0) << QSize();
        QTest::newRow("icon, flag set in its rows") << icon << asIcon << icon.size() / 2 << QSize();
    }

    void bitmapOrIconPreviewStops()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, kind);
        QFETCH(qint64, stopAfter);
        QFETCH(QSize, previewSize);

        std::atomic<bool> stop = stopAfter == 0;
        StoppingDevice device(stream, stopAfter < 0 ? stream.size() + 1 : stopAfter, stop);
        QString error;
        QImage preview;
        try {
            preview = readPicturePreview(PictureKind(kind), device, QSize(158, 158), &stop);
        } catch (const Error &e) {
            error = e.message();
        }
        if (stopAfter < 0) {
            QCOMPARE(error, QString());
            QCOMPARE(preview.size(), previewSize);
            return;
        }
        QCOMPARE(error, PictureKind(kind) == PictureKind::Bitmap ? QStringLiteral("Bitmap decoding stopped")
                                                                 : QStringLiteral("Icon decoding stopped"));
        QVERIFY(preview.isNull());
        QCOMPARE(device.servedAfterStop(), qint64(0));
    }

    // A portrait's load of a PNG, bitmap or icon stops on the flag as a
    // JPEG's does, set before the decode or in the middle of the file: it
    // reads nothing more and gives no picture.
    void pictureLoadStops_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("stopAfter"); // bytes served before the flag is set; -1: never
        QTest::addColumn<QString>("error");

        QImage noise(640, 480, QImage::Format_ARGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 200 + x % 50));
        const QByteArray png = savedAs(noise, "PNG");
        const QByteArray bitmap = savedAs(noise.convertToFormat(QImage::Format_RGB32), "BMP");
        const QByteArray runs = rleBitmap(1000, 500);
        const QByteArray icon = savedAs(noise.copy(0, 0, 256, 256), "ICO");
        const QByteArray pngIcon = iconFileOf(png);
        const auto row = [](const char *name, const QByteArray &stream, PictureKind kind, qint64 stopAfter,
                            const char *error) {
            QTest::newRow(name) << stream << int(kind) << stopAfter << QString::fromLatin1(error);
        };
        const char *const pngStopped = "PNG decoding stopped", *bitmapStopped = "Bitmap decoding stopped",
                          *iconStopped = "Icon decoding stopped";
        row("PNG, flag clear", png, PictureKind::Png, -1, "");
        row("PNG, flag set before", png, PictureKind::Png, 0, pngStopped);
        row("PNG, flag set in its rows", png, PictureKind::Png, png.size() / 2, pngStopped);
        row("bitmap, flag clear", bitmap, PictureKind::Bitmap, -1, "");
        row("bitmap, flag set before", bitmap, PictureKind::Bitmap, 0, bitmapStopped);
        row("bitmap, flag set in its rows", bitmap, PictureKind::Bitmap, bitmap.size() / 2, bitmapStopped);
        row("RLE bitmap, flag set in its runs", runs, PictureKind::Bitmap, runs.size() / 2, bitmapStopped);
        row("icon, flag clear", icon, PictureKind::Icon, -1, "");
        row("icon, flag set in its rows", icon, PictureKind::Icon, icon.size() / 2, iconStopped);
        row("icon of a PNG picture, flag clear", pngIcon, PictureKind::Icon, -1, "");
        row("icon of a PNG picture, flag set in its rows", pngIcon, PictureKind::Icon, pngIcon.size() / 2,
            iconStopped);
    }

    void pictureLoadStops()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, kind);
        QFETCH(qint64, stopAfter);
        QFETCH(QString, error);

        std::atomic<bool> stop = stopAfter == 0;
        StoppingDevice device(stream, stopAfter < 0 ? stream.size() + 1 : stopAfter, stop);
        QString thrown;
        LoadedPicture loaded;
        try {
            loaded = readPicture(PictureKind(kind), device, {}, &stop);
        } catch (const Error &e) {
            thrown = e.message();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(loaded.picture.isNull(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(device.servedAfterStop(), qint64(0));
    }

    // A preview decodes no more pixels than the room or the file's own size
    // accounts for: what a header or RLE runs would multiply is refused
    // before decoding, what the file stores is still shown. The portrait
    // reads any of them as before.
    void bitmapOrIconPreviewIsBounded_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("previewError");
        QTest::addColumn<QSize>("portraitSize");

        const int asBitmap = int(PictureKind::Bitmap);
        const int asIcon = int(PictureKind::Icon);
        const QString tooLarge = QStringLiteral("Bitmap image is too large to preview");
        QTest::newRow("RLE runs of 32 megapixels")
            << hostileBitmap() << asBitmap << tooLarge << QSize(8000, 4000);
        QTest::newRow("RLE end code alone, 32 megapixels")
            << BitmapFile{.width = 8000,
                          .height = 4000,
                          .bitCount = 8,
                          .compression = 1,
                          .paletteSize = 256,
                          .pixels = rle8Runs(8000, 4000, false)}
                   .bytes()
            << asBitmap << tooLarge << QSize(8000, 4000);
        QTest::newRow("RLE end code alone, rows from the top")
            << BitmapFile{.width = 4000,
                          .height = -4000,
                          .bitCount = 8,
                          .compression = 1,
                          .paletteSize = 256,
                          .pixels = rle8Runs(4000, 4000, false)}
                   .bytes()
            << asBitmap << tooLarge << QSize(4000, 4000);
        QTest::newRow("icon of a PNG picture of 32 megapixels")
            << iconFileOf(savedAs(filled(QSize(8000, 4000), QImage::Format_Grayscale8), "PNG")) << asIcon
            << QStringLiteral("Icon image is too large to preview") << QSize(8000, 4000);
        // A bitmap's file of this size could store this many pixels; an
        // icon's PNG picture compresses them.
        QTest::newRow("icon of a PNG picture of 3 megapixels, 1 MB in all")
            << iconFileOf(savedAs(filled(QSize(2000, 1500), QImage::Format_ARGB32), "PNG"))
                   .leftJustified(1 << 20, '\0')
            << asIcon << QStringLiteral("Icon image is too large to preview") << QSize(2000, 1500);
        QTest::newRow("icon of a PNG picture of 1 megapixel")
            << iconFileOf(savedAs(filled(QSize(1000, 1000), QImage::Format_ARGB32), "PNG")) << asIcon
            << QString() << QSize(1000, 1000);
        QTest::newRow("RLE within bounds")
            << rleBitmap(1200, 1000) << asBitmap << QString() << QSize(1200, 1000);
        QTest::newRow("uncompressed, 3 megapixels")
            << savedAs(filled(QSize(2000, 1500), QImage::Format_RGB32), "BMP") << asBitmap << QString()
            << QSize(2000, 1500);
        QTest::newRow("uncompressed, 1 bit a pixel, 8 megapixels")
            << savedAs(filled(QSize(4000, 2000), QImage::Format_Mono), "BMP") << asBitmap << QString()
            << QSize(4000, 2000);
    }

    void bitmapOrIconPreviewIsBounded()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, kind);
        QFETCH(QString, previewError);
        QFETCH(QSize, portraitSize);

        QBuffer device(&stream);
        device.open(QIODevice::ReadOnly);
        QString error;
        QImage preview;
        try {
            preview = readPicturePreview(PictureKind(kind), device, QSize(158, 158));
        } catch (const Error &e) {
            error = e.message();
        }
        QCOMPARE(error, previewError);
        QCOMPARE(preview.isNull(), !previewError.isEmpty());
        QCOMPARE(readPicture(PictureKind(kind), stream).picture.size(), portraitSize);
    }

    // The slow file is chosen first, then others: the last one chosen is
    // shown without the slow one's preview being finished first.
    void paneMovesOnToTheLastFileChosen_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("slow, then small") << QStringList{"slow.jpg", "red.jpg"};
        QTest::newRow("slow, missing, small") << QStringList{"slow.jpg", "missing.jpg", "red.jpg"};
        QTest::newRow("small, slow, small again") << QStringList{"red.jpg", "slow.jpg", "red.jpg"};
    }

    void paneMovesOnToTheLastFileChosen()
    {
        QFETCH(QStringList, chosen);

        QWidget dialog;
        auto *pane = new PreviewPane(&dialog);
        for (const QString &name : chosen.first(chosen.size() - 1)) {
            pane->showPictureOf(m_dir.filePath(name));
            QTest::qWait(50); // the read is under way
        }
        QSignalSpy shown(pane, &PreviewPane::shown);
        pane->showPictureOf(m_dir.filePath(chosen.last()));
        // Far less than the slow file's decode takes.
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(pane->pixmap().size(), QSize(40, 20));
    }

    // A real process: the window closes with the file's preview under way,
    // and the process ends at once instead of after the decode.
    void programEndsWhileAPreviewIsRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("JPEG, slow to decode") << QStringLiteral("slow.jpg");
        QTest::newRow("bitmap of RLE runs") << QStringLiteral("runs.bmp");
        QTest::newRow("icon of a large PNG") << QStringLiteral("png.ico");
    }

    void programEndsWhileAPreviewIsRead()
    {
        QFETCH(QString, file);

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--preview-then-quit"), m_dir.filePath(file)});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        while (!output.contains("quitting\n") && program.waitForReadyRead(60000))
            output += program.readAllStandardOutput();
        QCOMPARE(output, QByteArray("quitting\n"));
        // The slow file's decode alone takes several times this.
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--preview-then-quit") == 0)
        return previewThenQuit(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    look::applyLook();
    PreviewStopTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_stop.moc"
