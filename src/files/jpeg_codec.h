#pragma once

#include "files/picture.h"

#include <QByteArray>
#include <QImage>

#include <atomic>

class QIODevice;

namespace vantrel {

class Error;

// "JPEG error #n", n being libjpeg's own message number.
Error jpegError(int messageCode);

// The largest pixel buffer the decoder fills, and the largest picture whose
// coefficients it holds whole (a stream of several scans, such as a
// progressive one): as many pixels as a square of this side.
inline constexpr qint64 kMaxJpegSide = 8192;
inline constexpr qint64 kMaxJpegPixels = kMaxJpegSide * kMaxJpegSide;

struct JpegRequest
{
    // The part wanted of a picture of the given size; the whole picture when
    // empty. Only that part is decoded to pixels, yet the whole stream is
    // read, so a fault anywhere in it is still found.
    VisiblePart part;
    // When valid, the picture is decoded at the smallest of libjpeg's scales
    // (in eighths) that keeps it no smaller than it is once reduced to fit
    // this size with its aspect kept; the caller finishes the reduction. At
    // an eighth, a progressive stream is read only as far as its first DC
    // coefficients, and faults beyond are not looked for. A picture still
    // many times the size at an eighth comes back already reduced to fit.
    QSize fitInto;
    // When given, the decode stops as soon as it sees the flag set, with
    // Error("JPEG decoding stopped"), wherever it is in the stream.
    const std::atomic<bool> *stop = nullptr;
    // With fitInto given: a progressive stream that would be decoded at a quarter
    // is decoded at an eighth instead, from its DC scans alone, so at least
    // half the size asked; any larger scale holds every coefficient of the
    // picture.
    bool eighthOfProgressive = false;
};

struct JpegDecoding
{
    // The whole picture's size, at the scale decoded; empty for an empty
    // stream, which libjpeg refuses with faultCode.
    QSize size;
    // The part decoded, in 32-bit colour. After a fault only the rows decoded
    // before it are opaque; the rest is transparent.
    QImage image;
    // Where the part lies in the whole picture.
    QPoint origin;
    // libjpeg's message number of a fault in the image data; 0 when none.
    int faultCode = 0;
};

// Decodes the stream that the device reads, block by block. Header faults,
// pictures over the limits above, and streams whose decoding would take
// more than 256 MiB or about a second of work, throw; faults in the image
// data are returned in faultCode.
JpegDecoding decodeJpeg(QIODevice &stream, const JpegRequest &request = {});
JpegDecoding decodeJpeg(const QByteArray &stream, const JpegRequest &request = {});

struct JpegHeader
{
    QSize size;
    // The payload of the first APP1 segment that is an Exif block (it starts
    // "Exif\0\0"); empty when there is none.
    QByteArray exif;
};

// Reads the stream's markers as far as its first scan, none of its image
// data. Throws Error for a header fault and for an empty stream.
JpegHeader readJpegHeader(QIODevice &stream);

// libjpeg's forward DCT. The floating-point one may round differently from
// one processor to another; the accurate integer one gives the same bytes
// everywhere.
enum class JpegDct { FloatingPoint, Integer };

struct JpegEncoding
{
    int quality = 90;
    bool progressive = false;
    // Of a progressive stream: libjpeg's standard scans, the later of which
    // refine the bits of the earlier ones; else one scan of the DC
    // coefficients, then one of all AC coefficients per component, which
    // decodes to the same pixels at half the decoder's work.
    bool refinementScans = true;
    bool fullChroma = false; // 1x1 sampling for every component
    int jfifMinorVersion = 1;
    int restartRows = 0; // a restart marker after every so many rows of blocks; 0 for none
    JpegDct dct = JpegDct::FloatingPoint;
};

// Encodes the picture as a JFIF stream: RGB input, libjpeg's defaults, the
// chosen DCT, then the quality with baseline tables forced.
QByteArray encodeJpeg(const QImage &picture, const JpegEncoding &settings);

} // namespace vantrel
