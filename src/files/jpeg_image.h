#pragma once

#include <QByteArray>
#include <QImage>

namespace vantrel {

// A JPEG picture object: a copy of a bitmap and, once compressed, its encoded
// stream. Quality 90, colour, baseline.
class JpegImage
{
public:
    // Drops the encoded stream and takes a copy of the bitmap.
    void assign(const QImage &bitmap);
    // Encodes the copy as the picture encoder's JPEG; throws jpegError on a
    // library fault.
    void compress();

    const QImage &bitmap() const { return m_bitmap; }
    const QByteArray &stream() const { return m_stream; }

private:
    QImage m_bitmap;
    QByteArray m_stream;
};

} // namespace vantrel
