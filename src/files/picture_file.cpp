#include "files/picture_file.h"

#include "files/file_read.h"
#include "files/jpeg_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace vantrel {

namespace {

LoadedPicture readJpeg(QIODevice &stream, const VisiblePart &visible, const std::atomic<bool> *stop)
{
    JpegDecoding decoding = decodeJpeg(stream, JpegRequest{visible, {}, stop});
    // An empty file shows nothing and reports libjpeg's refusal afterwards.
    if (decoding.size.isEmpty())
        return {Picture(), jpegError(decoding.faultCode)};
    LoadedPicture loaded{
        Picture(PictureKind::Jpeg, decoding.size, std::move(decoding.image), decoding.origin),
        std::nullopt};
    if (decoding.faultCode != 0)
        loaded.dataFault = jpegError(decoding.faultCode);
    return loaded;
}

// A device that reads from another and notes whether a reader asked for bytes
// past the end: Qt's BMP reader stops at the end of the data without an
// error and returns the picture with the rows it did not read as they were
// in memory.
class WatchedDevice : public QIODevice
{
public:
    explicit WatchedDevice(QIODevice &source) : m_source(source)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool readPastEnd() const { return m_readPastEnd; }
    qint64 size() const override { return m_source.size() - m_start; }
    bool seek(qint64 position) override
    {
        return QIODevice::seek(position) && m_source.seek(m_start + position);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = m_source.read(data, maxSize);
        if (count < maxSize)
            m_readPastEnd = true;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_source;
    const qint64 m_start = m_source.pos();
    bool m_readPastEnd = false;
};

// A picture of the size and format that the reader's header announces,
// filled with zero bytes; a null picture when the header tells neither or
// the picture would pass Qt's allocation limit (128 MB by default).
QImage zeroFilledTarget(QImageReader &reader)
{
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage();
    const qint64 bytes =
        qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    if (bytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        return QImage();
    QImage target(size, format);
    target.fill(0);
    return target;
}

// Reads with Qt's handler for exactly this format from where the device
// stands, whatever the content looks like, into target when the handler can
// use it (into a zero-filled picture of the header's size and format when
// target is that request); a null picture when the handler fails or the data
// ends before the picture does. Qt's allocation limit refuses pictures
// claiming to be huge.
enum class Target { Any, ZeroFilledFromHeader };

QImage readWithQt(QIODevice &device, const char *format, QImage target, Target request = Target::Any)
{
    WatchedDevice watched(device);
    QImageReader reader(&watched, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (request == Target::ZeroFilledFromHeader)
        target = zeroFilledTarget(reader);
    const uchar *const filled = target.isNull() ? nullptr : target.constBits();
    if (!reader.read(&target) || watched.readPastEnd())
        return QImage();
    if (request == Target::ZeroFilledFromHeader && target.constBits() != filled)
        return QImage();
    return target;
}

// Qt's BMP reader leaves the pixels that an RLE stream jumps over or ends
// before as it finds them. It reuses a picture of the size and format it
// needs, so it reads into a zero-filled one: of the size and format that its
// header announces, or, where the header does not tell them as the reader
// uses them (rows from the top, say), of those a first read gives.
QImage readBitmap(QIODevice &device)
{
    const qint64 start = device.pos();
    QImage image = readWithQt(device, "bmp", QImage(), Target::ZeroFilledFromHeader);
    if (!image.isNull() || !device.seek(start))
        return image;
    image = readWithQt(device, "bmp", QImage());
    if (image.isNull() || !device.seek(start))
        return QImage();
    QImage target(image.size(), image.format());
    target.fill(0);
    const uchar *const filled = target.constBits();
    image = readWithQt(device, "bmp", std::move(target));
    return image.constBits() == filled ? image : QImage();
}

// Qt's icon reader makes its own picture and writes every row of it, or fails.
QImage readWholeBitmapOrIcon(PictureKind kind, QIODevice &device)
{
    const QImage image =
        kind == PictureKind::Bitmap ? readBitmap(device) : readWithQt(device, "ico", QImage());
    if (image.isNull())
        throw Error(QString::fromLatin1(kind == PictureKind::Bitmap ? "Bitmap image is not valid"
                                                                    : "Icon image is not valid"));
    return image;
}

// Qt's PNG reader (libpng) fails on a damaged stream: a chunk whose checksum
// is wrong, image data that does not inflate or ends before the last row.
// It is given a zero-filled picture of the header's size and format all the
// same, as bitmaps are, and must fill that one, so that no row it could skip
// would show what memory held. Transparency is kept.
QImage readPng(QIODevice &device)
{
    const QImage image = readWithQt(device, "png", QImage(), Target::ZeroFilledFromHeader);
    if (image.isNull())
        throw Error(QStringLiteral("PNG image is not valid"));
    return image;
}

// Bitmaps are drawn opaque: a 32-bit bitmap shows its colour channels,
// whatever its header says of the fourth byte. Icons keep their transparency.
// Reduced to fit the room when one is given, as Qt's reader reduces these
// kinds.
QImage readBitmapOrIcon(PictureKind kind, QIODevice &device, QSize room = QSize())
{
    QImage image = readWholeBitmapOrIcon(kind, device);
    if (room.isValid() && (image.width() > room.width() || image.height() > room.height()))
        image = image.scaled(image.size().scaled(room, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    if (kind == PictureKind::Bitmap && image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

QString pictureExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return QString();
    return fileName.mid(dot + 1);
}

PictureKind pictureKindOf(const QString &fileName, PictureNames names)
{
    const QString extension = pictureExtension(fileName);
    const auto is = [&](QLatin1StringView name) { return extension.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(QLatin1StringView("jpg")) || is(QLatin1StringView("jpeg")))
        return PictureKind::Jpeg;
    if (is(QLatin1StringView("bmp")))
        return PictureKind::Bitmap;
    if (is(QLatin1StringView("ico")))
        return PictureKind::Icon;
    if (names == PictureNames::DropOrPaste && is(QLatin1StringView("png")))
        return PictureKind::Png;
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

LoadedPicture readPicture(PictureKind kind, QIODevice &device, const VisiblePart &visible,
                          const std::atomic<bool> *stop)
{
    if (kind == PictureKind::Jpeg)
        return readJpeg(device, visible, stop);
    if (kind == PictureKind::Png)
        return {Picture(kind, readPng(device)), std::nullopt};
    return {Picture(kind, readBitmapOrIcon(kind, device)), std::nullopt};
}

LoadedPicture readPicture(PictureKind kind, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(kind, buffer);
}

LoadedPicture loadPictureFile(const QString &fileName, const VisiblePart &visible,
                              const std::atomic<bool> *stop, PictureNames names)
{
    const PictureKind kind = pictureKindOf(fileName, names);
    QFile file(fileName);
    openRegularFile(file);
    return readPicture(kind, file, visible, stop);
}

QImage loadPicturePreview(const QString &fileName, QSize room, const std::atomic<bool> *stop)
{
    const PictureKind kind = pictureKindOf(fileName);
    QFile file(fileName);
    openRegularFile(file);
    if (kind != PictureKind::Jpeg)
        return readBitmapOrIcon(kind, file, room);
    const QImage image = decodeJpeg(file, JpegRequest{{}, room, stop}).image;
    if (image.width() <= room.width() && image.height() <= room.height())
        return image;
    return image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace vantrel
