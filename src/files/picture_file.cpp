#include "files/picture_file.h"

#include "files/jpeg_codec.h"

#include <QFile>
#include <QImageReader>

namespace vantrel {

namespace {

enum class PictureKind { Jpeg, Bitmap, Icon };

PictureKind pictureKind(const QString &fileName)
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

LoadedPicture loadJpeg(QFile &file)
{
    const QByteArray stream = file.readAll();
    JpegDecoding decoding;
    try {
        decoding = decodeJpeg(stream);
    } catch (const Error &refusal) {
        // An empty file shows nothing and reports libjpeg's refusal afterwards.
        if (!stream.isEmpty())
            throw;
        return {Picture(), refusal};
    }
    LoadedPicture loaded{Picture::fromDecodedJpeg(stream, std::move(decoding.image)), std::nullopt};
    if (decoding.faultCode != 0)
        loaded.dataFault = jpegError(decoding.faultCode);
    return loaded;
}

// Reads with Qt's handler for exactly this format, whatever the content looks
// like. Qt's allocation limit (256 MB by default) refuses pictures claiming to
// be huge.
Picture loadWithQt(QFile &file, const char *format, const char *invalidMessage)
{
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QString::fromLatin1(invalidMessage));
    return Picture::fromBitmap(std::move(image));
}

} // namespace

QString pictureExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return QString();
    return fileName.mid(dot + 1);
}

LoadedPicture loadPictureFile(const QString &fileName)
{
    const PictureKind kind = pictureKind(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(fileName));
    switch (kind) {
    case PictureKind::Jpeg:
        return loadJpeg(file);
    case PictureKind::Bitmap:
        return {loadWithQt(file, "bmp", "Bitmap image is not valid"), std::nullopt};
    case PictureKind::Icon:
        return {loadWithQt(file, "ico", "Icon image is not valid"), std::nullopt};
    }
    Q_UNREACHABLE();
}

} // namespace vantrel
