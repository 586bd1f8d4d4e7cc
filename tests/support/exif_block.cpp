#include "support/exif_block.h"

#include <QtEndian>

namespace {

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

enum : quint16 { kShort = 3, kLong = 4 };

// One directory entry whose value fits in its four bytes.
void putEntry(QByteArray &tiff, quint16 tag, quint16 type, quint32 value)
{
    put16(tiff, tag);
    put16(tiff, type);
    put32(tiff, 1);
    // A short value sits at the start of the four-byte field, so its two bytes go first and zeros
    // fill the rest.
    if (type == kShort) {
        put16(tiff, quint16(value));
        put16(tiff, 0);
    } else {
        put32(tiff, value);
    }
}

} // namespace

QByteArray exifPayload(int orientation, const QByteArray &thumbnail)
{
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8); // the first directory follows the header
    const quint16 firstEntries = orientation != 0 ? 1 : 0;
    put16(tiff, firstEntries);
    if (orientation != 0)
        putEntry(tiff, 0x0112, kShort, quint32(orientation)); // Orientation
    const quint32 secondDirectory = quint32(tiff.size()) + 4;
    put32(tiff, thumbnail.isEmpty() ? 0 : secondDirectory);
    if (!thumbnail.isEmpty()) {
        constexpr int kEntries = 3;
        const quint32 thumbnailAt = secondDirectory + 2 + 12 * kEntries + 4;
        put16(tiff, kEntries);
        putEntry(tiff, 0x0103, kShort, 6);                        // Compression: JPEG
        putEntry(tiff, 0x0201, kLong, thumbnailAt);               // JPEGInterchangeFormat
        putEntry(tiff, 0x0202, kLong, quint32(thumbnail.size())); // JPEGInterchangeFormatLength
        put32(tiff, 0);
        tiff.append(thumbnail);
    }
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray withApp1(const QByteArray &jpeg, const QByteArray &payload)
{
    QByteArray segment("\xFF\xE1", 2);
    char length[2];
    // JPEG lengths are big-endian and count their own two bytes but not the marker, so a payload
    // can hold at most 65533 bytes.
    qToBigEndian(quint16(payload.size() + 2), length);
    segment.append(length, 2);
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}
