#pragma once

#include <QImage>
#include <QList>
#include <QRect>

class QWidget;

namespace vantrel {

// The part of the client area that the picture export saves, by the two
// section switches. With both sections it starts one column left of the
// client area, where the window frame lies.
QRect captureRect(bool minimapShown, bool abilitiesShown);

// Renders that part of the client area into the bitmap, resized to it, at
// `scale` device pixels a pixel (1 or 2): at 2 the panel is drawn at twice
// its size, its texts at twice their pixel size and each image box's
// picture at twice its size where it has one; the bitmap then holds those
// device pixels at a ratio of 1. Points left of the client area take the window
// frame's colour. The panel is drawn at rest, as it looks to someone who is
// not using it: with the keyboard focus off it (no caret, selection or focus
// frame; every field's text from its start), without the widgets that only
// the pointer shows (pointerOnly) and without the fields' marks of a text
// that runs on past them.
// The focus, a field's caret and selection, and those widgets are back as
// they were when it returns.
void capturePanel(QWidget &clientArea, const QRect &captured, const QList<QWidget *> &pointerOnly,
                  QImage &bitmap, int scale = 1);

} // namespace vantrel
