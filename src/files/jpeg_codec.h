#pragma once

#include <QByteArray>
#include <QImage>

namespace vantrel {

class Error;

// "JPEG error #n", n being libjpeg's own message number.
Error jpegError(int messageCode);

// Largest picture the decoder accepts: as many pixels as a square of this
// side (256 MiB of 32-bit pixels).
inline constexpr qint64 kMaxJpegSide = 8192;
inline constexpr qint64 kMaxJpegPixels = kMaxJpegSide * kMaxJpegSide;

struct JpegDecoding
{
    // Full-size picture. After a fault only the rows decoded before it are
    // opaque; the rest is transparent.
    QImage image;
    // libjpeg's message number of a fault in the image data; 0 when none.
    int faultCode = 0;
};

// Decodes the whole stream to 32-bit colour. Header faults and pictures over
// kMaxJpegPixels throw; faults in the image data are returned in faultCode.
JpegDecoding decodeJpeg(const QByteArray &stream);

// libjpeg's forward DCT. The floating-point one may round differently from
// one processor to another; the accurate integer one gives the same bytes
// everywhere.
enum class JpegDct { FloatingPoint, Integer };

struct JpegEncoding
{
    int quality = 90;
    bool progressive = false;
    bool fullChroma = false; // 1x1 sampling for every component
    int jfifMinorVersion = 1;
    JpegDct dct = JpegDct::FloatingPoint;
};

// Encodes the picture as a JFIF stream: RGB input, libjpeg's defaults, the
// chosen DCT, then the quality with baseline tables forced.
QByteArray encodeJpeg(const QImage &picture, const JpegEncoding &settings);

} // namespace vantrel
