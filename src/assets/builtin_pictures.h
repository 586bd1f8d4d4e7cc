#pragma once

#include "base/error.h"
#include "files/picture.h"

#include <QIcon>
#include <QString>

#include <functional>

namespace vantrel {

// A picture built into the program, by its resource name, decoded whole.
// Throws when it cannot be read or its data hold a fault.
Picture loadBuiltInPicture(const QString &name);

// The built-in picture of that name, decoded by loadBuiltInPicture when first
// asked for (when a box first draws it) and kept for every later use; at
// scale 2, its drawing at twice its size (twiceSizePicture), decoded and
// kept alike when first asked for. A picture that fails to decode, or a
// scale it is not drawn at, whenever that is, is a fault of the program
// itself: it goes to the fault handler, and an empty picture is returned.
Picture builtInPicture(const QString &name, int scale = 1);

// Gets every built-in picture fault; the previous handler is returned. The
// program reports it in the error box and ends; without a handler, the
// process aborts with the fault's message.
using BuiltInPictureFaultHandler = std::function<void(const Error &fault)>;
BuiltInPictureFaultHandler setBuiltInPictureFaultHandler(BuiltInPictureFaultHandler handler);

// The program icon, with all its sizes. Its images are decoded once, by the
// thread of the pictures above or else by the icon's first use.
QIcon programIcon();

} // namespace vantrel
