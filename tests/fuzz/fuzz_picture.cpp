// The picture loader on any bytes, for the kind that FUZZ_PICTURE_KIND names;
// for JPEG also the portrait's partial decoding and the preview's reduced one.
// A refusal is an Error; anything else (a crash, a leak, a sanitizer report,
// another exception) is a finding.

#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

namespace {

constexpr vantrel::PictureKind kKind = vantrel::PictureKind::FUZZ_PICTURE_KIND;
constexpr qint64 kMaxFuzzedPixels = 1024 * 1024;

// Pixels that the JPEG frame header claims, or 0 when none is found.
qint64 claimedJpegPixels(const QByteArray &bytes)
{
    for (qsizetype i = 0; i + 8 < bytes.size(); ++i) {
        const auto marker = uchar(bytes[i + 1]);
        if (uchar(bytes[i]) == 0xFF && marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC) {
            const auto at = [&](qsizetype k) { return qint64(uchar(bytes[i + k])); };
            return (at(5) << 8 | at(6)) * (at(7) << 8 | at(8));
        }
    }
    return 0;
}

// Pixels that the header of a bitmap or icon claims, as Qt reads it.
qint64 claimedPixels(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer, format).size();
    return qAbs(qint64(size.width()) * size.height());
}

// Inputs claiming more than a megapixel are skipped, as libjpeg-turbo's own
// fuzzers do: decoding them mostly allocates and fills, slowing the search a
// hundredfold. The size limits themselves have their unit tests.
bool claimsTooManyPixels(const QByteArray &bytes)
{
    switch (kKind) {
    case vantrel::PictureKind::Jpeg:
        return claimedJpegPixels(bytes) > kMaxFuzzedPixels;
    case vantrel::PictureKind::Bitmap:
        return claimedPixels(bytes, "bmp") > kMaxFuzzedPixels;
    case vantrel::PictureKind::Icon:
        return claimedPixels(bytes, "ico") > kMaxFuzzedPixels;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (claimsTooManyPixels(bytes))
        return 0;
    try {
        vantrel::readPicture(kKind, bytes);
    } catch (const vantrel::Error &) {
    }
    if constexpr (kKind == vantrel::PictureKind::Jpeg) {
        // The portrait's part, and the picture dialog's preview at a
        // reduced scale and at the smallest one.
        const auto centre = [](QSize size) {
            return QRect((size.width() - 64) / 2, (size.height() - 64) / 2, 64, 64) & QRect(QPoint(), size);
        };
        for (const vantrel::JpegRequest &request :
             {vantrel::JpegRequest{.part = centre}, vantrel::JpegRequest{.fitInto = QSize(160, 120)},
              vantrel::JpegRequest{.fitInto = QSize(1, 1)}}) {
            try {
                vantrel::decodeJpeg(bytes, request);
            } catch (const vantrel::Error &) {
            }
        }
    }
    return 0;
}
