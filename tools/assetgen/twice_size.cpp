/*
 * Walks the small picture pixel by pixel, splits the matching 2 x 2 block of the large one into
 * its channels, and brings the four values of each channel to a sum of four times the small
 * pixel's value. Blocks do not influence each other.
 */
#include "twice_size.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

namespace {

// The four values moved together so that their sum is the target, each kept
// within a byte: what one cannot take goes to the others.
void matchSum(std::array<int, 4> &values, int target)
{
    int missing = target;
    for (int v : values)
        missing -= v;
    // Four rounds are enough: a round that leaves something missing has pushed at least one of the
    // four values to its limit.
    for (int round = 0; round < 4 && missing != 0; ++round) {
        int open = 0;
        for (int v : values)
            open += missing > 0 ? v < 255 : v > 0;
        if (open == 0)
            break;
        // For 250, 100, 100, 100 and target 592, 42 are missing: share 10, rest 2. The first stops
        // at 255, the others reach 111, 110, 110, and the next round spreads the remaining 6 over
        // those three. Division truncates towards zero, so share and rest never oppose the sign of
        // what is missing.
        const int share = missing / open, rest = missing % open;
        int given = 0;
        for (int &v : values) {
            if (missing > 0 ? v == 255 : v == 0)
                continue;
            const int wanted = share + (given++ < std::abs(rest) ? (rest > 0 ? 1 : -1) : 0);
            const int moved = std::clamp(v + wanted, 0, 255) - v;
            v += moved;
        }
        missing = target;
        for (int v : values)
            missing -= v;
    }
}

} // namespace

QImage matchedToPicture(const QImage &twiceSize, const QImage &picture)
{
    QImage matched = twiceSize.convertToFormat(QImage::Format_RGB32);
    const QImage target = picture.convertToFormat(QImage::Format_RGB32);
    Q_ASSERT(matched.size() == target.size() * 2);
    for (int y = 0; y < target.height(); ++y) {
        auto *top = reinterpret_cast<QRgb *>(matched.scanLine(2 * y));
        auto *bottom = reinterpret_cast<QRgb *>(matched.scanLine(2 * y + 1));
        for (int x = 0; x < target.width(); ++x) {
            QRgb *block[4] = {&top[2 * x], &top[2 * x + 1], &bottom[2 * x], &bottom[2 * x + 1]};
            const QRgb wanted = target.pixel(x, y);
            std::array<int, 4> channels[3];
            for (int i = 0; i < 4; ++i) {
                channels[0][i] = qRed(*block[i]);
                channels[1][i] = qGreen(*block[i]);
                channels[2][i] = qBlue(*block[i]);
            }
            matchSum(channels[0], 4 * qRed(wanted));
            matchSum(channels[1], 4 * qGreen(wanted));
            matchSum(channels[2], 4 * qBlue(wanted));
            for (int i = 0; i < 4; ++i)
                *block[i] = qRgb(channels[0][i], channels[1][i], channels[2][i]);
        }
    }
    return matched;
}

} // namespace assetgen
