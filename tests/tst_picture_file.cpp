/*
 * Loads picture files built in memory and checks the pixels shown, the error thrown or the fault
 * reported. The helpers at the top build valid streams and then damage them at known offsets, or
 * write headers that claim more than the file holds; write() puts the bytes into one temporary
 * folder and loadPictureFile() reads them back. Two outcomes of bad input are kept apart: a
 * refusal throws an Error and gives no picture, while a JPEG fault met in the data comes back in
 * dataFault beside whatever was decoded. The last tests open the real file dialog and drive its
 * preview pane from a timer.
 */
#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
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
#include <QDataStream>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <jerror.h>

using namespace vantrel;

namespace {

// Mostly red against mostly blue, so swapped colour channels fail the probes as surely as swapped
// halves do.
const QColor kLeft(200, 30, 30);
const QColor kRight(30, 40, 210);
const QSize kSize(48, 32);
// Probes well inside each half, away from the 8x8 and 16x16 block edges.
const QPoint kLeftProbe(4, 16);
const QPoint kRightProbe(43, 16);

// Left half one colour, right half another; not square, so a swapped width
// and height or a mirrored picture shows.
QImage twoColourImage(QSize size = kSize)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x < size.width() / 2 ? kLeft : kRight).rgba());
    return image;
}

// Streams from the program's own encoder, in three-colour form. Colour spaces and coding that
// these fixtures need beyond that come from libjpegStream().
QByteArray jpegOf(const QImage &image, bool progressive = false)
{
    JpegEncoding settings;
    settings.progressive = progressive;
    return encodeJpeg(image, settings);
}

QByteArray encodedWithQt(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Stops the whole run: with empty bytes the rows that expect a refusal would pass for the
    // wrong reason.
    if (!image.save(&buffer, format))
        qFatal("cannot encode the %s fixture", format);
    return bytes;
}

// Two halves of one colour each, compressed by libjpeg itself.
QByteArray libjpegStream(J_COLOR_SPACE space, int components, bool arithmetic,
                         const QList<QList<int>> &halves)
{
    // Samples lie row by row with the components of a pixel side by side, one byte each: 48 x 32
    // pixels make 1536 bytes in grey and 6144 with four components.
    QByteArray samples;
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            for (int sample : halves[x < kSize.width() / 2 ? 0 : 1])
                samples.append(char(sample));
    return libjpegStream(kSize, samples,
                         {.space = space, .components = components, .arithmetic = arithmetic});
}

// Gives the position of the marker's 0xFF byte. The callers count from there: two marker bytes,
// two length bytes, then the payload at offset 4. Occurrences count from 0, and a missing segment
// ends the run, since the damage would otherwise land at a wrong place.
qsizetype segmentOffset(const QByteArray &stream, uchar marker, int occurrence = 0)
{
    const JpegLayout layout = parseJpeg(stream);
    const JpegSegment *segment = layout.first(marker, occurrence);
    if (!segment)
        qFatal("fixture has no segment 0x%02x", marker);
    return segment->offset;
}

// Sets every length count of the Huffman table to 255: far more than 256 codes.
QByteArray withDamagedHuffmanTable(QByteArray stream, int occurrence)
{
    const qsizetype dht = segmentOffset(stream, 0xC4, occurrence);
    // The sixteen counts follow the marker, the length and the byte that names the table, hence
    // offset 5. Set to 255 each, they add up to 4080 codes.
    for (int i = 0; i < 16; ++i)
        stream[dht + 5 + i] = char(0xFF);
    return stream;
}

QByteArray withoutHuffmanTables(QByteArray stream)
{
    const QList<JpegSegment> segments = parseJpeg(stream).segments;
    // Goes from the last segment to the first, because the offsets were taken before any removal
    // and cutting an earlier segment would shift the later ones. The 4 covers marker and length,
    // which the payload leaves out.
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        if (segments[i].marker == 0xC4)
            stream.remove(segments[i].offset, 4 + segments[i].payload.size());
    }
    return stream;
}

// A 24-bit bitmap with well-formed headers and just 64 bytes of pixels, whatever size it claims.
// The loader has to refuse it on the claim or on the missing data. The pixels start at 54, after
// the 14-byte file header and the 40-byte information header.
QByteArray bmpClaiming(int width, int height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54 + 64) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(24) << quint32(0)
        << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    bytes.append(64, '\x7f');
    return bytes;
}

