#include "files/picture_file.h"

#include "files/file_read.h"
#include "files/jpeg_codec.h"
#include "files/picture_reduction.h"
#include "files/png_decoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace vantrel {

namespace {

LoadedPicture readJpeg(QIODevice &stream, const VisiblePart &visible, const std::atomic<bool> *stop)
{
    JpegDecoding decoding = decodeJpeg(stream, JpegRequest{visible, {}, stop});
    // An empty file shows nothing and reports libjpeg's refusal afterwards.
    if (decoding.size.isEmpty())
        return {Picture(), jpegError(decoding.faultCode)};
    LoadedPicture loaded{
        Picture(PictureKind::Jpeg, decoding.size, std::move(decoding.image), decoding.origin), std::nullopt};
    if (decoding.faultCode != 0)
        loaded.dataFault = jpegError(decoding.faultCode);
    return loaded;
}

// A device that reads from another and notes whether a reader asked for bytes
// past the end: Qt's BMP reader stops at the end of the data without an
// error and returns the picture with the rows it did not read as they were
// in memory. Once the stop flag is set it fails every read, and so the
// reader.
class WatchedDevice : public QIODevice
{
public:
    explicit WatchedDevice(QIODevice &source, const std::atomic<bool> *stop = nullptr)
        : m_source(source), m_stop(stop)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool readPastEnd() const { return m_readPastEnd; }
    qint64 size() const override { return m_source.size() - m_start; }
    // A position past the end is taken as a file takes it, whatever the
    // source (a buffer refuses it): reads from there give nothing.
    bool seek(qint64 position) override
    {
        if (!QIODevice::seek(position))
            return false;
        m_pastEnd = position > size();
        return m_pastEnd || m_source.seek(m_start + position);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stop && m_stop->load())
            return -1;
        if (m_pastEnd) {
            m_readPastEnd = true;
            return 0;
        }
        const qint64 count = m_source.read(data, maxSize);
        if (count < maxSize)
            m_readPastEnd = true;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_source;
    const std::atomic<bool> *const m_stop;
    const qint64 m_start = m_source.pos();
    bool m_readPastEnd = false;
    bool m_pastEnd = false;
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

QImage readWithQt(QIODevice &device, const char *format, QImage target, Target request = Target::Any,
                  const std::atomic<bool> *stop = nullptr)
{
    WatchedDevice watched(device, stop);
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
QImage readBitmap(QIODevice &device, const std::atomic<bool> *stop)
{
    const qint64 start = device.pos();
    QImage image = readWithQt(device, "bmp", QImage(), Target::ZeroFilledFromHeader, stop);
    if (!image.isNull() || !device.seek(start))
        return image;
    image = readWithQt(device, "bmp", QImage(), Target::Any, stop);
    if (image.isNull() || !device.seek(start))
        return QImage();
    QImage target(image.size(), image.format());
    target.fill(0);
    const uchar *const filled = target.constBits();
    image = readWithQt(device, "bmp", std::move(target), Target::Any, stop);
    return image.constBits() == filled ? image : QImage();
}

Error notValidError(PictureKind kind)
{
    return Error(QString::fromLatin1(kind == PictureKind::Bitmap ? "Bitmap image is not valid"
                                                                 : "Icon image is not valid"));
}

Error stoppedError(PictureKind kind)
{
    return Error(QString::fromLatin1(kind == PictureKind::Bitmap ? "Bitmap decoding stopped"
                                                                 : "Icon decoding stopped"));
}

// Where an icon's first picture starts, when that picture is a PNG stream:
// Qt's icon reader would hand it to Qt's PNG reader, which reads every text
// it holds, so the program reads it itself. Leaves the device where it
// stands.
std::optional<qint64> iconPngOffset(QIODevice &device)
{
    constexpr int kDirectoryEnd = 6 + 16; // the header and the first entry
    const QByteArray directory = device.peek(kDirectoryEnd);
    if (directory.size() < kDirectoryEnd)
        return std::nullopt;
    const qint64 start = device.pos();
    const qint64 offset = start + qFromLittleEndian<quint32>(directory.constData() + kDirectoryEnd - 4);
    QByteArray signature;
    // A seek past the end would be told on standard error.
    if (offset < device.size() && device.seek(offset))
        signature = device.read(8);
    if (!device.seek(start) || signature != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return std::nullopt;
    return offset;
}

// Qt's icon reader takes a picture's size from the icon's directory, which
// tells 256 at most, but for a PNG picture from that picture's own header:
// the pixels of that header when the icon's first picture is a PNG one, else
// 0. Leaves the device where it stands.
qint64 iconPngPixels(QIODevice &device)
{
    const qint64 start = device.pos();
    const std::optional<qint64> offset = iconPngOffset(device);
    if (!offset || !device.seek(*offset))
        return 0;
    const QSize size = pngSize(device);
    if (!device.seek(start))
        return 0;
    return qint64(size.width()) * size.height();
}

// The pixels that the header of the bitmap or icon (its first picture)
// announces, from where the device stands; 0 when it tells no size.
qint64 announcedPixels(PictureKind kind, QIODevice &device, const std::atomic<bool> *stop)
{
    const qint64 start = device.pos();
    QSize size;
    {
        WatchedDevice watched(device, stop);
        QImageReader reader(&watched, kind == PictureKind::Bitmap ? "bmp" : "ico");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        size = reader.size(); // a bitmap's rows from the top count negative
    }
    if (!device.seek(start))
        throw notValidError(kind);
    const qint64 pixels = qAbs(qint64(size.width())) * qAbs(qint64(size.height()));
    return kind == PictureKind::Icon ? qMax(pixels, iconPngPixels(device)) : pixels;
}

// An icon whose first picture is a PNG stream, read with the program's own
// PNG decoder once Qt's reader has taken the icon's header; null for any
// other icon.
QImage readIconPng(QIODevice &device, const std::atomic<bool> *stop)
{
    const qint64 start = device.pos();
    const std::optional<qint64> offset = iconPngOffset(device);
    if (!offset)
        return QImage();
    bool isIcon = false;
    {
        WatchedDevice watched(device, stop);
        QImageReader reader(&watched, "ico");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        isIcon = reader.canRead();
    }
    if (!isIcon || !device.seek(*offset))
        throw notValidError(PictureKind::Icon);
    try {
        QImage image = decodePng(device, PngRequest{stop, {}}).image;
        device.seek(start);
        return image;
    } catch (const Error &) {
        throw stop && stop->load() ? stoppedError(PictureKind::Icon) : notValidError(PictureKind::Icon);
    }
}

// Qt's icon reader makes its own picture and writes every row of it, or
// fails. Either kind is refused before decoding when its header announces
// more pixels than a picture may have, so that no depth the format stores
// in a little, nor an RLE run, makes more than that.
QImage readWholeBitmapOrIcon(PictureKind kind, QIODevice &device, const std::atomic<bool> *stop = nullptr)
{
    if (announcedPixels(kind, device, stop) > largestPicturePixels())
        throw notValidError(kind);
    QImage image;
    if (kind == PictureKind::Icon)
        image = readIconPng(device, stop);
    if (image.isNull())
        image = kind == PictureKind::Bitmap ? readBitmap(device, stop)
                                            : readWithQt(device, "ico", QImage(), Target::Any, stop);
    if (stop && stop->load())
        throw stoppedError(kind);
    if (image.isNull())
        throw notValidError(kind);
    return image;
}

// The program's own PNG decoder refuses a damaged stream: a chunk whose
// checksum is wrong, image data that does not inflate, ends before the last
// row or holds more than the picture. Transparency is kept.
QImage readPng(QIODevice &device, const std::atomic<bool> *stop)
{
    return decodePng(device, PngRequest{stop, {}}).image;
}

// Bitmaps are drawn opaque: a 32-bit bitmap shows its colour channels,
// whatever its header says of the fourth byte. Icons keep their transparency.
// Reduced to fit the room when one is given, as Qt's reader reduces these
// kinds.
QImage readBitmapOrIcon(PictureKind kind, QIODevice &device, QSize room = QSize(),
                        const std::atomic<bool> *stop = nullptr)
{
    QImage image = readWholeBitmapOrIcon(kind, device, stop);
    if (room.isValid() && (image.width() > room.width() || image.height() > room.height()))
        image = image.scaled(image.size().scaled(room, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    if (kind == PictureKind::Bitmap && image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    return image;
}

// A bitmap or icon reduced to fit the room, as readBitmapOrIcon gives it, or
// nothing: of a picture whose header announces more pixels than a preview
// may decode, and once the stop flag is set. Neither kind can be decoded at
// a reduced scale, so a preview decodes at most the pixels that fill the
// room 64 times over, and of a bitmap besides as many as the file has bits,
// what an uncompressed 1-bit bitmap stores: what RLE runs, an icon's PNG
// picture or a header alone would multiply is refused before any of it is
// made. An icon's bitmap pictures are 256 pixels square at most.
QImage readBitmapOrIconPreview(PictureKind kind, QIODevice &device, QSize room, const std::atomic<bool> *stop)
{
    constexpr qint64 kRoomsDecoded = 64;
    const auto stopped = [stop] { return stop && stop->load(); };
    if (stopped())
        throw stoppedError(kind);
    const qint64 stored = kind == PictureKind::Bitmap ? 8 * device.size() : 0;
    if (announcedPixels(kind, device, stop) > kRoomsDecoded * room.width() * room.height() + stored)
        throw Error(QString::fromLatin1(kind == PictureKind::Bitmap ? "Bitmap image is too large to preview"
                                                                    : "Icon image is too large to preview"));
    QImage image;
    try {
        image = readBitmapOrIcon(kind, device, room, stop);
    } catch (const Error &) {
        if (stopped())
            throw stoppedError(kind);
        throw;
    }
    if (stopped())
        throw stoppedError(kind);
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
        return {Picture(kind, readPng(device, stop)), std::nullopt};
    return {Picture(kind, readBitmapOrIcon(kind, device, QSize(), stop)), std::nullopt};
}

LoadedPicture readPicture(PictureKind kind, const QByteArray &bytes, const std::atomic<bool> *stop)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(kind, buffer, {}, stop);
}

LoadedPicture loadPictureFile(const QString &fileName, const VisiblePart &visible,
                              const std::atomic<bool> *stop, PictureNames names)
{
    const PictureKind kind = pictureKindOf(fileName, names);
    QFile file(fileName);
    openRegularFile(file);
    return readPicture(kind, file, visible, stop);
}

QImage readPicturePreview(PictureKind kind, QIODevice &device, QSize room, const std::atomic<bool> *stop)
{
    if (kind == PictureKind::Png)
        return reducePicture(readPng(device, stop), room, Reduction::Fit);
    if (kind != PictureKind::Jpeg)
        return readBitmapOrIconPreview(kind, device, room, stop);
    const QImage image = decodeJpeg(device, JpegRequest{{}, room, stop}).image;
    if (image.width() <= room.width() && image.height() <= room.height())
        return image;
    return image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage readWholePictureToFit(PictureKind kind, QIODevice &device, QSize room, const std::atomic<bool> *stop)
{
    if (kind != PictureKind::Jpeg) {
        const LoadedPicture loaded = readPicture(kind, device, {}, stop);
        return reducePicture(loaded.picture.image(), room, Reduction::Fit);
    }
    const JpegDecoding decoding = decodeJpeg(device, JpegRequest{{}, room, stop});
    if (decoding.size.isEmpty() || decoding.faultCode != 0)
        throw jpegError(decoding.faultCode);
    return reducePicture(decoding.image, room, Reduction::Fit);
}

QImage loadPicturePreview(const QString &fileName, QSize room, const std::atomic<bool> *stop)
{
    const PictureKind kind = pictureKindOf(fileName);
    QFile file(fileName);
    openRegularFile(file);
    return readPicturePreview(kind, file, room, stop);
}

} // namespace vantrel
