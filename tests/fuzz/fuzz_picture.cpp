// The picture loader on any bytes, for the kind that FUZZ_PICTURE_KIND names;
// for JPEG also the portrait's partial decoding, checked against a whole
// decode, the preview's reduced one, and the portrait's fit and fill, which
// must come out at the size they promise; for bitmaps and icons the dialog's
// preview, refused or the whole read's picture fitted into its room; for
// PNG the program's own decoder must read what Qt's reader reads. A refusal
// is an Error;
// anything else (a crash, a leak, a sanitizer report, another exception, a
// part unlike the whole, a pixel left unwritten) is a finding.

#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "files/picture_reduction.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <cstddef>
#include <cstdint>

namespace {

constexpr vantrel::PictureKind kKind = vantrel::PictureKind::FUZZ_PICTURE_KIND;
constexpr qint64 kMaxFuzzedPixels = 1024 * 1024;

// Pixels that the JPEG frame header claims, or 0 when none is found. The
// markers are walked as libjpeg walks them: bytes other than 0xFF before a
// marker and fill bytes are passed over, and each segment is skipped by its
// length, so a byte pair inside a table is never taken for a frame.
qint64 claimedJpegPixels(const QByteArray &bytes)
{
    const auto at = [&](qsizetype i) { return i < bytes.size() ? qint64(uchar(bytes[i])) : -1; };
    if (at(0) != 0xFF || at(1) != 0xD8)
        return 0;
    qsizetype i = 2;
    for (;;) {
        while (i < bytes.size() && (at(i) != 0xFF || at(i + 1) == 0x00 || at(i + 1) == 0xFF))
            ++i;
        const qint64 marker = at(i + 1);
        if (marker < 0 || marker == 0xD9 || marker == 0xDA)
            return 0;
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return at(i + 6) < 0 ? 0 : (at(i + 3) << 8 | at(i + 4)) * (at(i + 5) << 8 | at(i + 6));
        if (at(i + 1) < 0)
            return 0;
        i += at(i) << 8 | at(i + 1);
    }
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
    case vantrel::PictureKind::Png:
        return claimedPixels(bytes, "png") > kMaxFuzzedPixels;
    }
    return false;
}

// A device that hands out 1 to 64 bytes per read, in an order the input
// decides, so that the decoder's blocks end anywhere in the stream.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(const QByteArray &bytes) : m_bytes(bytes), m_step(uint(qHash(bytes)))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        m_step = m_step * 1103515245u + 12345u;
        const qint64 count = std::min({maxSize, qint64(1 + (m_step >> 16) % 64), m_bytes.size() - m_offset});
        std::memcpy(data, m_bytes.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray &m_bytes;
    uint m_step;
    qint64 m_offset = 0;
};

std::optional<vantrel::JpegDecoding> decode(const QByteArray &bytes, const vantrel::JpegRequest &request,
                                            QString &refusal)
{
    TrickleDevice device(bytes);
    try {
        return vantrel::decodeJpeg(device, request);
    } catch (const vantrel::Error &error) {
        refusal = error.message();
        return std::nullopt;
    }
}

// The portrait's part, and parts at places the input decides, must be what
// a whole decode shows there, with the same fault; a stream that the whole
// decode refuses only for its size may still give a part.
void checkPartsAgainstWholeDecode(const QByteArray &bytes)
{
    QString wholeRefusal;
    const std::optional<vantrel::JpegDecoding> whole = decode(bytes, {}, wholeRefusal);
    const uint place = uint(qHash(bytes));
    const auto centre = [](QSize size) {
        return QRect((size.width() - 64) / 2, (size.height() - 64) / 2, 64, 64) & QRect(QPoint(), size);
    };
    const auto anywhere = [place](QSize size) {
        const QRect rect(int(place % 97), int(place / 97 % 89), int(1 + place / 8633 % 70),
                         int(1 + place / 604310 % 70));
        return rect & QRect(QPoint(), size);
    };
    for (const vantrel::VisiblePart &part : {vantrel::VisiblePart(centre), vantrel::VisiblePart(anywhere)}) {
        QString partRefusal;
        const std::optional<vantrel::JpegDecoding> decoded = decode(bytes, {.part = part}, partRefusal);
        if (!whole) {
            if (!decoded && partRefusal != wholeRefusal)
                qFatal("the part was refused as \"%s\", the whole as \"%s\"", qPrintable(partRefusal),
                       qPrintable(wholeRefusal));
            continue;
        }
        if (!decoded)
            qFatal("the part was refused as \"%s\", the whole decoded", qPrintable(partRefusal));
        if (decoded->size != whole->size || decoded->faultCode != whole->faultCode)
            qFatal("the part's size or fault (%d) differs from the whole's (%d)", decoded->faultCode,
                   whole->faultCode);
        const QRect rect(decoded->origin, decoded->image.size());
        if (!rect.isEmpty() && decoded->image != whole->image.copy(rect)) // copy() of an empty one is all
            qFatal("the part at %d,%d %dx%d differs from the whole decode", rect.x(), rect.y(), rect.width(),
                   rect.height());
    }
}

