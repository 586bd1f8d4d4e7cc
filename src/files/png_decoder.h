#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>

#include <atomic>

class QIODevice;

namespace vantrel {

// The program's own PNG reading, on libpng: the picture's pixels and nothing
// else. Of the ancillary chunks only the transparency is read; every text,
// colour profile and unknown chunk is passed over unread, the image data is
// inflated no further than the declared picture needs, and reading stops at
// its last row. Faults never reach standard error.

struct PngRequest
{
    // Checked between rows; once set, the decode throws.
    const std::atomic<bool> *stop = nullptr;
    // Keys of uncompressed text (tEXt) chunks to read, each of at most a few
    // kilobytes; every other text is passed over.
    QList<QByteArray> texts;
};

struct PngPicture
{
    // 32-bit colour: Format_ARGB32 when the stream holds transparency (an
    // alpha channel or a transparency chunk), else Format_RGB32.
    QImage image;
    // The texts asked for that the stream holds, by key.
    QHash<QByteArray, QByteArray> texts;
};

// The size that the stream's header declares, read from where the device
// stands without moving it; an invalid size when it does not begin as a PNG
// stream with a header.
QSize pngSize(QIODevice &device);

// Decodes the PNG stream from where the device stands. Throws Error("PNG
// image is not valid") for a stream that is damaged, cut short, holds more
// or less image data than its picture or claims a picture of more than
// largestPicturePixels() (picture.h), and Error("PNG decoding stopped") once the stop
// flag is set.
PngPicture decodePng(QIODevice &device, const PngRequest &request = {});

} // namespace vantrel
