#pragma once

#include "files/picture.h"

#include <QIcon>
#include <QString>

namespace vantrel {

// A picture built into the program, by its resource name, decoded whole.
// Throws when it cannot be read or its data hold a fault.
Picture loadBuiltInPicture(const QString &name);

// The program icon, with all its images.
QIcon programIcon();

} // namespace vantrel
