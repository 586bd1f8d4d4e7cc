#include "files/picture_file.h"

#include "files/jpeg_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace vantrel {

namespace {

LoadedPicture readJpeg(QIODevice &stream, const VisiblePart &visible)
{
    JpegDecoding decoding = decodeJpeg(stream, JpegRequest{visible, {}});
    // An empty file shows nothing and reports libjpeg's refusal afterwards.
    if (decoding.size.isEmpty())
        return {Picture(), jpegError(decoding.faultCode)};
    LoadedPicture loaded{
        Picture(Picture::Kind::Jpeg, decoding.size, std::move(decoding.image), decoding.origin), std::nullopt};
    if (decoding.faultCode != 0)
        loaded.dataFault = jpegError(decoding.faultCode);
    return loaded;
}

// Reads with Qt's handler for exactly this format, whatever the content looks
// like, reduced to fit the room when one is given. Qt's allocation limit
// (128 MB by default) refuses pictures claiming to be huge.
QImage readWithQt(QIODevice &device, const char *format, const char *invalidMessage, QSize room = QSize())
{
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (room.isValid()) {
        const QSize size = reader.size();
        if (size.width() > room.width() || size.height() > room.height())
            reader.setScaledSize(size.scaled(room, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QString::fromLatin1(invalidMessage));
    return image;
}

const char *qtFormat(PictureKind kind)
{
    return kind == PictureKind::Bitmap ? "bmp" : "ico";
}

const char *invalidMessage(PictureKind kind)
{
    return kind == PictureKind::Bitmap ? "Bitmap image is not valid" : "Icon image is not valid";
}

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(file.fileName()));
}

// Bitmaps are drawn opaque: a 32-bit bitmap shows its colour channels,
// whatever its header says of the fourth byte. Icons keep their transparency.
QImage readBitmapOrIcon(PictureKind kind, QIODevice &device, QSize room = QSize())
{
    QImage image = readWithQt(device, qtFormat(kind), invalidMessage(kind), room);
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

PictureKind pictureKindOf(const QString &fileName)
{
    const QString extension = pictureExtension(fileName);
    const auto is = [&](QLatin1StringView name) {
        return extension.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1StringView("jpg")) || is(QLatin1StringView("jpeg")))
        return PictureKind::Jpeg;
    if (is(QLatin1StringView("bmp")))
        return PictureKind::Bitmap;
    if (is(QLatin1StringView("ico")))
        return PictureKind::Icon;
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

LoadedPicture readPicture(PictureKind kind, QIODevice &device, const VisiblePart &visible)
{
    if (kind == PictureKind::Jpeg)
        return readJpeg(device, visible);
    return {Picture(Picture::Kind::Bitmap, readBitmapOrIcon(kind, device)), std::nullopt};
}

LoadedPicture readPicture(PictureKind kind, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readPicture(kind, buffer);
}

LoadedPicture loadPictureFile(const QString &fileName, const VisiblePart &visible)
{
    const PictureKind kind = pictureKindOf(fileName);
    QFile file(fileName);
    openForReading(file);
    return readPicture(kind, file, visible);
}

QImage loadPicturePreview(const QString &fileName, QSize room)
{
    const PictureKind kind = pictureKindOf(fileName);
    QFile file(fileName);
    openForReading(file);
    if (kind != PictureKind::Jpeg)
        return readBitmapOrIcon(kind, file, room);
    const QImage image = decodeJpeg(file, JpegRequest{{}, room}).image;
    if (image.width() <= room.width() && image.height() <= room.height())
        return image;
    return image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace vantrel
