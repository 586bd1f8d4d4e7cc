#pragma once

#include <QImage>
#include <QString>

namespace vantrel {

// The thumbnail that desktops keep of the file in their shared cache, when it
// is still the file's: a PNG under $XDG_CACHE_HOME/thumbnails (~/.cache when
// unset), in "large" or else "normal", named by the MD5 of the file's URI,
// whose Thumb::URI names the file and whose Thumb::MTime is the file's
// modification time in seconds. A null picture otherwise. The cache is only
// read, never written.
QImage cachedThumbnail(const QString &fileName);

// The file's URI as the cache names it: file:// and the absolute path,
// percent-encoded as a URL's path is (non-ASCII bytes, spaces, '%', '#', '?').
QByteArray thumbnailUri(const QString &fileName);

} // namespace vantrel
