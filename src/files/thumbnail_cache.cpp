/*
 * Looks up a ready-made thumbnail for a local file in the user's shared cache. The file's URI
 * gives the entry's name through its MD5 hash, and the entry's own texts must then match the
 * file's URI, modification time and, if present, size. An entry that is unreadable or stale is
 * passed over, and a null image means none served.
 */
#include "files/thumbnail_cache.h"

#include "base/error.h"
#include "files/file_read.h"
#include "files/png_decoder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace vantrel {

namespace {

const QByteArray kUriKey = QByteArrayLiteral("Thumb::URI");
const QByteArray kModifiedKey = QByteArrayLiteral("Thumb::MTime");
const QByteArray kSizeKey = QByteArrayLiteral("Thumb::Size");

// The largest thumbnail the cache holds ("xx-large").
constexpr int kLargestSide = 1024;

bool isFresh(const PngPicture &thumbnail, const QByteArray &uri, const QFileInfo &file)
{
    if (thumbnail.texts.value(kUriKey) != uri)
        return false;
    // Written as whole seconds; a fraction some writers add is left out.
    bool number = false;
    const double stored = thumbnail.texts.value(kModifiedKey).toDouble(&number);
    // The cast drops the fraction, so a stored "1700000000.75" matches a file modified at second
    // 1700000000.
    if (!number || qint64(stored) != file.lastModified().toSecsSinceEpoch())
        return false;
    if (!thumbnail.texts.contains(kSizeKey))
        return true;
    // Text that is no number converts to 0, which would match an empty file; number, set by the
    // conversion on the left, rules that out.
    return thumbnail.texts.value(kSizeKey).toLongLong(&number) == file.size() && number;
}

// The entry's picture and texts, or nothing when it is not a regular file,
// is too large or cannot be read.
std::optional<PngPicture> readEntry(const QString &entry, const std::atomic<bool> *stop)
{
    try {
        QFile file(entry);
        openRegularFile(file);
        // The size is peeked, so oversized entries are refused before any decoding and decodePng()
        // still starts at the signature.
        const QSize size = pngSize(file);
        if (!size.isValid() || size.width() > kLargestSide || size.height() > kLargestSide)
            return std::nullopt;
        return decodePng(file, PngRequest{stop, {kUriKey, kModifiedKey, kSizeKey}});
    } catch (const Error &) {
        // A set stop flag also ends here, so a stopped lookup looks like a missing entry.
        return std::nullopt;
    }
}

} // namespace

QByteArray thumbnailUri(const QString &fileName)
{
    return QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded();
}

QImage cachedThumbnail(const QString &fileName, const std::atomic<bool> *stop)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return QImage();
    const QByteArray uri = thumbnailUri(fileName);
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                         QStringLiteral(".png");
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/thumbnails"));
    // The larger picture is preferred; a stale or damaged one still lets "normal" be tried.
    for (const char *size : {"large", "normal"}) {
        const QString entry = cache.filePath(QLatin1String(size) + u'/' + name);
        if (!QFileInfo::exists(entry))
            continue;
        const std::optional<PngPicture> thumbnail = readEntry(entry, stop);
        if (thumbnail && isFresh(*thumbnail, uri, file))
            return thumbnail->image;
    }
    return QImage();
}

} // namespace vantrel
