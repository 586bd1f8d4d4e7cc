#pragma once

#include <QByteArray>
#include <QList>

// The marker segments of a JPEG stream, entropy-coded data skipped.
struct JpegSegment
{
    quint8 marker;      // the byte after 0xFF
    qsizetype offset;   // of the 0xFF in the stream
    QByteArray payload; // without the marker and the length bytes
};

struct JpegLayout
{
    bool valid = false; // starts with SOI, segments well formed, a scan found
    QList<JpegSegment> segments;
    bool endsWithEoi = false;

    // The occurrence-th segment with that marker (from 0), or nullptr.
    const JpegSegment *first(quint8 marker, int occurrence = 0) const;
    QList<quint8> markers() const;
};

JpegLayout parseJpeg(const QByteArray &stream);

// The frame header (SOFn) fields.
struct JpegFrame
{
    int precision = 0, width = 0, height = 0;
    struct Component
    {
        int id, horizontal, vertical, table;
    };
    QList<Component> components;
};

JpegFrame parseFrame(const JpegSegment &sof);

// The stream with its frame header (baseline or progressive, Huffman or
// arithmetic coding) claiming another size; the data stay as they are.
QByteArray withFrameSize(QByteArray stream, int width, int height);

// The stream with its scan of that index (from 0) repeated, the copies
// right after it.
QByteArray withScanRepeated(const QByteArray &stream, int scan, int copies);
