#include "ui/transfer_data.h"

#include "base/error.h"
#include "files/picture_file.h"

#include <QBuffer>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace vantrel {

bool namesLocalFiles(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

std::optional<QString> singleLocalFile(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    return urls.front().toLocalFile();
}

std::optional<QString> singlePictureFile(const QMimeData &data)
{
    const std::optional<QString> file = singleLocalFile(data);
    if (!file)
        return std::nullopt;
    try {
        pictureKindOf(*file);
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");

    auto *data = new QMimeData;
    data->setImageData(bitmap);
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/jpeg"), jpegStream);
    return data;
}

} // namespace vantrel
