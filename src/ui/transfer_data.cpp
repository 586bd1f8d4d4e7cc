#include "ui/transfer_data.h"

#include "base/error.h"
#include "files/file_name.h"
#include "files/picture_file.h"

#include <QBuffer>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace vantrel {

namespace {

const QString kPngType = QStringLiteral("image/png");

// PNG comes right after the image itself, before the JPEG stream, for the
// programs that take the first image type offered; it is made when asked for.
// Both names of the JPEG type give the exported stream, not a new encoding.
class PanelPictureData : public QMimeData
{
public:
    PanelPictureData(const QImage &bitmap, const QByteArray &jpegStream)
    {
        setImageData(bitmap);
        setData(QStringLiteral("image/jpeg"), jpegStream);
        setData(QStringLiteral("image/jpg"), jpegStream);
    }

    QStringList formats() const override
    {
        QStringList types = QMimeData::formats();
        types.insert(1, kPngType);
        return types;
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType != kPngType)
            return QMimeData::retrieveData(mimeType, type);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(imageData()).save(&buffer, "PNG");
        return png;
    }
};

} // namespace

bool namesLocalFiles(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

std::optional<QString> localFileName(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    // QUrl::toLocalFile reads the path's bytes as UTF-8 and loses those that
    // are not; a file on another host keeps its form "//host/path".
    if (!url.host().isEmpty())
        return url.toLocalFile();
    return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

std::optional<QString> singleLocalFile(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1)
        return std::nullopt;
    return localFileName(urls.front());
}

std::optional<QString> singlePictureFile(const QMimeData &data)
{
    const std::optional<QString> file = singleLocalFile(data);
    if (!file)
        return std::nullopt;
    try {
        pictureKindOf(*file, PictureNames::DropOrPaste);
    } catch (const Error &) {
        return std::nullopt;
    }
    return file;
}

bool holdsPortraitPicture(const QMimeData *data)
{
    return data && (singlePictureFile(*data) || data->hasImage());
}

QMimeData *panelPictureData(const QImage &bitmap, const QByteArray &jpegStream)
{
    return new PanelPictureData(bitmap, jpegStream);
}

} // namespace vantrel
