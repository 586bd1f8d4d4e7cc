/*
 * Holds a private copy of a bitmap and encodes it on demand, so assign comes before compress.
 */
#include "files/jpeg_image.h"

namespace vantrel {

void JpegImage::assign(const QImage &bitmap)
{
    m_stream.clear();
    m_bitmap = bitmap.copy();
}

void JpegImage::compress()
{
    m_stream = encodeJpeg(m_bitmap, m_settings);
}

} // namespace vantrel
