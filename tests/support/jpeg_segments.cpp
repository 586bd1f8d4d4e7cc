#include "support/jpeg_segments.h"

namespace {

int be16(const QByteArray &bytes, qsizetype at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

} // namespace

const JpegSegment *JpegLayout::first(quint8 marker) const
{
    for (const JpegSegment &s : segments)
        if (s.marker == marker)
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
    if (stream.size() < 4 || quint8(stream[0]) != 0xFF || quint8(stream[1]) != 0xD8)
        return layout;
    qsizetype at = 2;
    while (at + 4 <= stream.size() && quint8(stream[at]) == 0xFF) {
        const quint8 marker = quint8(stream[at + 1]);
        const int length = be16(stream, at + 2);
        if (length < 2 || at + 2 + length > stream.size())
            return layout;
        layout.segments.append({marker, stream.mid(at + 4, length - 2)});
        at += 2 + length;
        if (marker == 0xDA) {
            layout.valid = true;
            break;
        }
    }
    layout.endsWithEoi = stream.endsWith(QByteArray("\xFF\xD9"));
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
        frame.components.append({quint8(p[c]), quint8(p[c + 1]) >> 4, quint8(p[c + 1]) & 15, quint8(p[c + 2])});
    }
    return frame;
}
