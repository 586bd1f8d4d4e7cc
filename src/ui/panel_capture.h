#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

class QWidget;

namespace vantrel {

// The part of the window that the picture export saves, by the two section
// switches. The origin is given from the window's outer top-left corner, for
// a frame 3 pixels wide and 49 pixels of frame, caption and menu bar above
// the client area.
struct CaptureArea
{
    QSize size;
    QPoint origin;
};

inline constexpr QPoint kClientAreaOffset{3, 49};

CaptureArea captureArea(bool minimapShown, bool abilitiesShown);

// Renders that part of the client area into the bitmap, resized to it, at
// one device pixel a pixel. Points left of the client area take the window
// frame's colour.
void capturePanel(QWidget &clientArea, const CaptureArea &area, QImage &bitmap);

} // namespace vantrel
