#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class QMimeData;
class QUrl;

namespace vantrel {

// What drags and the clipboard carry, read and made for the window.

// Whether the data names any local file: a drag of it is a file drag.
bool namesLocalFiles(const QMimeData &data);

// The local file that the URL names, every byte of its name kept (as
// decodeFileName keeps them); nothing for a URL of another kind.
std::optional<QString> localFileName(const QUrl &url);

// The file that the data names when it names exactly one thing and that is
// a local file; nothing otherwise.
std::optional<QString> singleLocalFile(const QMimeData &data);

// That file when the extension rule of a dropped or pasted file reads it as
// a picture.
std::optional<QString> singlePictureFile(const QMimeData &data);

// Whether a paste can give the portrait a picture: one picture file, or an image.
bool holdsPortraitPicture(const QMimeData *data);

// The panel picture for the clipboard: the image, also offered as lossless
// PNG, and the exported JPEG stream as image/jpeg (and image/jpg).
QMimeData *panelPictureData(const QImage &bitmap, const QByteArray &jpegStream);

} // namespace vantrel
