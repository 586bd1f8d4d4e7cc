#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace vantrel {

// The picture dialog's preview of the file: the picture reduced to fit the
// room, as loadPicturePreview gives it, but of a JPEG photo shown in its Exif
// orientation and, when the photo is larger than the room, made from a
// thumbnail where one is plainly the same picture: the desktops' cached
// thumbnail of the file when it is fresh, else the photo's own Exif
// thumbnail when its shape, turned the same way, matches the photo's. Only
// the preview ever comes from a thumbnail. Throws as loadPicturePreview does.
QImage loadDialogPreview(const QString &fileName, QSize room, const std::atomic<bool> *stop = nullptr);

} // namespace vantrel