// The portrait's fit and fill of the picture the stream holds, of the size a
// whole decode gives.
void checkReductions(const QByteArray &bytes)
{
    QString refusal;
    const std::optional<vantrel::JpegDecoding> whole = decode(bytes, {}, refusal);
    if (!whole || whole->size.isEmpty())
        return;
    const QSize box(64, 64);
    for (const vantrel::Reduction how : {vantrel::Reduction::Fit, vantrel::Reduction::Fill}) {
        TrickleDevice device(bytes);
        QImage reduced;
        try {
            reduced = vantrel::reduceJpeg(device, whole->size, box, how);
        } catch (const vantrel::Error &) {
            continue; // a decode at an eighth may meet limits a whole one does not, and the reverse
        }
        if (reduced.size() != vantrel::reducedSize(whole->size, box, how))
            qFatal("a %dx%d picture was reduced to %dx%d", whole->size.width(), whole->size.height(),
                   reduced.width(), reduced.height());
    }
}

// The program's own PNG decoder against Qt's reader: a picture both read
// is the same within a level a channel (16-bit samples are brought to 8
// bits by each in its own way). Either may refuse what the other takes: the
// program's decoder refuses image data past the last row and pictures
// claiming more than Qt's allocation limit holds at 32 bits.
void checkAgainstQt(const QByteArray &bytes, const QImage &loaded)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage qt;
    if (!reader.read(&qt))
        return;
    if (qt.size() != loaded.size())
        qFatal("the PNG picture is %dx%d, Qt reads %dx%d", loaded.width(), loaded.height(), qt.width(),
               qt.height());
    const QImage ours = loaded.convertToFormat(QImage::Format_ARGB32);
    qt = qt.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < qt.height(); ++y) {
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = qt.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1)
                qFatal("the PNG picture's pixel %d,%d is %08x, Qt reads %08x", x, y, a, b);
        }
    }
}

// The picture dialog's preview of a bitmap or icon: refused, or the picture
// that the whole read gave (none: it failed) reduced to fit the room.
void checkPreview(const QByteArray &bytes, std::optional<QSize> whole)
{
    const QSize room(158, 158);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage preview;
    try {
        preview = vantrel::readPicturePreview(kKind, buffer, room);
    } catch (const vantrel::Error &) {
        return;
    }
    if (!whole)
        qFatal("a preview of a picture that cannot be read");
    const QSize fitted = whole->width() <= room.width() && whole->height() <= room.height()
                             ? *whole
                             : whole->scaled(room, Qt::KeepAspectRatio);
    if (preview.size() != (fitted.isEmpty() ? QSize(0, 0) : fitted)) // a null picture is 0 x 0
        qFatal("the preview of a %dx%d picture is %dx%d", whole->width(), whole->height(), preview.width(),
               preview.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (claimsTooManyPixels(bytes))
        return 0;
    std::optional<QSize> whole;
    try {
        const vantrel::LoadedPicture loaded = vantrel::readPicture(kKind, bytes);
        whole = loaded.picture.size();
        if constexpr (kKind == vantrel::PictureKind::Png)
            checkAgainstQt(bytes, loaded.picture.image());
    } catch (const vantrel::Error &) {
    }
    if constexpr (kKind == vantrel::PictureKind::Bitmap || kKind == vantrel::PictureKind::Icon)
        checkPreview(bytes, whole);
    if constexpr (kKind == vantrel::PictureKind::Jpeg) {
        checkPartsAgainstWholeDecode(bytes);
        checkReductions(bytes);
        // The picture dialog's preview at a reduced scale and at the
        // smallest one.
        for (const QSize room : {QSize(160, 120), QSize(1, 1)}) {
            try {
                vantrel::decodeJpeg(bytes, vantrel::JpegRequest{.fitInto = room});
            } catch (const vantrel::Error &) {
            }
        }
    }
    return 0;
}
