#include "ui/form1.h"

#include "base/error.h"
#include "base/error_box.h"
#include "ui/file_drop_target.h"
#include "ui/image_box.h"
#include "ui/label_box.h"
#include "ui/panel_menu.h"
#include "ui/program_values.h"
#include "ui/transfer_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vantrel {

// Beyond the window description: the panel's context menu, the clipboard and
// file drops. Nothing here runs without a right click, a paste or a drag.

void TForm1::bindTransfers()
{
    m_panelMenu = new PanelMenu(this);
    const auto onChoice = [this](QAction *item, auto body) {
        connect(item, &QAction::triggered, this, [this, body] { runGuarded(m_prompts, body); });
    };
    onChoice(m_panelMenu->copyPicture, [this] { copyPanelPicture(); });
    onChoice(m_panelMenu->savePicture, [this] { Button1Click(m_panelMenu); });
    onChoice(m_panelMenu->loadPortrait, [this] { Image108Click(Image108); });
    onChoice(m_panelMenu->pastePortrait, [this] { pastePortrait(); });

    // Graphic elements keep right clicks from their parent, so each asks for
    // the menu itself; edit fields keep their own text menu.
    QList<QWidget *> panelParts{m_clientArea};
    for (QWidget *child : m_clientArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<ImageBox *>(child) || qobject_cast<LabelBox *>(child))
            panelParts.append(child);
    }
    for (QWidget *part : panelParts) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(part, &QWidget::customContextMenuRequested, this, [this, part](QPoint pos) {
            runGuarded(m_prompts, [this, part, pos] { openPanelMenu(part, pos); });
        });
    }

    // The file is loaded once the drop is over, so that the program the file
    // came from is not kept waiting while an error box is open.
    auto *drops = new FileDropTarget(this, Image108);
    connect(
        drops, &FileDropTarget::portraitDropped, this,
        [this](const QString &fileName) { runGuarded(m_prompts, [&] { loadPortrait(fileName); }); },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::projectDropped, this,
        [this](const QString &fileName) { runGuarded(m_prompts, [&] { loadProject(fileName); }); },
        Qt::QueuedConnection);
}

// The menu opens over what the panel picture shows.
void TForm1::openPanelMenu(QWidget *part, QPoint pos)
{
    if (!panelPictureRect().contains(part->mapTo(m_clientArea, pos)))
        return;
    m_panelMenu->openAt(part->mapToGlobal(pos), part == Image108,
                        holdsPortraitPicture(QGuiApplication::clipboard()->mimeData()));
}

void TForm1::copyPanelPicture()
{
    makePanelPicture();
    QGuiApplication::clipboard()->setMimeData(
        panelPictureData(m_values.CaptureBitmap, m_values.ExportJpeg.stream()));
}

void TForm1::pastePortrait()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const std::optional<QString> file = data ? singlePictureFile(*data) : std::nullopt;
    if (file) {
        loadPortrait(*file);
        return;
    }
    const QImage image = data ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull())
        throw Error(QStringLiteral("The clipboard holds no picture that can be read"));
    Image108->setPicture(Picture(Picture::Kind::Bitmap, image));
}

} // namespace vantrel
