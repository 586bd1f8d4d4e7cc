#include "support/jpeg_segments.h"

namespace {

int be16(const QByteArray &bytes, qsizetype at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

} // namespace

const JpegSegment *JpegLayout::first(quint8 marker, int occurrence) const
{
    // The count goes down only on a matching marker, so occurrence 2 gives the third match. The
    // pointer leads into segments and is good only while that list is alive and unchanged.
    for (const JpegSegment &s : segments)
        if (s.marker == marker && occurrence-- == 0)
            return &s;
    return nullptr;
}

QList<quint8> JpegLayout::markers() const
{
    QList<quint8> list;
    for (const JpegSegment &s : segments)
        list << s.marker;
    return list;
}

JpegLayout parseJpeg(const QByteArray &stream)
{
    JpegLayout layout;
    layout.endsWithEoi = stream.endsWith(QByteArray("\xFF\xD9"));
    if (stream.size() < 4 || quint8(stream[0]) != 0xFF || quint8(stream[1]) != 0xD8)
        return layout;
    qsizetype at = 2;
    bool scanFound = false;
    while (at + 2 <= stream.size() && quint8(stream[at]) == 0xFF) {
        const quint8 marker = quint8(stream[at + 1]);
        if (marker == 0xD9) {
            layout.segments.append({marker, at, {}});
            break;
        }
        if (at + 4 > stream.size())
            return layout;
        const int length = be16(stream, at + 2);
        if (length < 2 || at + 2 + length > stream.size())
            return layout;
        layout.segments.append({marker, at, stream.mid(at + 4, length - 2)});
        at += 2 + length;
        if (marker == 0xDA) {
            scanFound = true;
            // Entropy-coded data runs to the next marker other than a stuffed
            // zero or a restart marker.
            while (at + 1 < stream.size() && !(quint8(stream[at]) == 0xFF && stream[at + 1] != 0 &&
                                               (quint8(stream[at + 1]) & 0xF8) != 0xD0))
                ++at;
        }
    }
    layout.valid = scanFound;
    return layout;
}

JpegFrame parseFrame(const JpegSegment &sof)
{
    JpegFrame frame;
    const QByteArray &p = sof.payload;
    frame.precision = quint8(p[0]);
    frame.height = be16(p, 1);
    frame.width = be16(p, 3);
    const int count = quint8(p[5]);
    for (int i = 0; i < count; ++i) {
        const qsizetype c = 6 + 3 * i;
        frame.components.append(
            {quint8(p[c]), quint8(p[c + 1]) >> 4, quint8(p[c + 1]) & 15, quint8(p[c + 2])});
    }
    return frame;
}

QByteArray withFrameSize(QByteArray stream, int width, int height)
{
    const JpegLayout layout = parseJpeg(stream);
    const JpegSegment *sof = nullptr;
    // Keeps the first kind found, trying the markers in this order.
    for (const quint8 marker : {0xC0, 0xC2, 0xC9, 0xCA})
        sof = sof ? sof : layout.first(marker);
    if (!sof)
        qFatal("fixture has no baseline or progressive frame");
    // Marker, length and precision take the first five bytes, so height is at 5 and width at 7.
    stream[sof->offset + 5] = char(height >> 8);
    stream[sof->offset + 6] = char(height);
    stream[sof->offset + 7] = char(width >> 8);
    stream[sof->offset + 8] = char(width);
    return stream;
}

QByteArray withScanRepeated(const QByteArray &stream, int scan, int copies)
{
    const JpegLayout layout = parseJpeg(stream);
    const JpegSegment *start = layout.first(0xDA, scan);
    if (!start)
        qFatal("fixture has no scan %d", scan);
    const qsizetype index = start - layout.segments.constData();
    if (index + 1 >= layout.segments.size())
        qFatal("fixture's scan %d has no end", scan);
    const qsizetype end = layout.segments[index + 1].offset;
    const QByteArray bytes = stream.mid(start->offset, end - start->offset);
    return stream.left(end) + bytes.repeated(copies) + stream.mid(end);
}
