#pragma once

#include "files/picture.h"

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
// decodeFileName keeps them); nothing for a URL of another kind or a file on
// another host (localhost and this machine's name are this machine).
std::optional<QString> localFileName(const QUrl &url);

// The file that the data names when it names exactly one thing and that is
// a local file; nothing otherwise.
std::optional<QString> singleLocalFile(const QMimeData &data);

// That file when the extension rule of a dropped or pasted file reads it as
// a picture.
std::optional<QString> singlePictureFile(const QMimeData &data);

// A picture that the data offers as bytes of a type the program reads.
struct OfferedPicture
{
    QString type;
    PictureKind kind;
};

// The first of PNG, bitmap, icon and JPEG that the data offers (Qt's own
// order for an image), whatever the order of its types; nothing when it
// offers none. Only the list of types is asked for, not the bytes.
std::optional<OfferedPicture> offeredPicture(const QMimeData &data);

// Whether a paste can give the portrait a picture: one picture file, or a
// picture offered as bytes.
bool holdsPortraitPicture(const QMimeData *data);

// The panel picture for the clipboard: lossless PNG, the exported JPEG
// stream as image/jpeg (and image/jpg), and the picture in every other
// format Qt writes, each type's bytes the same on every platform.
QMimeData *panelPictureData(const QImage &bitmap, const QByteArray &jpegStream);

} // namespace vantrel
