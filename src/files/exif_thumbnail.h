#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

namespace vantrel {

// What a photo's Exif block tells about showing it: the orientation in which
// it is meant to be seen (1 to 8, as Exif numbers them; 1 when the block
// names none or no valid one) and the small JPEG picture a camera stores
// beside the photo (empty when there is none).
struct ExifFacts
{
    int orientation = 1;
    QByteArray thumbnail;
};

// Reads an APP1 segment's payload ("Exif\0\0", then the TIFF structure) with
// libexif. Whatever the bytes, it gives what it can read of them.
ExifFacts readExif(const QByteArray &app1Payload);

// The picture as it is meant to be seen when stored in that orientation:
// mirrored and turned as Exif describes.
QImage orientedImage(const QImage &stored, int orientation);
// The size of a picture of that stored size, once turned so.
QSize orientedSize(QSize stored, int orientation);
// Where a part of a picture of that stored size lies once it is turned so.
QRect orientedRect(QRect part, QSize stored, int orientation);
// The orientation that turns back what that one turns.
int inverseOrientation(int orientation);
// The orientation that shows what that one shows, then turned a number of
// quarter turns clockwise (anticlockwise when negative).
int turnedOrientation(int orientation, int quarterTurns);

// Whether a thumbnail of that size shows a picture of the main picture's
// shape: its height is within one pixel of what its width gives at the main
// picture's aspect, or its width within one pixel of what its height gives.
bool hasSameAspect(QSize thumbnail, QSize picture);

} // namespace vantrel
