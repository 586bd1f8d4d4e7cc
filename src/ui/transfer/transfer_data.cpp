#include "ui/transfer/transfer_data.h"

#include "base/error.h"
#include "files/file_name.h"
#include "files/picture_encoder.h"
#include "files/picture_file.h"

#include <QImageWriter>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>

namespace vantrel {

namespace {

const QString kPngType = QStringLiteral("image/png");
const QString kJpegTypes[] = {QStringLiteral("image/jpeg"), QStringLiteral("image/jpg")};

// Every type is offered as bytes of its own, never as image data: Qt's
// Wayland clipboard encodes every image type anew from image data, which
// would replace the exported stream. The types are those Qt offers for an
// image: PNG first, for the programs that take the first image type offered,
// then the JPEG stream under both its names, then each other format Qt
// writes, each made from the picture only when asked for, as Qt makes them.
class PanelPictureData : public QMimeData
{
public:
    PanelPictureData(const QImage &bitmap, const QByteArray &jpegStream)
        : m_bitmap(bitmap), m_jpegStream(jpegStream)
    {
        m_types << kPngType << kJpegTypes[0] << kJpegTypes[1];
        for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
            const QString type = QLatin1StringView("image/") + QString::fromLatin1(format.toLower());
            if (!m_types.contains(type))
                m_types << type;
        }
    }

    QStringList formats() const override { return m_types; }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        // The image itself for readers in this program (QClipboard::image),
        // although no type names it.
        if (mimeType == QLatin1StringView("application/x-qt-image") && type.id() == QMetaType::QImage)
            return m_bitmap;
        if (!m_types.contains(mimeType))
            return QVariant();
        if (mimeType == kJpegTypes[0] || mimeType == kJpegTypes[1])
            return m_jpegStream;
        // A format whose writer fails gives no bytes.
        try {
            if (mimeType == kPngType)
                return encodePicture(m_bitmap, PictureFormat::Png);
            return encodePictureWithQt(m_bitmap, mimeType.mid(mimeType.indexOf(u'/') + 1).toLatin1());
        } catch (const Error &) {
            return QByteArray();
        }
    }

private:
    const QImage m_bitmap;
    const QByteArray m_jpegStream;
    QStringList m_types;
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
    // A file on another machine is no file here, whatever has its path.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) != 0 &&
        host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // QUrl::toLocalFile reads the path's bytes as UTF-8 and loses those that
    // are not.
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

std::optional<OfferedPicture> offeredPicture(const QMimeData &data)
{
    // clang-format off
    static const struct { QLatin1StringView type; PictureKind kind; } kReadTypes[] = {
        {QLatin1StringView("image/png"),                PictureKind::Png},
        {QLatin1StringView("image/bmp"),                PictureKind::Bitmap},
        {QLatin1StringView("image/x-bmp"),              PictureKind::Bitmap},
        {QLatin1StringView("image/x-ms-bmp"),           PictureKind::Bitmap},
        {QLatin1StringView("image/ico"),                PictureKind::Icon},
        {QLatin1StringView("image/x-icon"),             PictureKind::Icon},
        {QLatin1StringView("image/vnd.microsoft.icon"), PictureKind::Icon},
        {QLatin1StringView("image/jpeg"),               PictureKind::Jpeg},
        {QLatin1StringView("image/jpg"),                PictureKind::Jpeg},
        {QLatin1StringView("image/pjpeg"),              PictureKind::Jpeg},
    };
    // clang-format on
    const QStringList offered = data.formats();
    for (const auto &read : kReadTypes) {
        for (const QString &type : offered) {
            if (type.compare(read.type, Qt::CaseInsensitive) == 0)
                return OfferedPicture{type, read.kind};
        }
    }
    return std::nullopt;
}

bool holdsPortraitPicture(const QMimeData *data)
{
    return data && (singlePictureFile(*data) || offeredPicture(*data));
}

QMimeData *panelPictureData(const QImage &bitmap, const QByteArray &jpegStream)
{
    return new PanelPictureData(bitmap, jpegStream);
}

} // namespace vantrel
