// Writes a synthetic camera photo for the benchmarks, with the program's own
// encoder (quality 90, 4:2:0): soft light and colour gradients, shapes at
// several scales and sensor-like grain, so that it codes about as densely as
// a real photo (a 6000 x 4000 one comes to some 8 MB). A "camera" photo is
// baseline with a restart marker after every row of blocks and an Exif block
// holding a 160-pixel-wide thumbnail of the same picture, as cameras write.
//   test_photo FILE WIDTH HEIGHT [progressive | camera]
#include "files/jpeg_codec.h"
#include "support/exif_block.h"

#include <QFile>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A repeatable pseudo-random value in [-1, 1] for a pixel.
float grain(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFF) / 32767.5f - 1.0f;
}

int clampToByte(float v)
{
    return v < 0 ? 0 : v > 255 ? 255 : int(v);
}

QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const float w = float(width), h = float(height);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const float v = float(y) / h;
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / w;
            const float light = 150 + 60 * std::sin(3.1f * u + 1.3f * v) * std::cos(2.3f * v);
            const float shapes = 28 * std::sin(40 * u * (1 + v)) * std::sin(31 * v + 9 * u) +
                                 14 * std::sin(230 * u + 170 * v * v);
            const float noise = 13 * grain(std::uint32_t(x), std::uint32_t(y));
            const float luma = light + shapes + noise;
            row[x] = qRgb(clampToByte(luma + 40 * v - 10), clampToByte(luma + 15 * std::sin(7 * u)),
                          clampToByte(luma - 45 * v + 20));
        }
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: test_photo FILE WIDTH HEIGHT [progressive | camera]\n");
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const char *kind = argc > 4 ? argv[4] : "";
    vantrel::JpegEncoding settings;
    settings.progressive = std::strcmp(kind, "progressive") == 0;
    const bool camera = std::strcmp(kind, "camera") == 0;
    if (camera)
        settings.restartRows = 1;
    const QImage picture = photo(width, height);
    QByteArray stream = vantrel::encodeJpeg(picture, settings);
    if (camera) {
        const QImage small = picture.scaled(160, (160 * height + width / 2) / width, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
        const QByteArray thumbnail = vantrel::encodeJpeg(small, vantrel::JpegEncoding{});
        stream = withApp1(stream, exifPayload(1, thumbnail));
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
