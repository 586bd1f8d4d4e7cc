#pragma once

#include <QImage>
#include <QString>

#include <atomic>

namespace vantrel {

// The thumbnail that desktops keep of the file in their shared cache, when it
// is still the file's: a PNG under $XDG_CACHE_HOME/thumbnails (~/.cache when
// unset), in "large" or else "normal", named by the MD5 of the file's URI,
// whose Thumb::URI names the file, whose Thumb::MTime is the file's
// modification time in seconds and whose Thumb::Size, when it has one, is the
// file's size in bytes. A null picture otherwise. The cache is only read,
// never written; an entry is read as any picture is (a regular file, its
// texts but those three passed over, bounded), and of at most 1024 pixels a
// side, the largest size the cache holds. The read stops once the stop flag
// is set.
QImage cachedThumbnail(const QString &fileName, const std::atomic<bool> *stop = nullptr);

// The file's URI as the cache names it: file:// and the absolute path,
// percent-encoded as a URL's path is (non-ASCII bytes, spaces, '%', '#', '?').
QByteArray thumbnailUri(const QString &fileName);

} // namespace vantrel