// twoColourImage() as a 32-bit bitmap whose fourth byte is `alpha` in every
// pixel. With `alphaMask` a version 5 header declares that byte the alpha
// channel; otherwise the plain header leaves it unused.
QByteArray bmp32(quint8 alpha, bool alphaMask)
{
    const QImage image = twoColourImage();
    const quint32 headerSize = alphaMask ? 124 : 40;
    // Four bytes a pixel keep each row a multiple of four bytes, as the format demands, so no
    // padding is written. For 48 x 32 pixels this is 6144 bytes, and the plain file is 14 + 40 +
    // 6144 = 6198 bytes long.
    const quint32 pixelBytes = quint32(image.width() * image.height() * 4);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(14 + headerSize + pixelBytes) << quint32(0) << quint32(14 + headerSize);
    // These fields and the header size make up the 40 bytes that both headers share. Compression 3
    // says that channel masks follow; 0 means plain pixels.
    out << headerSize << qint32(image.width()) << qint32(image.height()) << quint16(1) << quint16(32)
        << quint32(alphaMask ? 3 : 0) << pixelBytes << qint32(2835) << qint32(2835) << quint32(0)
        << quint32(0);
    if (alphaMask) {
        // The rest of the long header: five values here and sixteen zeros below are 84 bytes,
        // which with the 40 above give the 124 declared. The fourth mask claims the top byte for
        // alpha.
        out << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF) << quint32(0xFF000000)
            << quint32(0x73524742);         // "sRGB"
        for (int i = 0; i < 9 + 3 + 4; ++i) // end points, gamma, intent, profile, reserved
            out << quint32(0);
    }
    // A positive height means that the bottom row is stored first.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Little-endian pixels put blue first and the fourth byte last. The source image's own
            // alpha is not used, so the parameter alone decides that byte.
            out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel)) << alpha;
        }
    }
    return bytes;
}

// An icon file with one entry whose bitmap header claims the given size over 64 bytes of data. The
// directory takes 6 bytes and its entry 16, so the bitmap starts at 22.
QByteArray icoClaiming(int width, int height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(1);
    // The entry's width and height are one byte each and cannot hold the claim; 0 there stands for
    // 256. The claim itself is in the bitmap header that follows.
    out << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(40 + 64)
        << quint32(22);
    // An icon's bitmap header counts the colour rows and the mask rows together, hence twice the
    // height.
    out << quint32(40) << qint32(width) << qint32(height * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    bytes.append(64, '\x7f');
    return bytes;
}

// Faults are named by libjpeg's message code, not its text. The tests take the codes from
// jerror.h, so they follow the library's own numbering.
QString jpegMessage(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

// The tolerance covers colours alone; alpha has to match exactly. So a JPEG pixel may be a few
// steps off, but a transparent one never counts as near an opaque colour.
bool isNear(QRgb actual, const QColor &expected, int tolerance)
{
    return qAbs(qRed(actual) - expected.red()) <= tolerance &&
           qAbs(qGreen(actual) - expected.green()) <= tolerance &&
           qAbs(qBlue(actual) - expected.blue()) <= tolerance && qAlpha(actual) == expected.alpha();
}

QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3, alpha %4)")
        .arg(qRed(pixel))
        .arg(qGreen(pixel))
        .arg(qBlue(pixel))
        .arg(qAlpha(pixel));
}

// Rows from the top that are wholly opaque; -1 when a row below them is not
// wholly transparent.
int opaqueRowsThenTransparent(const QImage &image)
{
    // Gives the alpha shared by the whole row, or -1 when it varies. As -1 is neither 255 nor 0, a
    // mixed row ends the opaque run and then fails the check of the rest.
    const auto rowAlpha = [&](int y) {
        int alpha = qAlpha(image.pixel(0, y));
        for (int x = 1; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != alpha)
                return -1;
        return alpha;
    };
    // For 32 rows: all opaque gives 32, all transparent 0, ten opaque above twenty-two transparent
    // 10, and a half-transparent row anywhere -1.
    int y = 0;
    while (y < image.height() && rowAlpha(y) == 255)
        ++y;
    for (int rest = y; rest < image.height(); ++rest)
        if (rowAlpha(rest) != 0)
            return -1;
    return y;
}

} // namespace

class PictureFileTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class, so a file written for one data row is still there for the
    // next. Names that a row expects to be missing must therefore not be written by another.
    QTemporaryDir m_dir;

    // Loads the file; on an error logs its message and returns false.
    static bool load(const QString &path, LoadedPicture &loaded)
    {
        try {
            // Assigned only when loading succeeds; after an error the caller's picture is as it
            // was.
            loaded = loadPictureFile(path);
            return true;
        } catch (const Error &error) {
            qWarning("%s", error.what());
            return false;
        }
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        // Names may contain folders, as the Cyrillic rows do, so the path is made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QVERIFY would return without a value, which a function returning a string cannot do; a
        // failed write ends the run instead.
        if (!writeTestFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    // When this fails Qt Test runs none of the tests, which all rely on the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void extension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::newRow("lower case") << "a.jpg"
                                    << "jpg";
        QTest::newRow("upper case kept") << "A.JPG"
                                         << "JPG";
        QTest::newRow("mixed case kept") << "x.Jpeg"
                                         << "Jpeg";
        QTest::newRow("png") << "p.PNG"
                             << "PNG";
        // A dot counts only after the last slash, so the folder's "b/face" is not taken for an
        // extension.
        QTest::newRow("dot only in a folder name") << "/home/a.b/face"
                                                   << "";
        QTest::newRow("trailing dot") << "x."
                                      << "";
        QTest::newRow("last of several dots") << "dir/x.tar.gz"
                                              << "gz";
        QTest::newRow("no dot") << "face"
                                << "";
    }

    void extension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QCOMPARE(pictureExtension(fileName), extension);
    }

    void loadsPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("jpeg");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::addColumn<int>("tolerance");

        // One stream is written under several names, so those rows differ in nothing but the
        // extension's case or the folder.
        const QByteArray jpeg = jpegOf(twoColourImage());
        const QByteArray bmp = encodedWithQt(twoColourImage().convertToFormat(QImage::Format_RGB32), "BMP");
        // The left half becomes fully transparent black. The icon row expects just that, with
        // alpha 0, so an icon must keep the transparency that bitmaps lose.
        QImage withHole = twoColourImage();
        for (int y = 0; y < withHole.height(); ++y)
            for (int x = 0; x < withHole.width() / 2; ++x)
                withHole.setPixel(x, y, qRgba(0, 0, 0, 0));
        const QByteArray ico = encodedWithQt(withHole, "ICO");

        QTest::newRow("jpg") << "valid.jpg" << jpeg << true << kLeft << kRight << 12;
        QTest::newRow("JPG") << "UPPER.JPG" << jpeg << true << kLeft << kRight << 12;
        QTest::newRow("Jpeg") << "mixed.Jpeg" << jpeg << true << kLeft << kRight << 12;
        QTest::newRow("progressive jpg")
            << "progressive.jpg" << jpegOf(twoColourImage(), true) << true << kLeft << kRight << 12;
        // libjpeg falls back on the standard tables, which the encoder uses.
        QTest::newRow("jpg without Huffman tables")
            << "no_tables.jpg" << withoutHuffmanTables(jpeg) << true << kLeft << kRight << 12;
        // Equal colour values are expected in each half, since a single component carries
        // brightness alone.
        QTest::newRow("grayscale jpg") << "gray.jpg" << libjpegStream(JCS_GRAYSCALE, 1, false, {{50}, {200}})
                                       << true << QColor(50, 50, 50) << QColor(200, 200, 200) << 4;
        // Adobe's inverted samples, as libjpeg marks a CMYK stream.
        QTest::newRow("CMYK jpg") << "cmyk.jpg"
                                  << libjpegStream(JCS_CMYK, 4, false, {{255, 0, 0, 255}, {0, 0, 255, 255}})
                                  << true << QColor(255, 0, 0) << QColor(0, 0, 255) << 6;
        // Uses arithmetic coding in place of Huffman tables; libjpeg must have been built with
        // that decoder for the row to pass.
        QTest::newRow("arithmetic-coded jpg")
            << "arithmetic.jpg"
            << libjpegStream(JCS_RGB, 3, true,
                             {{kLeft.red(), kLeft.green(), kLeft.blue()},
                              {kRight.red(), kRight.green(), kRight.blue()}})
            << true << kLeft << kRight << 12;
        // Bitmaps are stored without loss, so the tolerance is 0 from here on, except for the JPEG
        // in the Cyrillic folder.
        QTest::newRow("bmp") << "valid.bmp" << bmp << false << kLeft << kRight << 0;
        QTest::newRow("BMP") << "UPPER.BMP" << bmp << false << kLeft << kRight << 0;
        // Bitmaps are drawn opaque, whatever their fourth byte says.
        QTest::newRow("32-bit bmp, unused byte zero")
            << "zero.bmp" << bmp32(0, false) << false << kLeft << kRight << 0;
        QTest::newRow("32-bit bmp, alpha channel zero")
            << "clear.bmp" << bmp32(0, true) << false << kLeft << kRight << 0;
        QTest::newRow("32-bit bmp, alpha channel half")
            << "half.bmp" << bmp32(128, true) << false << kLeft << kRight << 0;
        QTest::newRow("ico with transparency")
            << "valid.ico" << ico << false << QColor(0, 0, 0, 0) << kRight << 0;
        QTest::newRow("jpg in a Cyrillic folder with spaces")
            << QStringLiteral("Портреты героев/мой портрет.jpg") << jpeg << true << kLeft << kRight << 12;
        QTest::newRow("bmp in a Cyrillic folder with spaces")
            << QStringLiteral("Портреты героев/мой портрет.bmp") << bmp << false << kLeft << kRight << 0;
    }

    void loadsPicture()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, jpeg);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        QFETCH(int, tolerance);

        LoadedPicture loaded;
        QVERIFY(load(write(name, bytes), loaded));
        // The conditional keeps the message from reading a fault that is not there.
        QVERIFY2(!loaded.dataFault, loaded.dataFault ? loaded.dataFault->what() : "");
        QCOMPARE(loaded.picture.kind() == PictureKind::Jpeg, jpeg);
        // The size reported by the picture and the size of its decoded image are checked
        // separately, as they are asked for through different calls.
        QCOMPARE(loaded.picture.size(), kSize);
        const QImage &image = loaded.picture.image();
        QCOMPARE(image.size(), kSize);
        const QRgb l = image.pixel(kLeftProbe), r = image.pixel(kRightProbe);
        QVERIFY2(isNear(l, left, tolerance), qPrintable(describe(l)));
        QVERIFY2(isNear(r, right, tolerance), qPrintable(describe(r)));
    }

    // A PNG file may be dropped or pasted, not chosen in the portrait's
    // dialog; damaged or cut, it is refused and no pixel of it is shown.
    void pngFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("expected"); // null: refused

        // Values vary by pixel and stay within a byte: red reaches 36 x 7 = 252 and green 22 x 11
        // = 242. The odd width also brings out mistakes in row length.
        QImage colours(37, 23, QImage::Format_ARGB32);
        for (int y = 0; y < colours.height(); ++y)
            for (int x = 0; x < colours.width(); ++x)
                colours.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, 255));
        QImage translucent = colours;
        // One row is wholly transparent and one pixel, set below, half so; both kinds of alpha
        // have to survive loading.
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, 5, qRgba(0, 0, 0, 0));
        translucent.setPixel(3, 3, qRgba(200, 100, 50, 128));
        // The reduced images serve as source and as expected result, so colours lost in the
        // conversion do not count against the loader. Threshold dithering keeps noise out of them.
        const QImage palette = colours.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        const QImage grey16 = colours.convertToFormat(QImage::Format_Grayscale16);
        const QImage mono = colours.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        const QImage deep = translucent.convertToFormat(QImage::Format_RGBA64);
        const QByteArray png = pngOf(colours);
        const qsizetype data = pngChunkOffset(png, "IDAT");
        const QByteArray jpeg = jpegOf(twoColourImage());
        // A null image marks the rows that must be refused; pngFiles() branches on it.
        const QImage refused;
        // clang-format off
        QTest::newRow("RGB")                        << png                                           << colours;
        QTest::newRow("transparency kept")          << pngOf(translucent)                            << translucent;
        QTest::newRow("palette")                    << pngOf(palette)                                << palette;
        QTest::newRow("16-bit grey")                << pngOf(grey16)                                 << grey16;
        QTest::newRow("one bit a pixel")            << pngOf(mono)                                   << mono;
        QTest::newRow("16 bits a channel")          << pngOf(deep)                                   << deep;
        QTest::newRow("cut in the image data")      << png.left(data + 8 + 40)                       << refused;
        // The end chunk is 12 bytes: length, type and checksum with no data. All the pixels are
        // there, yet the file is refused.
        QTest::newRow("cut before the end chunk")   << png.left(png.size() - 12)                     << refused;
        QTest::newRow("signature only")             << png.left(8)                                   << refused;
        QTest::newRow("image data checksum wrong")  << withPngDataByteChanged(png, "IDAT", 30, false) << refused;
        QTest::newRow("header checksum wrong")      << withPngDataByteChanged(png, "IHDR", 4, false) << refused;
        QTest::newRow("data that does not inflate") << withPngDataByteChanged(png, "IDAT", 0, true)  << refused;
        // The same byte as in the checksum row above, but here the chunk's checksum does not give
        // the change away; the compressed data must.
        QTest::newRow("data changed, checksum kept")<< withPngDataByteChanged(png, "IDAT", 30, true) << refused;
        // Twice the height over the same data leaves half the rows without any. The next row
        // doubles the width instead, so the rows come out too short.
        QTest::newRow("rows missing")               << withPngSize(png, 37, 46)                      << refused;
        QTest::newRow("rows too short")             << withPngSize(png, 74, 23)                      << refused;
        QTest::newRow("claims 60000 x 60000")       << withPngSize(png, 60000, 60000)                << refused;
        // At four bytes a pixel this would take 324 MB, and the 60000 x 60000 picture above 14.4
        // GB.
        QTest::newRow("claims 9000 x 9000, over the allocation limit") << withPngSize(png, 9000, 9000) << refused;
        QTest::newRow("claims 0 x 0")               << withPngSize(png, 0, 0)                        << refused;
        QTest::newRow("empty")                      << QByteArray("")                                << refused;
        // clang-format on
        // Texts are passed over unread, whatever they hold: 64 MB compressed,
        // or data that does not inflate.
        QByteArray texts = withPngChunk(png, "tEXt", QByteArray("Comment\0a face", 14));
        // Eight texts of 8 << 20 bytes each make up the 64 MB. A loader that unpacked them would
        // spend that memory on data it never shows.
        for (int i = 0; i < 8; ++i)
            texts = withPngChunk(texts, "zTXt", compressedPngText("Comment", 8 << 20));
        texts = withPngChunk(texts, "zTXt", QByteArray("Broken\0\0not zlib", 17));
        texts = withPngChunk(texts, "iTXt", QByteArray("Title\0\0\0\0\0a title", 18));
        QTest::newRow("texts passed over") << texts << colours;
        QImage black(37, 23, QImage::Format_RGB32);
        black.fill(Qt::black);
        QTest::newRow("blank rows") << blankPng(37, 23, 8, 2) << black;
        QTest::newRow("interlaced") << interlacedPng(colours) << colours;
        QTest::newRow("interlaced, cut in its last pass") << interlacedPng(colours).chopped(30) << refused;
        QTest::newRow("image data past the last row") << blankPng(37, 23, 8, 2, 1000) << refused;
        // 128 MB at one bit a pixel, 4 GB at the 32 bits it is shown in.
        QTest::newRow("one bit a pixel, 32000 x 32000") << blankPng(32000, 32000, 1, 0) << refused;
        // clang-format off
        QTest::newRow("text")                       << QByteArray("no picture at all")               << refused;
        QTest::newRow("jpeg named png")             << jpeg                                          << refused;
        // clang-format on
    }

    void pngFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, expected);
        const QString path = write(QStringLiteral("picture.PNG"), bytes);
        // Holds for the valid rows too: without the DropOrPaste argument the extension .PNG is
        // refused whatever the file contains.
        QVERIFY_THROWS_EXCEPTION(Error, loadPictureFile(path)); // the dialog's rule
        try {
            const LoadedPicture loaded = loadPictureFile(path, {}, nullptr, PictureNames::DropOrPaste);
            // Reached only when loading succeeded, so a row marked as refused fails here.
            QVERIFY2(!expected.isNull(), "a damaged PNG file was shown");
            QVERIFY(!loaded.dataFault);
            QCOMPARE(loaded.picture.kind(), PictureKind::Png);
            QCOMPARE(loaded.picture.size(), expected.size());
            // Premultiplied pixels drop the colour of fully transparent ones, which nobody sees,
            // so such pixels compare equal whatever colour they held.
            COMPARE_IMAGES(loaded.picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                           expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            // No text of the file may travel along with the image, not even the readable ones.
            QCOMPARE(loaded.picture.image().textKeys(), QStringList());
        } catch (const Error &error) {
            // An error is right only for the refused rows. They share one message, and a damaged
            // PNG gives no partial picture with a dataFault as a JPEG can.
            QVERIFY2(expected.isNull(), error.what());
            QCOMPARE(error.message(), QStringLiteral("PNG image is not valid"));
        }
    }

    void refusesFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written unless null
        QTest::addColumn<bool>("directory");
        QTest::addColumn<QString>("message"); // <path> stands for the full name

        const QByteArray jpeg = jpegOf(twoColourImage());
        const QByteArray bmp = encodedWithQt(twoColourImage(), "BMP");
        const QByteArray garbage("This is no picture at all, just some text.");

        // The bytes are a valid bitmap, but the extension alone decides, so the content does not
        // save the file.
        QTest::newRow("png") << "p.PNG" << bmp << false << "Unknown picture file extension (.PNG)";
        QTest::newRow("emf") << "m.emf" << garbage << false << "Unknown picture file extension (.emf)";
        QTest::newRow("wmf") << "m.WMF" << garbage << false << "Unknown picture file extension (.WMF)";
        QTest::newRow("no extension") << "face" << jpeg << false << "Unknown picture file extension (.)";
        QTest::newRow("trailing dot") << "face." << jpeg << false << "Unknown picture file extension (.)";
        // No file of this name exists, and the message still speaks of the extension: that check
        // comes before any attempt to open.
        QTest::newRow("extension before opening")
            << "missing.emf" << QByteArray() << false << "Unknown picture file extension (.emf)";

        QTest::newRow("missing jpg") << "missing.jpg" << QByteArray() << false << "Cannot open file <path>";
        QTest::newRow("missing bmp in Cyrillic folder") << QStringLiteral("Нет папки/нет файла.bmp")
                                                        << QByteArray() << false << "Cannot open file <path>";
        QTest::newRow("directory named jpg")
            << "folder.jpg" << QByteArray() << true << "Cannot open file <path>";

        QTest::newRow("text named jpg") << "text.jpg" << garbage << false << jpegMessage(JERR_NO_SOI);
        QTest::newRow("bmp named jpg") << "bitmap.jpg" << bmp << false << jpegMessage(JERR_NO_SOI);
        QTest::newRow("damaged Huffman table in header")
            << "bad_table.jpg" << withDamagedHuffmanTable(jpeg, 0) << false
            << jpegMessage(JERR_BAD_HUFF_TABLE);
        // Refusals when decompression starts, before any image data is read.
        QByteArray undefinedTable = jpeg;
        // Counted from the marker: 2 bytes of marker, 2 of length, 1 for the number of components
        // and 1 for the first component's name, then its table numbers at offset 6. 0x33 selects
        // table 3 for both kinds, which the stream does not define.
        undefinedTable[segmentOffset(jpeg, 0xDA) + 6] = char(0x33);
        QTest::newRow("scan names an undefined Huffman table")
            << "undefined_table.jpg" << undefinedTable << false << jpegMessage(JERR_NO_HUFF_TABLE);
        // Two components of an undeclared colour space: libjpeg has no conversion from them to
        // displayable colours.
        QTest::newRow("two-component jpg, no colour conversion")
            << "two_components.jpg" << libjpegStream(JCS_UNKNOWN, 2, false, {{50, 60}, {200, 210}}) << false
            << jpegMessage(JERR_CONVERSION_NOTIMPL);
        // 60000 is under libjpeg's own limit of 65500 a side, so the library accepts the header
        // and the refusal comes from the loader's limit of 8192 x 8192.
        QTest::newRow("forged 60000x60000 jpg")
            << "huge.jpg" << withFrameSize(jpeg, 60000, 60000) << false
            << "JPEG image is too large (60000 x 60000 pixels, more than 8192 x 8192)";

        QTest::newRow("text named bmp") << "text.bmp" << garbage << false << "Bitmap image is not valid";
        QTest::newRow("empty bmp") << "empty.bmp" << QByteArray("") << false << "Bitmap image is not valid";
        QTest::newRow("jpg named bmp") << "photo.bmp" << jpeg << false << "Bitmap image is not valid";
        QTest::newRow("bmp claiming 60000x60000")
            << "huge.bmp" << bmpClaiming(60000, 60000) << false << "Bitmap image is not valid";
        // Far smaller than the claim before, yet 9000 x 9000 pixels still need 324 MB at four
        // bytes each.
        QTest::newRow("bmp claiming 9000x9000, over the allocation limit")
            << "large.bmp" << bmpClaiming(9000, 9000) << false << "Bitmap image is not valid";

        QTest::newRow("text named ico") << "text.ico" << garbage << false << "Icon image is not valid";
        QTest::newRow("jpg named ico") << "photo.ico" << jpeg << false << "Icon image is not valid";
        QTest::newRow("bmp named ico") << "bitmap.ico" << bmp << false << "Icon image is not valid";
        QTest::newRow("ico claiming 60000x60000")
            << "huge.ico" << icoClaiming(60000, 60000) << false << "Icon image is not valid";
    }

    void refusesFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, directory);
        QFETCH(QString, message);

        const QString path = m_dir.filePath(name);
        // Either a folder takes the file's name, or the bytes are written, or nothing is created,
        // for the rows that expect a missing file.
        if (directory)
            QVERIFY(QDir().mkpath(path));
        else if (!bytes.isNull())
            write(name, bytes);

        try {
            loadPictureFile(path);
            QFAIL("the file was loaded");
        } catch (const Error &error) {
            // The messages hold the full path, which depends on the temporary folder, so the
            // table's placeholder is filled in here.
            QCOMPARE(error.message(), message.replace(QLatin1String("<path>"), path));
        }
    }

    void emptyJpegDrawsNothingAndReportsLibjpegRefusal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("jpg") << "empty.jpg";
        QTest::newRow("JPEG") << "EMPTY.JPEG";
    }

    void emptyJpegDrawsNothingAndReportsLibjpegRefusal()
    {
        QFETCH(QString, name);
        LoadedPicture loaded;
        // Unlike an empty bitmap, which is refused with an error, an empty JPEG loads: the picture
        // is null and the refusal is reported in dataFault.
        QVERIFY(load(write(name, QByteArray("")), loaded));
        QVERIFY(loaded.picture.isNull());
        QVERIFY(loaded.dataFault);
        QCOMPARE(loaded.dataFault->message(), jpegMessage(JERR_INPUT_EMPTY));
    }

    // libjpeg raises no fatal fault in the middle of a single scan: bad data
    // there is stepped over. Its faults in the data come before the first row
    // (any fault in a progressive stream, read whole first) or after the last
    // (markers after the scan).
    void dataFaultKeepsRowsBeforeIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("opaqueRows");

        const QByteArray jpeg = jpegOf(twoColourImage());

        const QByteArray progressive = jpegOf(twoColourImage(), true);
        const qsizetype firstScan = segmentOffset(progressive, 0xDA);
        // Counts the Huffman tables that stand before the first scan. As occurrences count from 0,
        // the count is also the index of the first table after it: with 2 tables before the scan,
        // occurrence 2 is the third. That one is damaged, so the header still reads well.
        int earlyTables = 0;
        for (const JpegSegment &segment : parseJpeg(progressive).segments)
            earlyTables += segment.marker == 0xC4 && segment.offset < firstScan;
        QTest::newRow("later progressive scan's Huffman table damaged")
            << withDamagedHuffmanTable(progressive, earlyTables) << int(JERR_BAD_HUFF_TABLE) << 0;

        QByteArray unknownMarker = jpeg;
        // Makes sure that the stream ends with the end marker's 0xD9, so that changing the last
        // byte changes the marker and nothing else.
        QCOMPARE(uchar(unknownMarker.at(unknownMarker.size() - 1)), uchar(0xD9));
        unknownMarker[unknownMarker.size() - 1] = char(0x02);
        QTest::newRow("unknown marker after the scan")
            << unknownMarker << int(JERR_UNKNOWN_MARKER) << kSize.height();
    }

    void dataFaultKeepsRowsBeforeIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QFETCH(int, opaqueRows);

        LoadedPicture loaded;
        QVERIFY(load(write(QStringLiteral("fault.jpg"), bytes), loaded));
        QVERIFY(loaded.dataFault);
        QCOMPARE(loaded.dataFault->message(), jpegMessage(fault));
        // The kind and the size come from the header, so they hold even when no row was decoded.
        QVERIFY(loaded.picture.kind() == PictureKind::Jpeg);
        QCOMPARE(loaded.picture.size(), kSize);
        const QImage &image = loaded.picture.image();
        QCOMPARE(image.size(), kSize);
        QCOMPARE(opaqueRowsThenTransparent(image), opaqueRows);
        // With no opaque row there is no colour to probe; otherwise row 16, where the probe lies,
        // is among the opaque ones.
        if (opaqueRows > 0)
            QVERIFY(isNear(image.pixel(kLeftProbe), kLeft, 12));
    }

    // libjpeg warns of the premature end and fills the missing blocks with
    // zero coefficients: the picture is whole, mid-grey where data is missing,
    // and no fault is reported.
    void truncatedJpegShowsGreyWhereDataIsMissing()
    {
        const QByteArray jpeg = jpegOf(twoColourImage(QSize(48, 64)));
        const qsizetype scan = segmentOffset(jpeg, 0xDA);
        // The length is stored high byte first and counts its own two bytes, so the data begins at
        // the marker plus 2 plus the length. A scan of three components has length 12 and its data
        // starts 14 bytes after the marker.
        const qsizetype dataStart = scan + 2 + (uchar(jpeg.at(scan + 2)) << 8 | uchar(jpeg.at(scan + 3)));
        // Keeps half of the compressed data, leaving the 2 bytes of the end marker out of the sum:
        // of 200 data bytes, 100 stay. The end marker is cut off as well.
        const QByteArray truncated = jpeg.left(dataStart + (jpeg.size() - 2 - dataStart) / 2);

        LoadedPicture loaded;
        QVERIFY(load(write(QStringLiteral("truncated.jpg"), truncated), loaded));
        QVERIFY(!loaded.dataFault);
        const QImage &image = loaded.picture.image();
        QCOMPARE(image.size(), QSize(48, 64));
        QCOMPARE(opaqueRowsThenTransparent(image), 64);
        // A pixel near the top, decoded before the cut, keeps its colour; the one near the bottom
        // checked next lies where the data is gone.
        QVERIFY2(isNear(image.pixel(4, 4), kLeft, 12), qPrintable(describe(image.pixel(4, 4))));
        QVERIFY2(isNear(image.pixel(43, 60), QColor(128, 128, 128), 2),
                 qPrintable(describe(image.pixel(43, 60))));
    }

    void previewPaneShowsThePictureShrunkToFit()
    {
        const QString wide =
            write(QStringLiteral("wide.bmp"), encodedWithQt(twoColourImage(QSize(400, 200)), "BMP"));
        const QString small = write(QStringLiteral("small.jpg"), jpegOf(twoColourImage()));
        const QString broken = write(QStringLiteral("broken.jpg"), QByteArray("not a picture"));
        // Large enough that reading it takes a while, so later choices can overtake it.
        const QString large = write(QStringLiteral("large.jpg"), jpegOf(twoColourImage(QSize(3000, 2000))));

        // Filled in while the dialog is open and checked after it has closed. A failing check
        // inside the timer's function would return before reject() and leave askFileName()
        // waiting.
        bool paneInDialog = false;
        QSize paneSize, room, wideShown, smallShown;
        QList<QSize> shownInTurn;
        bool brokenEmpty = false, blankWhileReading = false;
        QRgb wideLeft = 0;
        // Queued before askFileName(), which blocks; the function then runs in the dialog's own
        // event loop. It may refer to the locals above because they live until that call has
        // returned.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *pane =
                dialog ? dialog->findChild<PreviewPane *>(QStringLiteral("picturePreview")) : nullptr;
            if (pane) {
                // The pane is read on a worker thread: wait for it.
                const auto choose = [&](const QString &fileName) {
                    // The spy exists before the choice is announced, so the signal cannot be
                    // missed. The choice counts as shown only if exactly one signal came within
                    // ten seconds.
                    QSignalSpy shown(pane, &PreviewPane::shown);
                    Q_EMIT dialog->currentChanged(fileName);
                    return shown.wait(10000) && shown.size() == 1;
                };
                paneInDialog = dialog->layout()->indexOf(pane) >= 0;
                paneSize = pane->size();
                room = pane->contentsRect().size();
                if (choose(wide)) {
                    wideShown = pane->pixmap().size();
                    // Two columns in at half height lies in the left half at any size shown.
                    wideLeft = pane->pixmap().toImage().pixel(2, wideShown.height() / 2);
                }
                if (choose(small))
                    smallShown = pane->pixmap().size();
                // An unreadable file also ends with the shown signal, with an empty pane.
                if (choose(broken))
                    brokenEmpty = pane->pixmap().isNull();
                // Choices made while a picture is read: only the last one
                // shows. What is chosen once it shows is shown next, so
                // anything shown for the choices before would come first.
                connect(pane, &PreviewPane::shown, pane, [&] { shownInTurn << pane->pixmap().size(); });
                Q_EMIT dialog->currentChanged(large);
                // Read before control returns to the event loop: the old picture must go as soon
                // as another file is chosen, not when that file has been read.
                blankWhileReading = pane->pixmap().isNull();
                Q_EMIT dialog->currentChanged(broken);
                Q_EMIT dialog->currentChanged(wide);
                // Waits for the first result, then chooses once more. If the large or the broken
                // file were still shown later on, it would come ahead of the small one in the
                // list.
                if (QTest::qWaitFor([&] { return !shownInTurn.isEmpty(); }, 10000)) {
                    Q_EMIT dialog->currentChanged(small);
                    (void)QTest::qWaitFor([&] { return shownInTurn.size() > 1; }, 10000);
                }
            }
            // Done even when the pane was not found, since askFileName() returns only once the
            // dialog is closed.
            if (dialog)
                dialog->reject();
        });
        QtPrompts prompts;
        const auto answer =
            prompts.askFileName({FileDialogRequest::Mode::Open, QStringLiteral("Pictures|*.bmp;*.jpg"),
                                 m_dir.filePath(QStringLiteral("wide.bmp")), true});
        QVERIFY(!answer);
        QVERIFY(paneInDialog);
        QCOMPARE(paneSize, QSize(160, 160));
        // The picture is 400 x 200, so it fills the width inside the frame and half as much
        // height: a room 158 wide would give 158 x 79.
        QCOMPARE(wideShown, QSize(room.width(), room.width() / 2));
        QVERIFY2(isNear(wideLeft, kLeft, 16), qPrintable(describe(wideLeft)));
        // A picture smaller than the pane is shown at its own size and is not enlarged.
        QCOMPARE(smallShown, kSize);
        QVERIFY(brokenEmpty);
        QVERIFY(blankWhileReading);
        // Exactly two entries: nothing was shown for the large or the broken file chosen in
        // between.
        QCOMPARE(shownInTurn, (QList<QSize>{wideShown, smallShown}));
    }

    void noPreviewPaneUnlessAsked()
    {
        // sawPane starts as true, so the test cannot pass unless the dialog was really searched.
        bool sawDialog = false, sawPane = true;
        QTimer::singleShot(0, this, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                sawDialog = true;
                sawPane = dialog->findChild<QLabel *>(QStringLiteral("picturePreview")) != nullptr;
                dialog->reject();
            }
        });
        QtPrompts prompts;
        prompts.askFileName({FileDialogRequest::Mode::Open, QStringLiteral("Pictures|*.bmp"), {}, false});
        QVERIFY(sawDialog);
        QVERIFY(!sawPane);
    }
};

VANTREL_TEST_MAIN(PictureFileTest)
#include "tst_picture_file.moc"
