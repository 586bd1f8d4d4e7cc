// A photo's header and Exif block on any bytes, as the picture dialog's
// preview reads them: the header read to its first scan, the Exif block
// (libexif), the thumbnail decoded and turned. The bytes are also read as an
// Exif block themselves. A refusal is an Error; anything else (a crash, a
// leak, a sanitizer report, another exception) is a finding.

#include "base/error.h"
#include "files/exif_thumbnail.h"
#include "files/jpeg_codec.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

void showThumbnail(const vantrel::ExifFacts &facts, QSize photo)
{
    if (facts.thumbnail.isEmpty())
        return;
    try {
        const vantrel::JpegDecoding thumbnail = vantrel::decodeJpeg(facts.thumbnail);
        const QImage turned = vantrel::orientedImage(thumbnail.image, facts.orientation);
        vantrel::hasSameAspect(turned.size(), vantrel::orientedSize(photo, facts.orientation));
    } catch (const vantrel::Error &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    showThumbnail(vantrel::readExif(bytes), QSize(6000, 4000));
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        const vantrel::JpegHeader header = vantrel::readJpegHeader(stream);
        showThumbnail(vantrel::readExif(header.exif), header.size);
    } catch (const vantrel::Error &) {
    }
    return 0;
}
