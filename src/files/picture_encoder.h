#pragma once

#include <QByteArray>
#include <QImage>

namespace vantrel {

// The formats the program writes its pictures in.
enum class PictureFormat { Jpeg, Png };

// The picture's bytes: JPEG as the panel picture is exported (quality 90,
// colour, baseline, libjpeg's floating-point DCT; throws jpegError on a
// library fault), PNG through Qt's writer, lossless. Throws Error with the
// writer's reason when PNG cannot be written.
QByteArray encodePicture(const QImage &picture, PictureFormat format);

// The picture's bytes in another format that Qt's writers know, by its
// name ("bmp", "ppm", ...); throws Error with the writer's reason.
QByteArray encodePictureWithQt(const QImage &picture, const QByteArray &format);

} // namespace vantrel
