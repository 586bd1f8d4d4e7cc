#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "files/project_file.h"
#include "support/form_fixture.h"
#include "support/hostile_files.h"
#include "support/image_comparison.h"
#include "support/jpeg_segments.h"
#include "support/libjpeg_stream.h"
#include "support/png_files.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/dialogs/preview_pane.h"
#include "ui/dialogs/qt_prompts.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <jerror.h>
#include <sys/stat.h>

using namespace vantrel;

namespace {

// What a table row puts at the chosen name.
enum class Make { Bytes, Fifo, LinkToDevZero };

constexpr char kBitmapInvalid[] = "Bitmap image is not valid.";

// Pixel data for the given number of rows of a 24-bit bitmap, with equal bytes for the three
// channels. At width 32 a row is 32 * 3 = 96 bytes, so grey24(32, 1) is 96 bytes where a 32-row
// picture needs 3072.
QByteArray grey24(int width, int rows)
{
    return QByteArray(BitmapFile{.width = width, .bitCount = 24}.rowSize() * rows, '\x50');
}

// Every pixel of an 8-bit 32 x 32 bitmap in RLE8 runs of one colour, a row
// at a time, each row ended by an end-of-line code.
QByteArray rle8Rows(int rows)
{
    // A row is four bytes: the count 32, the colour, then 00 00. Colours start at 1, so that a
    // decoded row differs from colour 0. The end-of-picture code 00 01 is left to the caller,
    // because some tests need a stream without it.
    QByteArray runs;
    for (int row = 0; row < rows; ++row)
        runs.append(char(32)).append(char(row + 1)).append(QByteArray::fromHex("0000"));
    return runs;
}

// The clipboard type of a picture named so.
QString pictureType(const QString &name)
{
    switch (pictureKindOf(name, PictureNames::DropOrPaste)) {
    case PictureKind::Jpeg:
        return QStringLiteral("image/jpeg");
    case PictureKind::Bitmap:
        return QStringLiteral("image/bmp");
    case PictureKind::Icon:
        return QStringLiteral("image/vnd.microsoft.icon");
    case PictureKind::Png:
        return QStringLiteral("image/png");
    }
    return QString();
}

} // namespace

class HostileInputTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Makes the file a row asks for and returns its full path; bytes matter for Make::Bytes alone.
    // Whatever holds the name is removed first, since names such as pipe.jpg recur between tests:
    // mkfifo and link fail on an existing name, and writing would go into a leftover FIFO or
    // through a leftover link. Failures use qFatal because QVERIFY cannot leave a function that
    // returns a value.
    QString put(const QString &name, Make make, const QByteArray &bytes = {})
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        switch (make) {
        case Make::Bytes:
            if (!writeTestFile(path, bytes))
                qFatal("cannot write %s", qPrintable(path));
            break;
        case Make::Fifo:
            // Nothing ever writes to this FIFO, so a reader that simply opened it would block and
            // hang the test.
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                qFatal("cannot make a FIFO");
            break;
        case Make::LinkToDevZero:
            // The device gives zeros without end, so a reader that went on to the end of the file
            // would not finish.
            if (!QFile::link(QStringLiteral("/dev/zero"), path))
                qFatal("cannot link to /dev/zero");
            break;
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each file ends in the error box with nothing of it shown: the portrait
    // keeps the picture it had.
    void portraitRefusesHostileFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("make");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error"); // %1 stands for the full name

        const auto bytes = [](const char *name, const QByteArray &content, const char *error) {
            QTest::newRow(name) << QString::fromLatin1(name) << int(Make::Bytes) << content
                                << QString::fromLatin1(error);
        };
        bytes("8192x8192 progressive grey, 10000 empty scans.jpg", progressiveJpegWithEmptyScans(8192, 10000),
              "JPEG image takes too long to decode.");
        bytes("64x64 progressive grey, 1000 empty scans.jpg", progressiveJpegWithEmptyScans(64, 1000),
              "JPEG image has too many scans.");
        bytes("1784x1784 arithmetic, refinement repeated to 993 scans.jpg",
              arithmeticJpegWithRepeatedRefinement(1784, 993), "JPEG image takes too long to decode.");
        bytes("8192x8192 frame, arithmetic refinement repeated to 47 scans.jpg",
              withFrameSize(arithmeticJpegWithRepeatedRefinement(64, 47), 8192, 8192),
              "JPEG image takes too long to decode.");
        bytes("8192x8192 arithmetic, first DC scan repeated 39 times.jpg",
              arithmeticJpegWithRepeatedFirstScans(8192, 39, 0), "JPEG image takes too long to decode.");
        // Refused as the third first AC pass starts; were the weight of an
        // arithmetic first pass's coefficients a sixth of what it is, all
        // three would be decoded.
        bytes("8192x8192 arithmetic, 4 first DC scans, 3 first AC passes.jpg",
              arithmeticJpegWithRepeatedFirstScans(8192, 4, 3), "JPEG image takes too long to decode.");
        bytes(
            "65500x65500 arithmetic baseline.jpg",
            withFrameSize(libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 3, '\x40'), {.arithmetic = true}),
                          65500, 65500),
            "JPEG image takes too long to decode.");
        bytes("8192x8192 progressive CMYK.jpg",
              withFrameSize(libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 4, '\x40'),
                                          {.space = JCS_CMYK, .components = 4, .progressive = true}),
                            8192, 8192),
              "JPEG image needs too much memory to decode.");
        bytes("8192x8192 progressive, full colour.jpg",
              withFrameSize(libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 3, '\x40'),
                                          {.hSampling = 1, .vSampling = 1, .progressive = true}),
                            8192, 8192),
              "JPEG image needs too much memory to decode.");
        bytes("two components, no colour conversion.jpg",
              libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 2, '\x40'),
                            {.space = JCS_UNKNOWN, .components = 2}),
              qPrintable(QStringLiteral("JPEG error #%1.").arg(JERR_CONVERSION_NOTIMPL)));

        // 32 x 32 bitmaps promising more pixel data than they hold.
        bytes("24-bit, one row of 32.bmp", BitmapFile{.pixels = grey24(32, 1)}.bytes(), kBitmapInvalid);
        bytes("1-bit, one row of 32.bmp",
              BitmapFile{.bitCount = 1, .paletteSize = 2, .pixels = QByteArray(4, '\x5A')}.bytes(),
              kBitmapInvalid);
        bytes("8-bit, one row of 32.bmp",
              BitmapFile{.bitCount = 8, .paletteSize = 256, .pixels = QByteArray(32, '\x07')}.bytes(),
              kBitmapInvalid);
        bytes("32-bit, one row of 32.bmp",
              BitmapFile{.bitCount = 32, .pixels = QByteArray(128, '\x33')}.bytes(), kBitmapInvalid);
        bytes("32-bit, one byte short.bmp",
              BitmapFile{.bitCount = 32, .pixels = QByteArray(32 * 128 - 1, '\x33')}.bytes(), kBitmapInvalid);
        bytes("RLE8 ending after 3 of 32 rows, no end code.bmp",
              BitmapFile{.bitCount = 8, .compression = 1, .paletteSize = 256, .pixels = rle8Rows(3)}.bytes(),
              kBitmapInvalid);
        bytes("pixel offset past the end.bmp",
              BitmapFile{.pixelOffset = 100000, .pixels = grey24(32, 32)}.bytes(), kBitmapInvalid);
        bytes("height larger than the data.bmp", BitmapFile{.height = 3200, .pixels = grey24(32, 32)}.bytes(),
              kBitmapInvalid);
        bytes("top-down, height larger than the data.bmp",
              BitmapFile{.height = -64, .pixels = grey24(32, 32)}.bytes(), kBitmapInvalid);
        // Bitmaps whose pixels fit Qt's allocation limit in their own depth
        // but not in the 32 bits they are shown and reduced in.
        bytes("RLE4 16000x8000, end code alone.bmp", rleBitmapPast32Bits(4), kBitmapInvalid);
        bytes("RLE8 16777224x6, end code alone.bmp", rleBitmapPast32Bits(8), kBitmapInvalid);
        bytes("PNG picture of 32000x32000 at one bit.ico", iconFileOf(blankPng(32000, 32000, 1, 0)),
              "Icon image is not valid.");
        {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(qRgba(10, 200, 30, 255));
            QByteArray ico;
            QBuffer buffer(&ico);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(icon.save(&buffer, "ICO"));
            bytes("icon cut in half.ico", ico.left(ico.size() / 2), "Icon image is not valid.");
            bytes("icon without its mask.ico", ico.left(ico.size() - 64), "Icon image is not valid.");
        }

        for (const char *name : {"pipe.jpg", "pipe.bmp", "pipe.ico"})
            QTest::newRow(name) << QString::fromLatin1(name) << int(Make::Fifo) << QByteArray()
                                << "Cannot open file %1.";
        for (const char *name : {"zero.jpg", "zero.bmp"})
            QTest::newRow(name) << QString::fromLatin1(name) << int(Make::LinkToDevZero) << QByteArray()
                                << "Cannot open file %1.";
    }

    void portraitRefusesHostileFile()
    {
        QFETCH(QString, name);
        QFETCH(int, make);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);

        FormFixture f;
        const QString path = put(name, Make(make), bytes);
        const QImage before = f.image("Image108")->picture().image();
        f.prompts.answers = {path};
        QTest::mouseClick(f.el("Image108"), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(f.settlePortrait());
        QCOMPARE(f.prompts.errors,
                 QStringList{error.contains(QLatin1String("%1")) ? error.arg(path) : error});
        COMPARE_IMAGES(f.image("Image108")->picture().image(), before);
        QCOMPARE(f.image("Image108")->picture().image().constBits(), before.constBits());
    }

    // Pasted as bytes under the type its name gives, each file is refused as
    // the file is, with nothing of it shown.
    void portraitRefusesHostilePaste_data() { portraitRefusesHostileFile_data(); }

    void portraitRefusesHostilePaste()
    {
        QFETCH(QString, name);
        QFETCH(int, make);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        if (Make(make) != Make::Bytes)
            QSKIP("only a file of bytes can be offered on the clipboard");

        FormFixture f;
        const QImage before = f.image("Image108")->picture().image();
        QMimeData data;
        data.setData(pictureType(name), bytes);
        f.form.portraitCommands().pastePortrait(&data);
        QVERIFY(f.settlePortrait());
        QCOMPARE(f.prompts.errors, QStringList{error});
        QCOMPARE(f.image("Image108")->picture().image().constBits(), before.constBits());
    }

    // A pasted picture is read on the worker thread: while the decoder works
    // through the bomb (most of a second) until its bound refuses it, a timer
    // of the window's event loop keeps firing. Decoded on the window's
    // thread, the whole work would be one gap between two ticks.
    void pastedBombLeavesTheEventLoopTurning()
    {
        FormFixture f;
        QMimeData data;
        data.setData(QStringLiteral("image/jpeg"), arithmeticJpegWithRepeatedRefinement(1784, 993));

        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestGap = 0;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            ++ticks;
        });
        clock.start();
        timer.start();
        f.form.portraitCommands().pastePortrait(&data);
        QVERIFY(f.settlePortrait());
        const qint64 total = clock.elapsed();
        timer.stop();
        longestGap = std::max(longestGap, total - lastTick);

        QCOMPARE(f.prompts.errors, QStringList{QStringLiteral("JPEG image takes too long to decode.")});
        QVERIFY2(ticks >= 3 && longestGap * 2 < total,
                 qPrintable(QStringLiteral("%1 ticks in %2 ms, the longest gap %3 ms")
                                .arg(ticks)
                                .arg(total)
                                .arg(longestGap)));
    }

    // Tiny files whose frame claims a huge picture: the preview, which makes
    // a sample of every block, refuses those whose blocks would take too
    // long before decoding any, and makes the others.
    void previewOfHugeFrame_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error"); // empty: previewed

        const auto huge = [](const LibjpegSettings &settings, int side) {
            const QByteArray samples(16 * 16 * settings.components, '\x40');
            return withFrameSize(libjpegStream(QSize(16, 16), samples, settings), side, side);
        };
        const QString tooLong = QStringLiteral("JPEG image takes too long to decode");
        QTest::newRow("65500x65500 CMYK") << huge({.space = JCS_CMYK, .components = 4}, 65500) << tooLong;
        QTest::newRow("65500x65500 full colour") << huge({.hSampling = 1, .vSampling = 1}, 65500) << tooLong;
        QTest::newRow("16384x16384 CMYK") << huge({.space = JCS_CMYK, .components = 4}, 16384) << QString();
        QTest::newRow("16384x16384 full colour")
            << huge({.hSampling = 1, .vSampling = 1}, 16384) << QString();
    }

    void previewOfHugeFrame()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QString thrown;
        QImage preview;
        try {
            preview = readPicturePreview(PictureKind::Jpeg, buffer, QSize(158, 158));
        } catch (const Error &e) {
            thrown = e.message();
        }
        QCOMPARE(thrown, error);
        if (error.isEmpty())
            QCOMPARE(preview.size(), QSize(158, 158));
    }

    // Scans well below the limit: a progressive file as some encoders write
    // them still loads.
    void progressiveJpegWithManyScansStillLoads()
    {
        const LoadedPicture loaded = readPicture(PictureKind::Jpeg, progressiveJpegWithEmptyScans(64, 200));
        QVERIFY(!loaded.dataFault);
        QCOMPARE(loaded.picture.size(), QSize(64, 64));
        QCOMPARE(loaded.picture.image().pixel(10, 10), loaded.picture.image().pixel(60, 60));
    }

    // Within the bounds of work and memory: the largest progressive picture
    // allowed, in libjpeg's standard scans and 4:2:0 (192 MiB of
    // coefficients), and a stream of a few hundred scans over a small one.
    void progressiveJpegWithinTheBoundsLoads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");

        QTest::newRow("8192x8192 progressive 4:2:0")
            << withFrameSize(
                   libjpegStream(QSize(64, 64), QByteArray(64 * 64 * 3, '\x60'), {.progressive = true}), 8192,
                   8192)
            << QSize(8192, 8192);
        QTest::newRow("256x256 arithmetic, refinement repeated to 300 scans")
            << arithmeticJpegWithRepeatedRefinement(256, 300) << QSize(256, 256);
    }

    void progressiveJpegWithinTheBoundsLoads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        // A 64 x 64 square in the middle, from (4064, 4064) in the large picture and (96, 96) in
        // the small one. Asking for this part keeps the test from needing the whole picture in
        // RGB.
        const QRect centre(size.width() / 2 - 32, size.height() / 2 - 32, 64, 64);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        const LoadedPicture loaded = readPicture(PictureKind::Jpeg, buffer, [&](QSize) { return centre; });
        // size() is that of the whole picture, though just the centre was decoded. dataFault is
        // not checked, because the large frame promises far more than its 64 x 64 data gives.
        QCOMPARE(loaded.picture.size(), size);
        QCOMPARE(loaded.picture.decodedRect(), centre);
    }

    // An RLE stream may end the picture early: the rows it never reached are
    // colour 0 of the palette, not what the memory held, and so the same on
    // every load.
    void bitmapRowsNeverDecodedAreTheSameOnEveryLoad()
    {
        QByteArray runs = rle8Rows(3);
        runs.append(QByteArray::fromHex("0001")); // end of the picture
        const QByteArray file =
            BitmapFile{.bitCount = 8, .compression = 1, .paletteSize = 256, .pixels = runs}.bytes();

        QList<QImage> loads;
        for (int load = 0; load < 2; ++load)
            loads.append(
                readPicture(PictureKind::Bitmap, file).picture.image().convertToFormat(QImage::Format_RGB32));
        COMPARE_IMAGES(loads[0], loads[1]);
        const QImage &image = loads[0];
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixel(5, 31), qRgb(1, 1, 1)); // bottom row: colour 1 of the grey ramp
        QCOMPARE(image.pixel(5, 29), qRgb(3, 3, 3));
        for (int y = 0; y < 29; ++y)
            QCOMPARE(image.pixel(y, y), qRgb(0, 0, 0));
    }

    // The checks above leave sound bitmaps alone, in every layout: the
    // pixels are Qt's own reading of the file.
    void soundBitmapsReadAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("file");

        // Bytes that differ from row to row, so that a shifted or swapped row shows: with 96-byte
        // rows the first starts at 0 and the second at 96 * 37 % 251 = 38. The height may be
        // negative, hence std::abs.
        const auto pattern = [](const BitmapFile &layout) {
            QByteArray pixels(layout.rowSize() * std::abs(layout.height), Qt::Uninitialized);
            for (qsizetype i = 0; i < pixels.size(); ++i)
                pixels[i] = char(i * 37 % 251);
            return pixels;
        };
        const auto row = [&](const char *name, BitmapFile layout) {
            layout.pixels = pattern(layout);
            QTest::newRow(name) << layout.bytes();
        };
        // Most widths here leave a row short of a multiple of four bytes, so padding is tested
        // too: 31 pixels of 24 bits take 93 bytes, stored as 96.
        row("24-bit, bottom-up", {.width = 31});
        row("24-bit, top-down", {.width = 31, .height = -20});
        row("32-bit", {.bitCount = 32});
        row("8-bit palette", {.width = 30, .bitCount = 8, .paletteSize = 256});
        row("4-bit palette", {.width = 29, .bitCount = 4, .paletteSize = 16});
        row("1-bit palette, top-down", {.width = 33, .height = -7, .bitCount = 1, .paletteSize = 2});
        QByteArray runs = rle8Rows(32);
        runs.append(QByteArray::fromHex("0001"));
        QTest::newRow("RLE8, every row")
            << BitmapFile{.bitCount = 8, .compression = 1, .paletteSize = 256, .pixels = runs}.bytes();
    }

    void soundBitmapsReadAsQtReadsThem()
    {
        QFETCH(QByteArray, file);
        const QImage expected = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!expected.isNull());
        const LoadedPicture loaded = readPicture(PictureKind::Bitmap, file);
        QVERIFY(!loaded.dataFault);
        COMPARE_IMAGES(loaded.picture.image().convertToFormat(QImage::Format_RGB32), expected);
    }

    void projectLoadRefusesHostileFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("make");
        QTest::addColumn<qsizetype>("size"); // of a file of 'x', for Make::Bytes
        QTest::addColumn<QString>("error");

        QTest::newRow("FIFO") << "pipe.Vantrel" << int(Make::Fifo) << qsizetype(0) << "Cannot open file %1.";
        QTest::newRow("link to /dev/zero")
            << "zero.Vantrel" << int(Make::LinkToDevZero) << qsizetype(0) << "Cannot open file %1.";
        QTest::newRow("one line over the capacity")
            << "huge.Vantrel" << int(Make::Bytes) << kMaxProjectText + 1 << "Text exceeds memo capacity.";
    }

    void projectLoadRefusesHostileFile()
    {
        QFETCH(QString, name);
        QFETCH(int, make);
        QFETCH(qsizetype, size);
        QFETCH(QString, error);

        FormFixture f;
        const QString path = put(name, Make(make), QByteArray(size, 'x'));
        f.edit(1)->setText(QStringLiteral("typed"));
        f.prompts.answers = {path};
        f.form.findChild<QAction *>(QStringLiteral("N4"))->trigger();
        QCOMPARE(f.prompts.errors,
                 QStringList{error.contains(QLatin1String("%1")) ? error.arg(path) : error});
        QCOMPARE(f.edit(1)->text(), QStringLiteral("typed"));
        QCOMPARE(f.edit(2)->text(), QStringLiteral("3"));
    }

    // A text of exactly the capacity still loads, with its lines.
    void projectOfExactlyTheCapacityLoads()
    {
        // The opening line is 7 bytes with its line break, which counts towards the capacity.
        QByteArray text = "first\r\n" + QByteArray(kMaxProjectText - 7, 'y');
        QCOMPARE(text.size(), kMaxProjectText);
        const QString path = put(QStringLiteral("full.Vantrel"), Make::Bytes, text);
        QCOMPARE(readProjectFile(path).size(), kMaxProjectText);
    }

    void previewShowsNothingForFilesThatAreNotRegular()
    {
        const QString fifo = put(QStringLiteral("pipe.jpg"), Make::Fifo);
        const QString zero = put(QStringLiteral("zero.jpg"), Make::LinkToDevZero);
        const QString good = m_dir.filePath(QStringLiteral("good.jpg"));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(writeTestFile(good, encodeJpeg(red, {})));

        QList<bool> shown;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *pane =
                dialog ? dialog->findChild<PreviewPane *>(QStringLiteral("picturePreview")) : nullptr;
            if (pane) {
                // The pane reads on a worker thread: each choice is waited for.
                for (const QString &file : {good, fifo, good, zero}) {
                    QSignalSpy done(pane, &PreviewPane::shown);
                    Q_EMIT dialog->currentChanged(file);
                    shown.append(done.wait(10000) && !pane->pixmap().isNull());
                }
            }
            if (dialog)
                dialog->reject();
        });
        QtPrompts().askFileName({FileDialogRequest::Mode::Open, QStringLiteral("JPEG|*.jpg"), {}, true});
        QCOMPARE(shown, (QList<bool>{true, false, true, false}));
    }
};

VANTREL_TEST_MAIN(HostileInputTest)
#include "tst_hostile_input.moc"
