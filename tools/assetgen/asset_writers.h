#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Encoders for the exact kinds of the built-in pictures.
namespace assetgen {

// Windows BMP, 40-byte header, uncompressed, bottom-up, 24 bits per pixel.
QByteArray bmp24(const QImage &image);
// Windows BMP with a full 256-colour palette, 8 bits per pixel.
QByteArray bmp8(const QImage &image);
// Progressive JPEG in four scans (DC, then the AC of each component), YCbCr
// without chroma subsampling, JFIF 1.02, integer DCT.
QByteArray progressiveJpeg(const QImage &image);

// PNG, as Qt writes it, without the image's device-pixel ratio.
QByteArray png(const QImage &image);

struct IconImage
{
    QImage image;
    int bitsPerPixel; // 8 (palette) or 32 (with alpha)
};
// An icon file whose images are stored as device-independent bitmaps, in order.
QByteArray icon(const QList<IconImage> &images);

} // namespace assetgen
