#include "files/thumbnail_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

namespace vantrel {

namespace {

// The picture's own texts, not the reader's: the reader takes a key only as
// far as its first ':'.
bool isFresh(const QImage &thumbnail, const QByteArray &uri, qint64 modified)
{
    if (thumbnail.text(QStringLiteral("Thumb::URI")).toUtf8() != uri)
        return false;
    // Written as whole seconds; a fraction some writers add is left out.
    bool number = false;
    const double stored = thumbnail.text(QStringLiteral("Thumb::MTime")).toDouble(&number);
    return number && qint64(stored) == modified;
}

} // namespace

QByteArray thumbnailUri(const QString &fileName)
{
    return QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded();
}

QImage cachedThumbnail(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return QImage();
    const QByteArray uri = thumbnailUri(fileName);
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/thumbnails"));
    const qint64 modified = file.lastModified().toSecsSinceEpoch();
    for (const char *size : {"large", "normal"}) {
        // Looked for first: a reader's first use loads Qt's list of image formats.
        const QString entry = cache.filePath(QLatin1String(size) + u'/' + name);
        if (!QFileInfo::exists(entry))
            continue;
        QImageReader reader(entry, "png");
        const QImage thumbnail = reader.read();
        if (!thumbnail.isNull() && isFresh(thumbnail, uri, modified))
            return thumbnail;
    }
    return QImage();
}

} // namespace vantrel
