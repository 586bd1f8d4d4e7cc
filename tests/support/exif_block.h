#pragma once

#include <QByteArray>

// An APP1 payload as a camera writes it: "Exif\0\0", a little-endian TIFF
// header, the first directory holding the orientation (left out when 0),
// and, when a thumbnail is given, the second directory giving its place and
// length, followed by the thumbnail's bytes.
QByteArray exifPayload(int orientation, const QByteArray &thumbnail);

// The JPEG stream with an APP1 segment of that payload right after its SOI.
QByteArray withApp1(const QByteArray &jpeg, const QByteArray &payload);
