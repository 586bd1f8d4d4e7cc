#include "ui/portrait_commands.h"

#include "base/error.h"
#include "files/picture_file.h"
#include "ui/file_dialog.h"
#include "ui/image_box.h"
#include "ui/transfer_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vantrel {

PortraitCommands::PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts)
    : m_portrait(portrait), m_openDialog(openDialog), m_prompts(prompts)
{
}

void PortraitCommands::openPortrait()
{
    if (m_openDialog.Execute(m_prompts))
        loadPortrait(m_openDialog.FileName);
}

void PortraitCommands::loadPortrait(const QString &fileName)
{
    LoadedPicture loaded = loadPictureFile(fileName, m_portrait.visiblePart());
    m_portrait.setPicture(loaded.picture);
    if (loaded.dataFault)
        throw *loaded.dataFault;
}

void PortraitCommands::pastePortrait(const QMimeData *data)
{
    const std::optional<QString> file = data ? singlePictureFile(*data) : std::nullopt;
    if (file) {
        loadPortrait(*file);
        return;
    }
    const QImage image = data ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull())
        throw Error(QStringLiteral("The clipboard holds no picture that can be read"));
    m_portrait.setPicture(Picture(PictureKind::Bitmap, image));
}

void PortraitCommands::pastePortrait()
{
    pastePortrait(QGuiApplication::clipboard()->mimeData());
}

} // namespace vantrel
