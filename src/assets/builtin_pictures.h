#pragma once

#include "files/picture.h"

#include <QIcon>
#include <QString>

namespace vantrel {

// A picture built into the program, by its resource name. A JPEG picture is
// read as far as its header; its pixels are decoded when first drawn. Throws
// when it cannot be read.
Picture loadBuiltInPicture(const QString &name);

// The program icon, with all its images.
QIcon programIcon();

} // namespace vantrel
