#include "files/picture_reduction.h"

#include "files/jpeg_codec.h"

#include <QRectF>

#include <cmath>

namespace vantrel {

namespace {

// a * b / c, rounded to the nearest, at least 1.
int scaledSide(qint64 a, qint64 b, qint64 c)
{
    return int(std::max<qint64>(1, (2 * a * b + c) / (2 * c)));
}

// How many times the result's side a decode at an eighth keeps at least, so
// that the area-weighted mean still sees several decoded pixels across each
// pixel of the result.
constexpr int kDecodeMargin = 4;

} // namespace

QSize reducedSize(QSize picture, QSize box, Reduction how)
{
    if (how == Reduction::Fill)
        return box;
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    const qint64 w = picture.width(), h = picture.height();
    if (w * box.height() >= h * box.width())
        return QSize(box.width(), scaledSide(h, box.width(), w));
    return QSize(scaledSide(w, box.height(), h), box.height());
}

QRect reducedPart(QSize picture, QSize box, Reduction how)
{
    const QRect whole(QPoint(), picture);
    if (how == Reduction::Fit || picture.isEmpty() || box.isEmpty())
        return whole;
    const qint64 w = picture.width(), h = picture.height();
    QSize part = picture;
    if (w * box.height() > h * box.width())
        part.setWidth(std::min(picture.width(), scaledSide(h, box.width(), box.height())));
    else
        part.setHeight(std::min(picture.height(), scaledSide(w, box.height(), box.width())));
    return QRect(QPoint((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2), part);
}

QImage reducePicture(const QImage &picture, QSize box, Reduction how)
{
    if (picture.isNull() || box.isEmpty())
        return QImage();
    QImage part = picture.copy(reducedPart(picture.size(), box, how))
                      .convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                 : QImage::Format_RGB32);
    part.setDevicePixelRatio(1);
    const QSize size = reducedSize(picture.size(), box, how);
    if (part.size() == size)
        return part;
    QImage reduced = part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(1);
    return reduced;
}

QImage reduceJpeg(QIODevice &stream, QSize picture, QSize box, Reduction how, const std::atomic<bool> *stop)
{
    if (picture.isEmpty() || box.isEmpty())
        return QImage();
    // Decoded at an eighth, each decoded pixel is the mean of a block of
    // eight by eight: when that leaves the part kDecodeMargin times the
    // box's size, the mean of those means is the whole picture's. libjpeg's
    // scales between an eighth and the whole one are not means, and soften
    // or sharpen edges: a picture too small for an eighth is decoded whole.
    const QRect part = reducedPart(picture, box, how);
    const QSize target = reducedSize(picture, box, how) * kDecodeMargin;
    const QSize room(scaledSide(picture.width(), target.width(), part.width()),
                     scaledSide(picture.height(), target.height(), part.height()));
    JpegRequest request;
    if ((picture.width() + 7) / 8 >= room.width() && (picture.height() + 7) / 8 >= room.height())
        request.fitInto = room;
    request.stop = stop;
    const QImage decoded = decodeJpeg(stream, request).image;
    if (decoded.isNull())
        return QImage();
    // The part, in the decoded picture's coordinates.
    const double sx = double(decoded.width()) / picture.width();
    const double sy = double(decoded.height()) / picture.height();
    const QRect decodedPart = QRectF(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy)
                                  .toRect()
                                  .intersected(decoded.rect());
    QImage reduced =
        decoded.copy(decodedPart)
            .scaled(reducedSize(picture, box, how), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(1);
    return reduced;
}

} // namespace vantrel
