#pragma once

#include <QRect>
#include <QSize>

namespace vantrel {

struct ImageMode
{
    bool center = false;
    bool proportional = false;
};

// Where an image box draws a picture of the given size, in box coordinates.
// A proportional box reduces a larger picture to fit, keeping its aspect
// ratio, and never enlarges; a centred box shifts the result by the halved
// differences, truncated toward zero. The caller clips to the box.
QRect drawnRect(QSize picture, QSize box, ImageMode mode);

// The part of a picture of the given size that the box shows, in the
// picture's coordinates: the whole picture when the box scales it.
QRect shownPart(QSize picture, QSize box, ImageMode mode);

} // namespace vantrel
