/*
 * Captures part of the client area, encodes it as JPEG and hands the result to a file or the
 * clipboard. Each command first runs makePicture(), which refills m_captureBitmap and
 * m_exportJpeg, and then takes its output from those members.
 */
#include "ui/parts/picture_commands.h"

#include "files/file_write.h"
#include "files/picture_encoder.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/panel_capture.h"
#include "ui/transfer/transfer_data.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantrel {

PictureCommands::PictureCommands(QWidget &clientArea, PictureRect pictureRect, FileDialog &saveDialog,
                                 FileDialog &savePngDialog, Prompts &prompts, QList<QWidget *> pointerOnly)
    : m_clientArea(clientArea), m_pictureRect(std::move(pictureRect)), m_saveDialog(saveDialog),
      m_savePngDialog(savePngDialog), m_prompts(prompts), m_pointerOnly(std::move(pointerOnly))
{
}

void PictureCommands::makePicture(int scale)
{
    capturePanel(m_clientArea, pictureRect(), m_pointerOnly, m_captureBitmap, scale);
    // compress() takes no argument: it works on the bitmap that assign() has just handed over, so
    // the two stay in this order.
    m_exportJpeg.assign(m_captureBitmap);
    m_exportJpeg.compress();
}

// The picture is made before the dialog opens.
void PictureCommands::exportPicture(int scale)
{
    makePicture(scale);
    if (!m_saveDialog.Execute(m_prompts))
        return;
    writeFileReplacing(m_saveDialog.FileName, m_exportJpeg.stream());
}

void PictureCommands::exportPng(int scale)
{
    makePicture(scale);
    // The extension is looked at only once the dialog is accepted; a refusal at either step
    // returns before anything is written.
    if (!m_savePngDialog.Execute(m_prompts) ||
        !addMissingExtension(m_savePngDialog, m_prompts, QLatin1String(".png")))
        return;
    writeFileReplacing(m_savePngDialog.FileName, encodePicture(m_exportJpeg.bitmap(), PictureFormat::Png));
}

void PictureCommands::copyPicture(int scale)
{
    makePicture(scale);
    QGuiApplication::clipboard()->setMimeData(panelPictureData(m_captureBitmap, m_exportJpeg.stream()));
}

} // namespace vantrel
