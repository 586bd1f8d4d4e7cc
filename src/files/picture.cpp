/*
 * Builds whole or partly decoded pictures and computes the decoding limit.
 */
#include "files/picture.h"

#include <QImageReader>

namespace vantrel {

// m_pixels is declared last, so sizes are read before the move.
Picture::Picture(PictureKind kind, QImage pixels)
    : m_kind(kind), m_size(pixels.size()), m_decoded(QPoint(), m_size), m_pixels(std::move(pixels))
{
}

Picture::Picture(PictureKind kind, QSize size, QImage part, QPoint partOrigin)
    : m_kind(kind), m_size(size), m_decoded(partOrigin, part.size()), m_pixels(std::move(part))
{
}

qint64 largestPicturePixels()
{
    // 128 MB gives 33,554,432 pixels.
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
}

} // namespace vantrel
