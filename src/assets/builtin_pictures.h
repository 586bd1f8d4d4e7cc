#pragma once

#include "files/picture.h"

#include <QIcon>
#include <QString>

namespace vantrel {

// A picture built into the program, by its resource name: a bitmap is read
// whole, a JPEG picture as far as its header. Throws when it cannot be read.
Picture loadBuiltInPicture(const QString &name);

// The program icon, with all its images.
QIcon programIcon();

} // namespace vantrel
