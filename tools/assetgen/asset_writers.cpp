/*
 * Encodes pictures as BMP, JPEG, PNG and icon files held in byte arrays. Bitmaps and PNGs are
 * brought to a suitable pixel format and handed to Qt's image writer, JPEGs go to a separate
 * codec, and the icon container is laid out by hand through little-endian streams. The 8-bit
 * bitmap and the 8-bit icon images share one palette reduction. No state outlives a call, and an
 * error from Qt's writer ends the program.
 */
#include "asset_writers.h"

#include "files/jpeg_codec.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>

#include <algorithm>
#include <map>
#include <vector>

namespace assetgen {

namespace {

// A 256-colour version of the picture. Transparent pixels (left to an icon's
// mask) count as black. A picture of at most 256 colours keeps them exactly;
// otherwise the palette holds the 256 most used colour groups (5 bits a
// channel), each at its average, and every pixel takes the nearest entry
// without dithering, which keeps small icons clean.
QImage toPalette256(const QImage &image)
{
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32);
    // The cut at alpha 128 must equal the one used for the icon mask, so that exactly the masked
    // pixels turn black: alpha 127 does, 128 keeps its colour and becomes opaque.
    for (int y = 0; y < opaque.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            row[x] = qAlpha(row[x]) < 128 ? qRgb(0, 0, 0) : (row[x] | 0xFF000000u);
    }
    opaque = opaque.convertToFormat(QImage::Format_RGB32);

    struct Group
    {
        qint64 red = 0, green = 0, blue = 0, count = 0;
    };
    std::map<QRgb, int> exact;
    std::map<quint32, Group> groups;
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb c = opaque.pixel(x, y);
            ++exact[c];
            // The key packs the top five bits of each channel: (255, 128, 8) gives 31, 16 and 1,
            // so 31 * 1024 + 16 * 32 + 1 = 32257.
            Group &g = groups[((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)];
            g.red += qRed(c);
            g.green += qGreen(c);
            g.blue += qBlue(c);
            ++g.count;
        }
    }

    QList<QRgb> palette;
    if (exact.size() <= 256) {
        for (const auto &[colour, count] : exact)
            palette.append(colour);
    } else {
        std::vector<std::pair<quint32, Group>> ranked(groups.begin(), groups.end());
        // Groups of equal count stay in key order, as the map delivers them, so the same picture
        // gives the same palette on each run.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto &a, const auto &b) { return a.second.count > b.second.count; });
        ranked.resize(256);
        for (const auto &[key, g] : ranked)
            palette.append(qRgb(int(g.red / g.count), int(g.green / g.count), int(g.blue / g.count)));
    }
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
    // The black padding comes after the conversion, so it takes no part in the matching, and being
    // appended it leaves the pixel indices valid. Icon images need all 256 entries, since their
    // header announces that many.
    palette.resize(256, qRgb(0, 0, 0));
    indexed.setColorTable(palette);
    return indexed;
}

// The image's own format decides the bit depth: Qt writes Indexed8 with its palette and RGB32 at
// 24 bits, so callers convert first.
QByteArray writeBmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        qFatal("cannot write a bitmap: %s", qPrintable(writer.errorString()));
    return bytes;
}

// BITMAPINFOHEADER of an icon image: the height counts the colour rows and
// the mask rows.
void writeIconHeader(QDataStream &out, QSize size, int bitsPerPixel, int imageBytes)
{
    out << quint32(40) << qint32(size.width()) << qint32(size.height() * 2) << quint16(1)
        << quint16(bitsPerPixel) << quint32(0) << quint32(imageBytes) << qint32(0) << qint32(0)
        << quint32(bitsPerPixel == 8 ? 256 : 0) << quint32(0);
}

int rowBytes(int width, int bitsPerPixel)
{
    // Rows are padded to whole 32-bit words: a 48-pixel mask row takes (48 + 31) / 32 = 2 words,
    // so 8 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

QByteArray iconImageData(const IconImage &entry)
{
    const QImage argb = entry.image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    const int colourRow = rowBytes(w, entry.bitsPerPixel);
    const int maskRow = rowBytes(w, 1);

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The announced size covers the colour and mask rows but not the palette: 32 x 32 at 8 bits
    // gives (32 + 4) * 32 = 1152.
    writeIconHeader(out, argb.size(), entry.bitsPerPixel, (colourRow + maskRow) * h);

    const QImage indexed = entry.bitsPerPixel == 8 ? toPalette256(argb) : QImage();
    if (entry.bitsPerPixel == 8) {
        for (QRgb c : indexed.colorTable())
            out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < w; ++x) {
            if (entry.bitsPerPixel == 8) {
                row[x] = char(indexed.pixelIndex(x, y));
            } else {
                const QRgb c = argb.pixel(x, y);
                row[4 * x] = char(qBlue(c));
                row[4 * x + 1] = char(qGreen(c));
                row[4 * x + 2] = char(qRed(c));
                row[4 * x + 3] = char(qAlpha(c));
            }
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    // The mask: a set bit marks a transparent pixel.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The alpha comes
            // from the ARGB copy, because the palette version has lost it.
            if (qAlpha(argb.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    return data;
}

} // namespace

QByteArray bmp24(const QImage &image)
{
    return writeBmp(image.convertToFormat(QImage::Format_RGB32));
}

QByteArray bmp8(const QImage &image)
{
    return writeBmp(toPalette256(image.convertToFormat(QImage::Format_RGB32)));
}

QByteArray progressiveJpeg(const QImage &image)
{
    return vantrel::encodeJpeg(image, {.quality = 95,
                                       .progressive = true,
                                       .refinementScans = false,
                                       .fullChroma = true,
                                       .jfifMinorVersion = 2,
                                       .dct = vantrel::JpegDct::Integer});
}

QByteArray png(const QImage &image)
{
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(pixels))
        qFatal("cannot write a PNG: %s", qPrintable(writer.errorString()));
    return bytes;
}

QByteArray icon(const QList<IconImage> &images)
{
    QList<QByteArray> data;
    for (const IconImage &entry : images)
        data.append(iconImageData(entry));

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // The image data starts after the 6-byte header and one 16-byte entry per image, at 102 for
    // six images. Each later offset adds the sizes before it, so the data must be written in the
    // same order as the entries.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const QSize size = images[i].image.size();
        const int bits = images[i].bitsPerPixel;
        // A byte cannot hold 256, so the format stores that size as 0.
        out << quint8(size.width() >= 256 ? 0 : size.width())
            << quint8(size.height() >= 256 ? 0 : size.height()) << quint8(0) << quint8(0) << quint16(1)
            << quint16(bits) << quint32(data[i].size()) << offset;
        offset += quint32(data[i].size());
    }
    for (const QByteArray &d : data)
        out.writeRawData(d.constData(), int(d.size()));
    return file;
}

} // namespace assetgen
