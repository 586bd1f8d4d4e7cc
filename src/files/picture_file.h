#pragma once

#include "base/error.h"
#include "files/picture.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>

class QIODevice;

namespace vantrel {

// The text after the last '.' of the name, as typed; empty when the name has
// no '.' or a '/' follows the last one.
QString pictureExtension(const QString &fileName);

// Which names a picture file may have: the portrait dialog's rule takes the
// extensions jpg, jpeg, bmp and ico (case ignored); a file dropped or pasted
// may also be a png.
enum class PictureNames { Dialog, DropOrPaste };

// The kind that the name's extension gives under that rule. Throws Error for
// any other extension and for none.
PictureKind pictureKindOf(const QString &fileName, PictureNames names = PictureNames::Dialog);

struct LoadedPicture
{
    Picture picture;
    // A fault in a JPEG's image data: the picture holds what was decoded
    // before it, the rest transparent (nothing for an empty file). Report it
    // after showing the picture.
    std::optional<Error> dataFault;
};

// Reads a picture of that kind, whatever the content looks like. Of a JPEG
// picture only the visible part is decoded (all of it when none is given);
// bitmaps, icons and PNG pictures are read whole, and refused before
// decoding when their headers announce more than largestPicturePixels().
// Throws Error for content that cannot be read at all, and once the stop
// flag is set during the decode.
LoadedPicture readPicture(PictureKind kind, QIODevice &device, const VisiblePart &visible = {},
                          const std::atomic<bool> *stop = nullptr);
LoadedPicture readPicture(PictureKind kind, const QByteArray &bytes, const std::atomic<bool> *stop = nullptr);

// Reads the file as the kind its extension gives under that rule. Throws
// Error for an unknown extension, a file that cannot be opened, and content
// that cannot be read, and once the stop flag is set as readPicture does.
LoadedPicture loadPictureFile(const QString &fileName, const VisiblePart &visible = {},
                              const std::atomic<bool> *stop = nullptr,
                              PictureNames names = PictureNames::Dialog);

// The picture of that kind read from the device reduced to fit the room, its
// aspect kept, or as it is when it fits; a JPEG picture is decoded at a
// reduced scale, a PNG one whole and reduced row by row. Bitmaps and icons are decoded whole, so one whose
// header announces more pixels than fill the room 64 times over (plus 8 for each byte of a bitmap's file) is
// refused before decoding. Throws as readPicture does; a fault in a JPEG's data leaves what was decoded. The
// decode stops, throwing Error, once the stop flag is set.
QImage readPicturePreview(PictureKind kind, QIODevice &device, QSize room,
                          const std::atomic<bool> *stop = nullptr);

// The whole picture of that kind read from the device and reduced to fit the
// room, its aspect kept (as it is when it fits), for a picture that must
// come whole: a fault anywhere in its data refuses it, throwing Error as
// readPicture reports the fault. A JPEG picture is decoded at a reduced
// scale; the other kinds are bounded as readPicture bounds them.
QImage readWholePictureToFit(PictureKind kind, QIODevice &device, QSize room,
                             const std::atomic<bool> *stop = nullptr);

// The preview of the file, the kind its extension gives under the dialog's
// rule, as readPicturePreview makes it. Throws as loadPictureFile does.
QImage loadPicturePreview(const QString &fileName, QSize room, const std::atomic<bool> *stop = nullptr);

} // namespace vantrel
