#pragma once

#include "base/error.h"
#include "files/picture.h"

#include <QString>

#include <optional>

namespace vantrel {

// The text after the last '.' of the name, as typed; empty when the name has
// no '.' or a '/' follows the last one.
QString pictureExtension(const QString &fileName);

struct LoadedPicture
{
    Picture picture;
    // A fault in a JPEG's image data: the picture holds what was decoded
    // before it (nothing for an empty file). Report it after showing the picture.
    std::optional<Error> dataFault;
};

// Loads a JPEG (.jpg, .jpeg), Windows bitmap (.bmp) or icon (.ico) file; the
// extension alone decides the kind, case ignored. Throws Error for an unknown
// extension, a file that cannot be opened, and content that cannot be read.
LoadedPicture loadPictureFile(const QString &fileName);

} // namespace vantrel
