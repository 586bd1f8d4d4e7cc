#include "files/picture_file.h"

#include "files/jpeg_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace vantrel {

namespace {

LoadedPicture readJpeg(const QByteArray &stream)
{
    JpegDecoding decoding;
    try {
        decoding = decodeJpeg(stream);
    } catch (const Error &refusal) {
        // An empty file shows nothing and reports libjpeg's refusal afterwards.
        if (!stream.isEmpty())
            throw;
        return {Picture(), refusal};
    }
    LoadedPicture loaded{Picture(Picture::Kind::Jpeg, std::move(decoding.image)), std::nullopt};
    if (decoding.faultCode != 0)
        loaded.dataFault = jpegError(decoding.faultCode);
    return loaded;
}

// Reads with Qt's handler for exactly this format, whatever the content looks
// like. Qt's allocation limit (128 MB by default) refuses pictures claiming to
// be huge.
Picture readWithQt(const QByteArray &bytes, const char *format, const char *invalidMessage)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QString::fromLatin1(invalidMessage));
    return Picture(Picture::Kind::Bitmap, std::move(image));
}

// Bitmaps are drawn opaque: a 32-bit bitmap shows its colour channels,
// whatever its header says of the fourth byte. Icons keep their transparency.
Picture opaque(const Picture &bitmap)
{
    if (!bitmap.image().hasAlphaChannel())
        return bitmap;
    return Picture(Picture::Kind::Bitmap, bitmap.image().convertToFormat(QImage::Format_RGB32));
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

LoadedPicture readPicture(PictureKind kind, const QByteArray &bytes)
{
    switch (kind) {
    case PictureKind::Jpeg:
        return readJpeg(bytes);
    case PictureKind::Bitmap:
        return {opaque(readWithQt(bytes, "bmp", "Bitmap image is not valid")), std::nullopt};
    case PictureKind::Icon:
        return {readWithQt(bytes, "ico", "Icon image is not valid"), std::nullopt};
    }
    Q_UNREACHABLE();
}

LoadedPicture loadPictureFile(const QString &fileName)
{
    const PictureKind kind = pictureKindOf(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(fileName));
    return readPicture(kind, file.readAll());
}

} // namespace vantrel
