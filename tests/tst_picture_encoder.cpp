/*
 * Encodes small generated images in memory and checks the bytes. A PNG must decode to the same
 * pixels, a JPEG must carry a baseline frame, keep its size and come out the same twice, and bad
 * input must raise an error. pattern() makes the input, and decodedPng() reads a PNG back through
 * Qt's reader.
 */
#include "files/jpeg_codec.h"
#include "files/picture_encoder.h"
#include "support/thrown_error.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace vantrel;

namespace {

QImage pattern(QImage::Format format, bool translucent)
{
    QImage image(37, 21, QImage::Format_ARGB32);
    // Colours and alpha change from pixel to pixel, so a shifted row or column shows. The masks
    // keep values in a byte: at x = 36, y = 20 blue is 720 & 255 = 208 and the translucent alpha
    // 272 & 255 = 16.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 12, (x * y) & 255, translucent ? (x * 7 + y) & 255 : 255));
    return image.convertToFormat(format);
}

QImage decodedPng(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // A failed read gives a null image, which cannot equal the source picture.
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The one encoder behind the export, the clipboard and the panel file.
class PictureEncoderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pngKeepsEveryPixel_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("opaque RGB") << pattern(QImage::Format_RGB32, false);
        QTest::newRow("translucent ARGB") << pattern(QImage::Format_ARGB32, true);
        QTest::newRow("premultiplied") << pattern(QImage::Format_ARGB32_Premultiplied, true);
        QTest::newRow("display format") << pattern(QImage::Format_RGB16, false);
    }

    void pngKeepsEveryPixel()
    {
        QFETCH(QImage, picture);
        const QByteArray png = encodePicture(picture, PictureFormat::Png);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        // Whatever RGB16 loses is lost in pattern(), before encoding, so this comparison can be
        // exact for that row too.
        QCOMPARE(decodedPng(png), picture.convertToFormat(QImage::Format_ARGB32));
    }

    // The export's stream: a baseline JFIF picture of the same size, the
    // same bytes every time.
    void jpegIsTheExportsStream()
    {
        const QImage picture = pattern(QImage::Format_RGB32, false);
        const QByteArray jpeg = encodePicture(picture, PictureFormat::Jpeg);
        QVERIFY(jpeg.startsWith("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01"));
        // 0xC0 marks a baseline frame and 0xC2 a progressive one. Inside the compressed data a
        // 0xFF byte is followed by a stuffed zero, so image data cannot pass for either marker.
        QVERIFY(jpeg.contains("\xFF\xC0"));
        QVERIFY(!jpeg.contains("\xFF\xC2"));
        QCOMPARE(decodeJpeg(jpeg).image.size(), picture.size());
        QCOMPARE(encodePicture(picture, PictureFormat::Jpeg), jpeg);
    }

    void otherFormatsThroughQt()
    {
        const QImage picture = pattern(QImage::Format_RGB32, false);
        QVERIFY(encodePictureWithQt(picture, "bmp").startsWith("BM"));
        QVERIFY(!errorOf([&] { encodePictureWithQt(picture, "no-such-format"); }).isEmpty());
        QVERIFY(!errorOf([&] { encodePicture(QImage(), PictureFormat::Png); }).isEmpty());
    }
};

// Images and buffers need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(PictureEncoderTest)
#include "tst_picture_encoder.moc"
