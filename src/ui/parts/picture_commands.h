#pragma once

#include "files/jpeg_image.h"

#include <QImage>
#include <QList>
#include <QRect>

#include <functional>

class QWidget;

namespace vantrel {

class FileDialog;
class Prompts;

// The panel picture: the part of the client area that the section switches
// choose, captured and encoded as JPEG, then saved to a file (as JPEG, or as
// PNG of the same pixels) or put on the clipboard. The last picture made
// stays until the next is made.
class PictureCommands
{
public:
    // The part of the client area that the picture shows, asked each time.
    using PictureRect = std::function<QRect()>;

    // The pointer-only widgets (a slot's remove button) are left out of
    // the picture, as is the keyboard focus.
    PictureCommands(QWidget &clientArea, PictureRect pictureRect, FileDialog &saveDialog,
                    FileDialog &savePngDialog, Prompts &prompts, QList<QWidget *> pointerOnly = {});

    // Captures the panel at rest into the capture bitmap and encodes it: the
    // same picture whatever the keyboard and pointer are doing. At a scale
    // of 2 the panel is drawn at twice its size (see capturePanel); every
    // command here makes its picture at the scale it is given, 1 unless told.
    void makePicture(int scale = 1);
    // Makes the picture, then asks for a file name and writes the JPEG
    // stream there; a cancelled dialog still leaves the picture made.
    void exportPicture(int scale = 1);
    // Makes the picture, then asks for a file name and writes the pixels
    // that the JPEG stream was encoded from there as PNG, ".png" added to a
    // name typed without an extension (a file it names is replaced only
    // once the user says so). A cancelled dialog still leaves the picture.
    void exportPng(int scale = 1);
    // Makes the picture and puts it on the clipboard: the image, and the
    // stream the export would write as image/jpeg.
    void copyPicture(int scale = 1);

    QRect pictureRect() const { return m_pictureRect(); }
    // The last captured panel picture, in the display's colour format.
    const QImage &captureBitmap() const { return m_captureBitmap; }
    // The last picture made and its encoded stream.
    const JpegImage &exportJpeg() const { return m_exportJpeg; }

private:
    QWidget &m_clientArea;
    PictureRect m_pictureRect;
    FileDialog &m_saveDialog;
    FileDialog &m_savePngDialog;
    Prompts &m_prompts;
    QList<QWidget *> m_pointerOnly;
    QImage m_captureBitmap;
    JpegImage m_exportJpeg;
};

} // namespace vantrel
