#include "ui/window/form1.h"

#include "base/error.h"
#include "base/error_box.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/own_picture_commands.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_cells.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/transfer/clipboard_offer.h"
#include "ui/transfer/file_drop_target.h"
#include "ui/widgets/image_box.h"
#include "ui/widgets/label_box.h"

namespace vantrel {

// Beyond the window description: the panel's context menu, the clipboard and
// file drops. Nothing here runs without a right click, a paste or a drag.

PanelMenu &TForm1::panelMenu()
{
    if (!m_panelMenu)
        createPanelMenu();
    return *m_panelMenu;
}

void TForm1::createPanelMenu()
{
    m_panelMenu = new PanelMenu(this);
    const auto onChoice = [this](QAction *item, auto body) {
        connect(item, &QAction::triggered, this, [this, body] { runGuarded(m_prompts, body); });
    };
    onChoice(m_panelMenu->copyPicture, [this] { m_picture->copyPicture(menuPictureScale()); });
    onChoice(m_panelMenu->savePicture, [this] { m_picture->exportPicture(menuPictureScale()); });
    onChoice(m_panelMenu->savePng, [this] { m_picture->exportPng(menuPictureScale()); });
    onChoice(m_panelMenu->loadPortrait, [this] { m_portrait->openPortrait(); });
    onChoice(m_panelMenu->pastePortrait, [this] { m_portrait->pastePortrait(); });
    onChoice(m_panelMenu->fitPortrait, [this] { m_portrait->reducePortrait(Reduction::Fit); });
    onChoice(m_panelMenu->fillPortrait, [this] { m_portrait->reducePortrait(Reduction::Fill); });
    onChoice(m_panelMenu->framePortrait, [this] { m_portrait->framePortrait(); });
    onChoice(m_panelMenu->turnPortraitLeft, [this] { m_portrait->turnPortrait(-1); });
    onChoice(m_panelMenu->turnPortraitRight, [this] { m_portrait->turnPortrait(1); });
    onChoice(m_panelMenu->savePanel, [this] { m_panelCommands->savePanel(); });
    onChoice(m_panelMenu->openPanel, [this] { m_panelCommands->openPanel(); });
    onChoice(m_panelMenu->undo, [this] { undo(); });
    onChoice(m_panelMenu->redo, [this] { redo(); });
    connect(m_panelMenu, &PanelMenu::slotChosen, this, [this](int number) {
        runGuarded(m_prompts, [&] { m_itemSlots->chooseSlotFromKeyboard(number); });
    });
    connect(m_panelMenu, &PanelMenu::ownPictureChosen, this,
            [this](CellPlace place) { runGuarded(m_prompts, [&] { m_ownPictures->openPicture(place); }); });
    connect(m_panelMenu, &PanelMenu::ownPicturePasted, this,
            [this](CellPlace place) { runGuarded(m_prompts, [&] { m_ownPictures->pastePicture(place); }); });
    connect(m_panelMenu, &PanelMenu::emptied, this,
            [this](CellPlace place) { runGuarded(m_prompts, [&] { empty(place); }); });
}

int TForm1::menuPictureScale() const
{
    return m_panelMenu && m_panelMenu->twiceSize->isChecked() ? 2 : 1;
}

void TForm1::bindTransfers()
{
    // Graphic elements keep right clicks from their parent, so each asks for
    // the menu itself; edit fields keep their own text menu.
    QList<QWidget *> panelParts{m_clientArea};
    for (QWidget *child : m_clientArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<ImageBox *>(child) || qobject_cast<LabelBox *>(child))
            panelParts.append(child);
    }
    panelParts.append(m_abilityCells->removeButtons());
    for (QWidget *part : panelParts) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(part, &QWidget::customContextMenuRequested, this, [this, part](QPoint pos) {
            runGuarded(m_prompts, [this, part, pos] { openPanelMenu(part, pos); });
        });
    }

    // The file is loaded once the drop is over, so that the program the file
    // came from is not kept waiting while an error box is open.
    // The slots, then the cells.
    const QList<QWidget *> pictureBoxes = m_itemSlots->cells().boxes() + m_abilityCells->boxes();
    auto *drops = new FileDropTarget(this, Image108, pictureBoxes);
    connect(
        drops, &FileDropTarget::portraitDropped, this,
        [this](const QString &fileName) {
            runGuarded(m_prompts, [&] {
                m_portrait->loadPortrait(fileName, PictureNames::DropOrPaste, PanelChange::PortraitDropped);
            });
        },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::boxPictureDropped, this,
        [this](int box, const QString &fileName) {
            const CellPlace place = box <= kItemSlotCount
                                        ? CellPlace{CellKind::ItemSlot, box}
                                        : CellPlace{CellKind::AbilityCell, box - kItemSlotCount};
            runGuarded(m_prompts, [&] { m_ownPictures->loadPicture(place, fileName); });
        },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::projectDropped, this,
        [this](const QString &fileName) { runGuarded(m_prompts, [&] { loadProjectFile(fileName); }); },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::panelDropped, this,
        [this](const QString &fileName) {
            runGuarded(m_prompts, [&] { m_panelCommands->loadPanel(fileName); });
        },
        Qt::QueuedConnection);
}

// The menu opens over what the panel picture shows.
void TForm1::openPanelMenu(QWidget *part, QPoint pos)
{
    if (!m_picture->pictureRect().contains(part->mapTo(m_clientArea, pos)))
        return;
    panelMenu().showItemSlots(*m_itemSlots, *m_abilityCells);
    const bool clipboardPicture = clipboardHoldsPortraitPicture();
    m_panelMenu->showClipboardPicture(clipboardPicture);
    showHistoryInMenu();
    m_panelMenu->openAt(part->mapToGlobal(pos), part == Image108, part == Image108 && clipboardPicture,
                        m_portrait->canReduce(), m_portrait->canTurn());
}

void TForm1::showHistoryInMenu()
{
    m_panelState->recordTyping();
    m_panelMenu->showHistory(m_document.history());
}

} // namespace vantrel
