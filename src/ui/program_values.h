#pragma once

#include "files/jpeg_image.h"

#include <QImage>

namespace vantrel {

// The program-wide values, created once before the window and kept for the
// whole run; the members are created in this order.
struct ProgramValues
{
    // The item slot (1 to 6) that item icon clicks fill; 0 before any slot click.
    qint32 ActiveSlot = 0;
    // The last captured panel picture, in the display's colour format.
    QImage CaptureBitmap;
    // The last exported picture and its encoded stream.
    JpegImage ExportJpeg;
};

} // namespace vantrel
