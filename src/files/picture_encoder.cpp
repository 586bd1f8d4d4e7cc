/*
 * Turns an image into file bytes in memory, through the program's JPEG encoder or Qt's image
 * writer.
 */
#include "files/picture_encoder.h"

#include "base/error.h"
#include "files/jpeg_codec.h"

#include <QBuffer>
#include <QImageWriter>

namespace vantrel {

QByteArray encodePicture(const QImage &picture, PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return encodeJpeg(picture, JpegEncoding{.quality = 90, .progressive = false});
    case PictureFormat::Png:
        return encodePictureWithQt(picture, "png");
    }
    // Reached only with a value that is none of the enumerators.
    throw Error(QStringLiteral("No such picture format"));
}

QByteArray encodePictureWithQt(const QImage &picture, const QByteArray &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Fills bytes through buffer; on failure the throw discards whatever was written.
    if (!writer.write(picture))
        throw Error(writer.errorString());
    return bytes;
}

} // namespace vantrel
