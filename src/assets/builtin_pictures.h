#pragma once

#include "files/picture.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <future>

namespace vantrel {

// A picture built into the program, by its resource name, decoded whole.
// Throws when it cannot be read or its data hold a fault.
Picture loadBuiltInPicture(const QString &name);

// Those built-in pictures, by name, decoded on a thread of their own so that
// the caller can go on meanwhile, after the program icon's images. get()
// waits for them and throws what loadBuiltInPicture throws for the first one
// that fails.
std::future<QHash<QString, Picture>> decodeBuiltInPictures(const QStringList &names);

// The program icon, with all its sizes. Its images are decoded once, by the
// thread of the pictures above or else by the icon's first use.
QIcon programIcon();

} // namespace vantrel
