#include "files/picture_reduction.h"

#include "files/exif_thumbnail.h"
#include "files/jpeg_codec.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Where each column (or row) of a picture's part falls in the reduced
// picture: into one cell, or across the border of two, with the share of it
// that falls in each. Measured in units of which a pixel of the part holds
// reduced and a cell of the result holds part.
struct Spread
{
    int cell;
    qint64 first;  // in cell
    qint64 second; // in cell + 1
};

std::vector<Spread> spreadOf(int part, int reduced)
{
    std::vector<Spread> spread(size_t(part), Spread{});
    for (int i = 0; i < part; ++i) {
        const qint64 start = qint64(i) * reduced, end = start + reduced;
        const int cell = int(start / part);
        const qint64 first = std::min(end, qint64(cell + 1) * part) - start;
        spread[size_t(i)] = {cell, first, reduced - first};
    }
    return spread;
}

// The part of the picture reduced to the size, each pixel of the result the
// area-weighted mean of the pixels it covers, in premultiplied 32-bit colour
// when the picture has transparency: the picture is taken a row at a time,
// so that no whole copy of it in 32 bits is ever made.
QImage areaMean(const QImage &picture, QRect part, QSize size)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const std::vector<Spread> across = spreadOf(part.width(), size.width());
    const std::vector<Spread> down = spreadOf(part.height(), size.height());
    // Per cell of two rows of the result, the current and the next: blue,
    // green, red and alpha, weighted.
    const size_t width = size_t(size.width());
    std::vector<quint64> sums(2 * 4 * (width + 1));
    std::vector<quint64> rowSums(4 * (width + 1));
    QImage reduced(size, format);
    const qint64 divisor = qint64(part.width()) * part.height();
    const auto emitRow = [&](int y) {
        auto *out = reinterpret_cast<QRgb *>(reduced.scanLine(y));
        for (size_t x = 0; x < width; ++x) {
            const quint64 *cell = &sums[4 * x];
            const auto mean = [&](int channel) { return int((cell[channel] + divisor / 2) / divisor); };
            out[x] = qRgba(mean(2), mean(1), mean(0), alpha ? mean(3) : 255);
        }
        // The next row becomes the current one.
        std::copy(sums.begin() + 4 * (width + 1), sums.end(), sums.begin());
        std::fill(sums.begin() + 4 * (width + 1), sums.end(), 0);
    };
    for (int y = 0; y < part.height(); ++y) {
        const QImage row = picture.copy(part.x(), part.y() + y, part.width(), 1).convertToFormat(format);
        const auto *pixels = reinterpret_cast<const QRgb *>(row.constScanLine(0));
        std::fill(rowSums.begin(), rowSums.end(), 0);
        for (int x = 0; x < part.width(); ++x) {
            const QRgb pixel = pixels[x];
            const quint64 channels[4] = {quint64(qBlue(pixel)), quint64(qGreen(pixel)), quint64(qRed(pixel)),
                                         quint64(qAlpha(pixel))};
            const Spread &s = across[size_t(x)];
            for (int c = 0; c < 4; ++c) {
                rowSums[4 * size_t(s.cell) + c] += channels[c] * quint64(s.first);
                rowSums[4 * size_t(s.cell + 1) + c] += channels[c] * quint64(s.second);
            }
        }
        const Spread &s = down[size_t(y)];
        for (size_t i = 0; i < 4 * width; ++i) {
            sums[i] += rowSums[i] * quint64(s.first);
            sums[4 * (width + 1) + i] += rowSums[i] * quint64(s.second);
        }
        // The row's share reaches past its cell's end: that cell is complete.
        const bool last = y + 1 == part.height();
        if (last || down[size_t(y + 1)].cell != s.cell)
            emitRow(s.cell);
    }
    reduced.setDevicePixelRatio(1);
    return reduced;
}

// The part of the picture brought to the size, which is no larger than it
// unless the part is no larger than the box.
QImage reducedPart(const QImage &picture, QRect part, QSize size)
{
    // A fill of a narrow picture can enlarge its part, which is then no
    // larger than the box.
    if (part.size() != size && part.width() >= size.width() && part.height() >= size.height())
        return areaMean(picture, part, size);
    QImage copied = picture.copy(part).convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    copied.setDevicePixelRatio(1);
    if (copied.size() == size)
        return copied;
    QImage enlarged = copied.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    enlarged.setDevicePixelRatio(1);
    return enlarged;
}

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

QImage reducePicture(const QImage &picture, QSize box, Reduction how, int orientation)
{
    const QSize shown = orientedSize(picture.size(), orientation);
    return reducePicture(picture, reducedPart(shown, box, how), reducedSize(shown, box, how), orientation);
}

QImage reducePicture(const QImage &picture, QRect part, QSize size, int orientation)
{
    if (picture.isNull() || size.isEmpty() || part.isEmpty())
        return QImage();
    // The part and the size are of the picture turned, and the reduction
    // made of the picture as stored, then turned: the area mean turns with
    // the picture, and no turned copy of it is made.
    const QSize shown = orientedSize(picture.size(), orientation);
    const QRect storedPart = orientedRect(part, shown, inverseOrientation(orientation));
    return orientedImage(reducedPart(picture, storedPart, orientedSize(size, orientation)), orientation);
}

QImage reduceJpeg(QIODevice &stream, QSize stored, QSize box, Reduction how, const std::atomic<bool> *stop,
                  int orientation)
{
    const QSize picture = orientedSize(stored, orientation);
    return reduceJpeg(stream, stored, reducedPart(picture, box, how), reducedSize(picture, box, how), stop,
                      orientation);
}

QImage reduceJpeg(QIODevice &stream, QSize stored, QRect part, QSize size, const std::atomic<bool> *stop,
                  int orientation)
{
    if (stored.isEmpty() || size.isEmpty() || part.isEmpty())
        return QImage();
    // Decoded at an eighth, each decoded pixel is the mean of a block of
    // eight by eight: when that leaves the part kDecodeMargin times the
    // box's size, the mean of those means is the whole picture's. libjpeg's
    // scales between an eighth and the whole one are not means, and soften
    // or sharpen edges: a picture too small for an eighth is decoded whole.
    // The part and the room are of the picture as turned.
    const QSize picture = orientedSize(stored, orientation);
    const QSize target = size * kDecodeMargin;
    const QSize room(scaledSide(picture.width(), target.width(), part.width()),
                     scaledSide(picture.height(), target.height(), part.height()));
    JpegRequest request;
    if ((picture.width() + 7) / 8 >= room.width() && (picture.height() + 7) / 8 >= room.height())
        request.fitInto = orientedSize(room, orientation);
    request.stop = stop;
    const QImage decoded = orientedImage(decodeJpeg(stream, request).image, orientation);
    if (decoded.isNull())
        return QImage();
    // The part, in the decoded picture's coordinates.
    const double sx = double(decoded.width()) / picture.width();
    const double sy = double(decoded.height()) / picture.height();
    const QRect decodedPart = QRectF(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy)
                                  .toRect()
                                  .intersected(decoded.rect());
    QImage reduced = decoded.copy(decodedPart).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(1);
    return reduced;
}

} // namespace vantrel
