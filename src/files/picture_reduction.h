#pragma once

#include <QImage>
#include <QSize>

#include <atomic>

class QIODevice;

namespace vantrel {

// How a picture larger than a box is brought to the box's size.
enum class Reduction {
    // The whole picture, scaled down to fit the box with its aspect kept.
    Fit,
    // The largest centred part of the box's aspect, scaled to the box.
    Fill,
};

// The size a picture of the given size takes once brought to the box: a
// picture that fits the box keeps its size when fitted; otherwise the side
// that limits it becomes the box's and the other is rounded, at least 1.
QSize reducedSize(QSize picture, QSize box, Reduction how);

// The part of the picture that is scaled to the box, in its coordinates.
QRect reducedPart(QSize picture, QSize box, Reduction how);

// The picture brought to the box, each pixel the area-weighted mean of the
// pixels it covers, of the picture turned as the orientation says (1 to 8,
// as Exif numbers them); the result is in 32-bit colour at a device pixel
// ratio of 1, whatever the picture's own ratio.
QImage reducePicture(const QImage &picture, QSize box, Reduction how, int orientation = 1);
// The same for any part of the picture as turned, brought to the size.
QImage reducePicture(const QImage &picture, QRect part, QSize size, int orientation = 1);

// The same for the JPEG stream that the device reads, of a picture of the
// given size as stored, first turned as the orientation says (1 to 8, as
// Exif numbers them): decoded at an eighth (block means) when that still
// leaves several decoded pixels across each pixel of the result, else whole.
// Throws Error as decodeJpeg does, and once the stop flag is set.
QImage reduceJpeg(QIODevice &stream, QSize picture, QSize box, Reduction how,
                  const std::atomic<bool> *stop = nullptr, int orientation = 1);
// The same for any part of the picture as turned, brought to the size.
QImage reduceJpeg(QIODevice &stream, QSize stored, QRect part, QSize size, const std::atomic<bool> *stop,
                  int orientation);

} // namespace vantrel
