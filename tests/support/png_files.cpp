/*
 * Writes PNG streams with Qt and alters bytes in copies of them. The altering functions find a
 * chunk with pngChunkOffset, overwrite bytes at fixed distances from it, and can have
 * fixChecksumAt recompute its CRC, so that a decoder gets past the checksum and meets the change
 * itself.
 */
#include "support/png_files.h"

#include <QBuffer>
#include <QtEndian>

#include <array>

namespace {

// The chunk checksum: CRC-32 of the type and data.
quint32 crc32(const char *bytes, qsizetype size)
{
    // Built once, on the first call: entry n is the remainder of byte n under the reflected CRC-32
    // polynomial.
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

void fixChecksumAt(QByteArray &png, qsizetype chunk)
{
    const quint32 length = qFromBigEndian<quint32>(png.constData() + chunk);
    // The checksum covers type and data but not the length field. For a 13-byte header chunk that
    // is 17 bytes from chunk + 4, with the result stored at chunk + 21.
    qToBigEndian(crc32(png.constData() + chunk + 4, qsizetype(length) + 4), png.data() + chunk + 8 + length);
}

} // namespace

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
    // The signature takes the first 8 bytes.
    qsizetype chunk = 8;
    while (chunk + 12 <= png.size()) {
        if (png.mid(chunk + 4, 4) == QByteArray(type, 4))
            return chunk;
        // Length, type and checksum add 12 bytes to the data: from 8, a 13-byte header chunk leads
        // to 33.
        chunk += 12 + qsizetype(qFromBigEndian<quint32>(png.constData() + chunk));
    }
    return -1;
}

QByteArray withPngDataByteChanged(const QByteArray &png, const char type[4], qsizetype index,
                                  bool fixChecksum)
{
    QByteArray changed = png;
    const qsizetype chunk = pngChunkOffset(png, type);
    // The chunk must exist and index must lie within its data. Inverting guarantees that the byte
    // really changes.
    changed[chunk + 8 + index] = char(~changed[chunk + 8 + index]);
    if (fixChecksum)
        fixChecksumAt(changed, chunk);
    return changed;
}

QByteArray withPngSize(const QByteArray &png, quint32 width, quint32 height)
{
    QByteArray changed = png;
    const qsizetype header = pngChunkOffset(png, "IHDR");
    // Width and height are the first two fields of the header's data; the compressed pixels still
    // have the old size.
    qToBigEndian(width, changed.data() + header + 8);
    qToBigEndian(height, changed.data() + header + 12);
    fixChecksumAt(changed, header);
    return changed;
}
