/*
 * Connects the panel's context menu, the right clicks that open it and the files dropped on the
 * window to the form's command objects. bindPanelMenu() ties menu choices to commands, while
 * bindTransfers() makes the parts of the panel ask for the menu and turns drops into loads. The
 * handlers hang on m_handlerContext and end with it, and nearly all of them run through
 * runGuarded(). The client area, the slots and the ability cells must exist before bindTransfers()
 * is called.
 */
#include "ui/window/form1.h"

#include "base/error.h"
#include "base/error_box.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/own_picture_commands.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_cells.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/transfer/file_drop_target.h"
#include "ui/widgets/image_box.h"
#include "ui/widgets/label_box.h"

namespace vantrel {

// Beyond the window description: the panel's context menu, the clipboard and
// file drops. Nothing here runs without a right click, a paste or a drag.

void TForm1::bindPanelMenu(PanelMenu &menu)
{
    // body is copied into the connection, for it runs long after this function has returned; a
    // reference to it would dangle by then.
    const auto onChoice = [this](QAction *item, auto body) {
        connect(item, &QAction::triggered, &m_handlerContext, [this, body] { runGuarded(m_prompts, body); });
    };
    // The scale is asked for when the item is chosen, not now, so these three follow what the menu
    // opener reports at that moment.
    onChoice(menu.copyPicture, [this] { m_picture->copyPicture(menuPictureScale()); });
    onChoice(menu.savePicture, [this] { m_picture->exportPicture(menuPictureScale()); });
    onChoice(menu.savePng, [this] { m_picture->exportPng(menuPictureScale()); });
    // Unlike triggered, toggled also fires when code changes the check mark, so the portrait
    // commands hear of that change too.
    connect(menu.twiceSize, &QAction::toggled, &m_handlerContext,
            [this](bool on) { m_portrait->setTwiceSizeWanted(on); });
    onChoice(menu.loadPortrait, [this] { m_portrait->openPortrait(); });
    onChoice(menu.pastePortrait, [this] { m_portrait->pastePortrait(); });
    onChoice(menu.fitPortrait, [this] { m_portrait->reducePortrait(Reduction::Fit); });
    onChoice(menu.fillPortrait, [this] { m_portrait->reducePortrait(Reduction::Fill); });
    onChoice(menu.framePortrait, [this] { m_portrait->framePortrait(); });
    onChoice(menu.turnPortraitLeft, [this] { m_portrait->turnPortrait(-1); });
    onChoice(menu.turnPortraitRight, [this] { m_portrait->turnPortrait(1); });
    onChoice(menu.savePanel, [this] { m_panelCommands->savePanel(); });
    onChoice(menu.openPanel, [this] { m_panelCommands->openPanel(); });
    // Through the form's own undo() and redo(), as with the shortcuts, so that recordTyping() runs
    // before the history takes its step.
    onChoice(menu.undo, [this] { undo(); });
    onChoice(menu.redo, [this] { redo(); });
    connect(&menu, &PanelMenu::slotChosen, &m_handlerContext, [this](int number) {
        runGuarded(m_prompts, [&] { m_itemSlots->chooseSlotFromKeyboard(number); });
    });
    connect(&menu, &PanelMenu::ownPictureChosen, &m_handlerContext,
            [this](CellPlace place) { runGuarded(m_prompts, [&] { m_ownPictures->openPicture(place); }); });
    connect(&menu, &PanelMenu::ownPicturePasted, &m_handlerContext,
            [this](CellPlace place) { runGuarded(m_prompts, [&] { m_ownPictures->pastePicture(place); }); });
    connect(&menu, &PanelMenu::emptied, &m_handlerContext,
            [this](CellPlace place) { runGuarded(m_prompts, [&] { empty(place); }); });
}

PanelMenu &TForm1::panelMenu()
{
    return m_menuOpener->menu();
}

int TForm1::menuPictureScale() const
{
    return m_menuOpener->pictureScale();
}

void TForm1::bindTransfers()
{
    // Graphic elements keep right clicks from their parent, so each asks for
    // the menu itself; edit fields keep their own text menu.
    QList<QWidget *> panelParts{m_clientArea};
    // Direct children only: the picker's icons belong to Panel1 and are left out.
    for (QWidget *child : m_clientArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<ImageBox *>(child) || qobject_cast<LabelBox *>(child))
            panelParts.append(child);
    }
    // These buttons are children of their cells, so the search above misses them.
    panelParts.append(m_abilityCells->removeButtons());
    for (QWidget *part : panelParts) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        // pos is in the coordinates of part, so the opener needs both. Qt sends this signal only
        // under the custom policy set above.
        connect(part, &QWidget::customContextMenuRequested, &m_handlerContext, [this, part](QPoint pos) {
            runGuarded(m_prompts, [this, part, pos] { m_menuOpener->openOver(*part, pos); });
        });
    }

    // The file is loaded once the drop is over, so that the program the file
    // came from is not kept waiting while an error box is open.
    // The slots, then the cells.
    const QList<QWidget *> pictureBoxes = m_itemSlots->cells().boxes() + m_abilityCells->boxes();
    auto *drops = new FileDropTarget(this, Image108, pictureBoxes);
    // A queued signal carries copies of its arguments, so fileName is still good when the handler
    // runs from the event loop.
    connect(
        drops, &FileDropTarget::portraitDropped, &m_handlerContext,
        [this](const QString &fileName) {
            runGuarded(m_prompts, [&] {
                m_portrait->loadPortrait(fileName, PictureNames::DropOrPaste, PanelChange::PortraitDropped);
            });
        },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::boxPictureDropped, &m_handlerContext,
        [this](int box, const QString &fileName) {
            // Box numbers start at 1 and run on from the slots into the cells, in the order of
            // pictureBoxes. With six slots, box 6 would be slot 6 and box 8 ability cell 2.
            const CellPlace place = box <= kItemSlotCount
                                        ? CellPlace{CellKind::ItemSlot, box}
                                        : CellPlace{CellKind::AbilityCell, box - kItemSlotCount};
            runGuarded(m_prompts, [&] { m_ownPictures->loadPicture(place, fileName); });
        },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::projectDropped, &m_handlerContext,
        [this](const QString &fileName) { runGuarded(m_prompts, [&] { loadProjectFile(fileName); }); },
        Qt::QueuedConnection);
    connect(
        drops, &FileDropTarget::panelDropped, &m_handlerContext,
        [this](const QString &fileName) {
            runGuarded(m_prompts, [&] { m_panelCommands->loadPanel(fileName); });
        },
        Qt::QueuedConnection);
}

} // namespace vantrel
