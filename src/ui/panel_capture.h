#pragma once

#include <QImage>
#include <QRect>

class QWidget;

namespace vantrel {

// The part of the client area that the picture export saves, by the two
// section switches. With both sections it starts one column left of the
// client area, where the window frame lies.
QRect captureRect(bool minimapShown, bool abilitiesShown);

// Renders that part of the client area into the bitmap, resized to it, at
// one device pixel a pixel. Points left of the client area take the window
// frame's colour.
void capturePanel(QWidget &clientArea, const QRect &captured, QImage &bitmap);

} // namespace vantrel
