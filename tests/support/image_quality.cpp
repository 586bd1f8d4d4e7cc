#include "support/image_quality.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

QImage rgb32(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = rgb32(a), y = rgb32(b);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int d[3] = {qRed(p[column]) - qRed(q[column]), qGreen(p[column]) - qGreen(q[column]),
                              qBlue(p[column]) - qBlue(q[column])};
            squares += double(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
    }
    if (squares == 0)
        return std::numeric_limits<double>::infinity();
    const double meanSquare = squares / (3.0 * x.width() * x.height());
    return 10 * std::log10(255.0 * 255.0 / meanSquare);
}

QImage halved(const QImage &picture)
{
    const QImage source = rgb32(picture);
    QImage half(source.size() / 2, QImage::Format_RGB32);
    for (int row = 0; row < half.height(); ++row) {
        const auto *upper = reinterpret_cast<const QRgb *>(source.constScanLine(2 * row));
        const auto *lower = reinterpret_cast<const QRgb *>(source.constScanLine(2 * row + 1));
        auto *out = reinterpret_cast<QRgb *>(half.scanLine(row));
        for (int column = 0; column < half.width(); ++column) {
            const QRgb four[4] = {upper[2 * column], upper[2 * column + 1], lower[2 * column],
                                  lower[2 * column + 1]};
            int r = 2, g = 2, b = 2;
            for (const QRgb pixel : four) {
                r += qRed(pixel);
                g += qGreen(pixel);
                b += qBlue(pixel);
            }
            out[column] = qRgb(r / 4, g / 4, b / 4);
        }
    }
    return half;
}

QImage doubled(const QImage &picture)
{
    return rgb32(picture).scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

double edgeEnergy(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double energy = 0;
    for (int row = 0; row + 1 < grey.height(); ++row) {
        const uchar *line = grey.constScanLine(row);
        const uchar *below = grey.constScanLine(row + 1);
        for (int column = 0; column + 1 < grey.width(); ++column) {
            const int across = line[column + 1] - line[column];
            const int down = below[column] - line[column];
            energy += double(across * across + down * down);
        }
    }
    return energy;
}

int steepSteps(const QImage &picture, int step)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    int steps = 0;
    for (int row = 0; row < grey.height(); ++row) {
        const uchar *line = grey.constScanLine(row);
        const uchar *below = row + 1 < grey.height() ? grey.constScanLine(row + 1) : nullptr;
        for (int column = 0; column < grey.width(); ++column) {
            if (column + 1 < grey.width() && std::abs(line[column + 1] - line[column]) > step)
                ++steps;
            if (below && std::abs(below[column] - line[column]) > step)
                ++steps;
        }
    }
    return steps;
}

double fineDetail(const QImage &picture)
{
    const QImage source = rgb32(picture);
    const QImage blocks = doubled(halved(source));
    double squares = 0;
    for (int row = 0; row < blocks.height(); ++row) {
        for (int column = 0; column < blocks.width(); ++column) {
            const QRgb p = source.pixel(column, row), q = blocks.pixel(column, row);
            const int d[3] = {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)};
            squares += double(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        }
    }
    return squares / (3.0 * blocks.width() * blocks.height());
}
