/*
 * Builds PNG streams chunk by chunk and alters finished ones. chunk() frames data with its length,
 * type and checksum, and the builders join such chunks behind the PNG signature. The altering
 * functions work on a copy, find their place with pngChunkOffset and recompute the checksum where
 * the chunk is to stay valid. Long runs of zeros go through deflateZeros, which feeds zlib from
 * one shared block.
 */
#include "support/png_files.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <array>

#include <zlib.h>

namespace {

// The chunk checksum: CRC-32 of the type and data.
quint32 crc32(const char *bytes, qsizetype size)
{
    // Built once, on the first call: each entry is the effect of shifting one byte value through
    // the bit-reversed polynomial.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ uchar(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray chunk(const char type[4], const QByteArray &data)
{
    // The checksum covers type and data but not the length, hence the + 4. With 13 data bytes the
    // chunk takes 25, and the checksum goes at 8 + 13 = 21.
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(data.size()), bytes.data());
    bytes += QByteArray(type, 4) + data + QByteArray(4, '\0');
    qToBigEndian(crc32(bytes.constData() + 4, data.size() + 4), bytes.data() + 8 + data.size());
    return bytes;
}

// Deflates that many zero bytes, a block at a time, into the stream.
void deflateZeros(z_stream &stream, qint64 zeros, QByteArray &out, bool finish)
{
    static const QByteArray block(1 << 20, '\0');
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // Runs at least once, so that zero bytes asked for with finish still end the stream properly.
    do {
        const qint64 part = std::min<qint64>(zeros, block.size());
        zeros -= part;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.constData()));
        stream.avail_in = uInt(part);
        // Only the last block may finish the stream: 2.5 MiB go in as 1, 1 and 0.5 MiB, the first
        // two without a flush.
        const int flush = finish && zeros == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result;
        // A full output buffer may mean that more is waiting, so deflate is called again; when
        // finishing, until it reports the stream's end.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            result = deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    } while (zeros > 0);
}

QByteArray deflatedZeros(qint64 zeros)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray out;
    deflateZeros(stream, zeros, out, true);
    deflateEnd(&stream);
    return out;
}

void fixChecksumAt(QByteArray &png, qsizetype chunk)
{
    const quint32 length = qFromBigEndian<quint32>(png.constData() + chunk);
    qToBigEndian(crc32(png.constData() + chunk + 4, qsizetype(length) + 4), png.data() + chunk + 8 + length);
}

} // namespace

QImage patternPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // Each channel wraps at 256. Pixel (10, 20) gets red 70, green 220, blue 200 and alpha 130.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) & 255, (y * 11) & 255, (x * y) & 255, (x * 3 + y * 5) & 255));
    return image;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

qsizetype pngChunkOffset(const QByteArray &png, const char type[4])
{
    // Chunks start after the 8-byte signature, and each takes 12 bytes besides its data. IHDR at 8
    // holds 13 bytes, so the next chunk is at 33.
    qsizetype chunk = 8;
    while (chunk + 12 <= png.size()) {
        if (png.mid(chunk + 4, 4) == QByteArray(type, 4))
            return chunk;
        chunk += 12 + qsizetype(qFromBigEndian<quint32>(png.constData() + chunk));
    }
    return -1;
}

QByteArray withPngDataByteChanged(const QByteArray &png, const char type[4], qsizetype index,
                                  bool fixChecksum)
{
    QByteArray changed = png;
    const qsizetype chunk = pngChunkOffset(png, type);
    // The data start 8 bytes into the chunk, after length and type. The chunk must be present and
    // index lie within its data. Inverting changes the byte whatever it was.
    changed[chunk + 8 + index] = char(~changed[chunk + 8 + index]);
    if (fixChecksum)
        fixChecksumAt(changed, chunk);
    return changed;
}

QByteArray withPngSize(const QByteArray &png, quint32 width, quint32 height)
{
    QByteArray changed = png;
    const qsizetype header = pngChunkOffset(png, "IHDR");
    qToBigEndian(width, changed.data() + header + 8);
    qToBigEndian(height, changed.data() + header + 12);
    fixChecksumAt(changed, header);
    return changed;
}

QByteArray withPngChunk(const QByteArray &png, const char type[4], const QByteArray &data)
{
    QByteArray changed = png;
    return changed.insert(pngChunkOffset(png, "IDAT"), chunk(type, data));
}

QByteArray compressedPngText(const QByteArray &key, qint64 zeros)
{
    // One zero byte ends the key, the other names the compression method, deflate.
    return key + QByteArray(2, '\0') + deflatedZeros(zeros);
}

QByteArray blankPng(quint32 width, quint32 height, int bitDepth, int colourType, qint64 trailingZeros)
{
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    // Each row starts with a filter byte, and its bits are rounded up to whole bytes: 10 grey
    // pixels of 1 bit take 1 + 2 = 3 bytes, 10 RGB pixels of 8 bits 1 + 30 = 31.
    const qint64 rowBytes = 1 + (qint64(width) * channels * bitDepth + 7) / 8;
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = char(bitDepth);
    header[9] = char(colourType);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
    // Colour type 3 requires a palette; one entry is enough, as every index is 0.
    if (colourType == 3)
        png += chunk("PLTE", QByteArray(3, '\0'));
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray data;
    deflateZeros(stream, rowBytes * height + trailingZeros, data, true);
    deflateEnd(&stream);
    return png + chunk("IDAT", data) + chunk("IEND", QByteArray());
}

QByteArray interlacedPng(const QImage &image)
{
    // First column and row of each of the seven passes, and the steps between them. A 3x3 picture
    // gives 1, 0, 0, 1, 2, 2 and 3 pixels, 9 in all.
    static constexpr int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    QByteArray rows;
    for (int pass = 0; pass < 7; ++pass) {
        // A pass without columns has no rows in the stream, so not even their filter bytes may be
        // written.
        if (x0[pass] >= image.width())
            continue;
        for (int y = y0[pass]; y < image.height(); y += dy[pass]) {
            rows += '\0';
            for (int x = x0[pass]; x < image.width(); x += dx[pass]) {
                const QRgb pixel = image.pixel(x, y);
                rows += char(qRed(pixel));
                rows += char(qGreen(pixel));
                rows += char(qBlue(pixel));
            }
        }
    }
    QByteArray header(13, '\0');
    qToBigEndian(quint32(image.width()), header.data());
    qToBigEndian(quint32(image.height()), header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    header[12] = 1;
    QByteArray data(qsizetype(compressBound(uLong(rows.size()))), Qt::Uninitialized);
    // Goes in as the room available and comes back as the bytes used, to which data is then cut.
    uLongf size = uLongf(data.size());
    compress(reinterpret_cast<Bytef *>(data.data()), &size, reinterpret_cast<const Bytef *>(rows.constData()),
             uLong(rows.size()));
    data.resize(qsizetype(size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
           chunk("IEND", QByteArray());
}
