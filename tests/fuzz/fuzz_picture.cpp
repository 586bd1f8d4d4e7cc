// The picture loader on any bytes, for the kind that FUZZ_PICTURE_KIND names.
// A refusal is an Error; anything else (a crash, a leak, a sanitizer report,
// another exception) is a finding.

#include "base/error.h"
#include "files/picture_file.h"

#include <cstddef>
#include <cstdint>

namespace {

// Pixels that the JPEG frame header claims, or 0 when none is found. Inputs
// claiming more than a megapixel are skipped, as libjpeg-turbo's own fuzzers
// do: decoding them only allocates and fills, slowing the search a
// hundredfold. The size limit itself has its unit tests.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (vantrel::PictureKind::FUZZ_PICTURE_KIND == vantrel::PictureKind::Jpeg
        && claimedJpegPixels(bytes) > 1024 * 1024)
        return 0;
    try {
        const vantrel::LoadedPicture loaded = vantrel::readPicture(vantrel::PictureKind::FUZZ_PICTURE_KIND, bytes);
        // Every pixel is read, so one that was never written shows in a
        // memory sanitizer's run.
        const QImage &image = loaded.picture.image();
        quint32 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar *row = image.constScanLine(y);
            for (qsizetype x = 0; x < image.bytesPerLine(); ++x)
                sum += row[x];
        }
        volatile quint32 keep = sum;
        (void)keep;
    } catch (const vantrel::Error &) {
    }
    return 0;
}
