/*
 * Detaches a bitmap by deep copy, then encodes that copy to JPEG on request.
 */
#include "files/jpeg_image.h"

#include "files/picture_encoder.h"

namespace vantrel {

void JpegImage::assign(const QImage &bitmap)
{
    m_stream.clear();
    m_bitmap = bitmap.copy();
}

void JpegImage::compress()
{
    m_stream = encodePicture(m_bitmap, PictureFormat::Jpeg);
}

} // namespace vantrel
