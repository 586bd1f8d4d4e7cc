// The preview's decode of a JPEG stream at an eighth, which reads a
// progressive stream's first DC scans with the program's own reader, against
// libjpeg's own decode from those scans: where libjpeg decodes the stream and
// the program reports no fault, every pixel must be libjpeg's within a level,
// and where libjpeg refuses it (but for a colour conversion it lacks, which
// the program does itself) the program must report the fault.
// A refusal is an Error; anything else (a crash, a leak, a sanitizer report,
// another exception, a pixel further off) is a finding.

#include "base/error.h"
#include "files/jpeg_codec.h"
#include "support/libjpeg_dc_only.h"

#include <QBuffer>

#include <cstdio> // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Inputs claiming more than a megapixel are skipped, as the picture targets
// skip them.
constexpr qint64 kMaxFuzzedPixels = 1024 * 1024;

int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])),
                                std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
    }
    return largest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QSize picture;
    try {
        QBuffer header;
        header.setData(bytes);
        header.open(QIODevice::ReadOnly);
        picture = vantrel::readJpegHeader(header).size;
    } catch (const vantrel::Error &) {
        return 0;
    }
    if (picture.isEmpty() || qint64(picture.width()) * picture.height() > kMaxFuzzedPixels)
        return 0;

    const QSize eighth((picture.width() + 7) / 8, (picture.height() + 7) / 8);
    vantrel::JpegDecoding decoded;
    try {
        decoded = vantrel::decodeJpeg(bytes, vantrel::JpegRequest{{}, eighth, nullptr});
    } catch (const vantrel::Error &) {
        return 0;
    }
    if (decoded.faultCode != 0 || decoded.image.isNull())
        return 0;
    int fault = 0;
    const QImage expected = libjpegDcOnly(bytes, &fault);
    if (expected.isNull() && fault != JERR_CONVERSION_NOTIMPL) {
        std::fprintf(stderr, "libjpeg refuses the stream with fault %d, the program decodes it\n", fault);
        std::abort();
    }
    if (expected.isNull() || expected.size() != decoded.image.size())
        return 0; // not decoded at an eighth alone: a picture smaller than its room
    const int difference = largestDifference(decoded.image.convertToFormat(QImage::Format_RGB32), expected);
    if (difference > 1) {
        std::fprintf(stderr, "%d levels from libjpeg's pixels\n", difference);
        std::abort();
    }
    return 0;
}
