/*
 * Builds the panel's context menu once and brings its entries up to date when the opener shows it.
 * Entries for slots and cells report through the menu's signals with a number or a place, while
 * the plain items are public actions for the bindItems callback to connect. A right click and a
 * keyboard request both end in open(), unless a text field takes the request, and open() refreshes
 * the submenus, the paste items and the history items before the menu pops up.
 */
#include "ui/parts/panel_menu.h"

#include "document/panel_document.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/picture_cells.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/transfer/clipboard_offer.h"
#include "ui/widgets/menu_accessibility.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QUndoStack>

#include <utility>

namespace vantrel {

namespace {

// A submenu whose entries stand for the slots 1, 2, …; the item that opens
// the submenu is returned.
QAction *addSlotMenu(PanelMenu &menu, const QString &caption, void (PanelMenu::*chosen)(int))
{
    QMenu *slotMenu = menu.addMenu(caption);
    // Connected to the submenu, not to its entries, so showItemSlots can clear and refill it
    // without connecting again. The slot number travels in the entry's data, which must therefore
    // be set on each entry added.
    QObject::connect(slotMenu, &QMenu::triggered, &menu, [&menu, chosen](QAction *entry) {
        Q_EMIT(menu.*chosen)(entry->data().toInt());
    });
    return slotMenu->menuAction();
}

// An entry of the submenu that stands for the slot or cell.
void addPlaceEntry(PanelMenu &menu, QMenu &submenu, const QString &caption,
                   void (PanelMenu::*chosen)(CellPlace), CellPlace place)
{
    // The place is captured by value in a connection of the entry's own, which ends when clearing
    // the submenu deletes the entry.
    QObject::connect(submenu.addAction(caption), &QAction::triggered, &menu, [&menu, chosen, place] {
        Q_EMIT(menu.*chosen)(place);
    });
}

// A submenu whose entries stay "Слот 1" to "Слот N", then after a
// separator "Способность 1" to "Способность N".
QAction *addFixedPlaceMenu(PanelMenu &menu, const QString &caption, void (PanelMenu::*chosen)(CellPlace))
{
    QMenu *placeMenu = menu.addMenu(caption);
    for (const CellKind kind : kCellKinds) {
        // Puts the separator before a kind that isn't the first, so none stands at the top or the
        // end.
        if (kind != kCellKinds[0])
            placeMenu->addSeparator();
        for (int number = 1; number <= cellCount(kind); ++number)
            addPlaceEntry(menu, *placeMenu, cellPlaceName(kind, number), chosen, {kind, number});
    }
    return placeMenu->menuAction();
}

QAction *checkable(QAction *item)
{
    item->setCheckable(true);
    return item;
}

} // namespace

// Members are initialised in the order the class declares them, and each addAction appends, so the
// declaration order in the header is the order of the menu. The comma expressions add a separator
// just before the item they initialise.
PanelMenu::PanelMenu(QWidget *parent)
    : QMenu(parent), copyPicture(addAction(QStringLiteral("Копировать картинку"))),
      savePicture(addAction(QStringLiteral("Сохранить jpg…"))),
      savePng(addAction(QStringLiteral("Сохранить png…"))),
      twiceSize(checkable(addAction(QStringLiteral("Крупнее вдвое")))),
      loadPortrait(addAction(QStringLiteral("Загрузить портрет…"))),
      pastePortrait(addAction(QStringLiteral("Вставить портрет"))),
      fitPortrait(addAction(QStringLiteral("Вписать портрет"))),
      fillPortrait(addAction(QStringLiteral("Заполнить портрет"))),
      framePortrait(addAction(QStringLiteral("Кадрировать портрет…"))),
      turnPortraitLeft(addAction(QStringLiteral("Повернуть портрет влево"))),
      turnPortraitRight(addAction(QStringLiteral("Повернуть портрет вправо"))),
      chooseItem(addSlotMenu(*this, QStringLiteral("Выбрать предмет"), &PanelMenu::slotChosen)),
      removeItem(addMenu(QStringLiteral("Убрать предмет"))->menuAction()),
      ownPicture(addFixedPlaceMenu(*this, QStringLiteral("Своя картинка"), &PanelMenu::ownPictureChosen)),
      pastePicture(
          addFixedPlaceMenu(*this, QStringLiteral("Вставить картинку"), &PanelMenu::ownPicturePasted)),
      savePanel((addSeparator(), addAction(QStringLiteral("Сохранить панель…")))),
      openPanel(addAction(QStringLiteral("Открыть панель…"))),
      undo((addSeparator(), addAction(QStringLiteral("Отменить")))),
      redo(addAction(QStringLiteral("Повторить")))
{
    setObjectName(QStringLiteral("PanelMenu"));
    announceOpening(*this);
    // Parts the portrait's items from the slot submenus. It is inserted afterwards because
    // addSlotMenu and the initialisers only append.
    insertSeparator(chooseItem);
}

void PanelMenu::openAt(QPoint globalPos, bool overPortrait, bool canPastePortrait, bool canReducePortrait,
                       bool canTurnPortrait)
{
    // Off the portrait its items are hidden; over it they stay visible and are greyed when their
    // command can't run now.
    loadPortrait->setVisible(overPortrait);
    pastePortrait->setVisible(overPortrait);
    pastePortrait->setEnabled(canPastePortrait);
    for (QAction *reduce : {fitPortrait, fillPortrait, framePortrait}) {
        reduce->setVisible(overPortrait);
        reduce->setEnabled(canReducePortrait);
    }
    for (QAction *turn : {turnPortraitLeft, turnPortraitRight}) {
        turn->setVisible(overPortrait);
        turn->setEnabled(canTurnPortrait);
    }
    popup(globalPos);
}

void PanelMenu::showItemSlots(const ItemSlots &slots, const PictureCells &abilityCells)
{
    QMenu *choose = chooseItem->menu();
    QMenu *remove = removeItem->menu();
    // Clearing deletes the old entries along with their connections, so reopening the menu doesn't
    // pile up duplicates.
    choose->clear();
    remove->clear();
    for (int number = 1; number <= kItemSlotCount; ++number)
        choose->addAction(slots.cells().caption(number))->setData(number);
    // The filled cells after the filled slots, a separator between.
    for (const PictureCells *cells : {&slots.cells(), &abilityCells}) {
        // The filled numbers are gathered first so that a separator is added only between two
        // groups that both have entries. With slot 2 and ability cell 1 filled the submenu holds
        // slot 2, a separator and cell 1; with cell 1 alone it holds just that entry.
        QList<int> filled;
        for (int number = 1; number <= cells->count(); ++number) {
            if (cells->isFilled(number))
                filled.append(number);
        }
        if (!filled.isEmpty() && !remove->isEmpty())
            remove->addSeparator();
        for (const int number : filled)
            addPlaceEntry(*this, *remove, cells->caption(number), &PanelMenu::emptied,
                          {cells->kind(), number});
    }
    removeItem->setEnabled(!remove->isEmpty());
}

void PanelMenu::showClipboardPicture(bool holdsPicture)
{
    pastePicture->setEnabled(holdsPicture);
}

void PanelMenu::showHistory(const QUndoStack &history)
{
    const auto name = [](QAction *item, const QString &caption, bool can, const QString &change) {
        // With a change named "X" to undo the item reads "Отменить: X"; with none it goes back to
        // the bare caption, so no old name is left behind.
        item->setText(can ? caption + QStringLiteral(": ") + change : caption);
        item->setEnabled(can);
    };
    name(undo, QStringLiteral("Отменить"), history.canUndo(), history.undoText());
    name(redo, QStringLiteral("Повторить"), history.canRedo(), history.redoText());
}

PanelMenuOpener::PanelMenuOpener(const Panel &panel, std::function<void(PanelMenu &)> bindItems)
    : m_panel(panel), m_bindItems(std::move(bindItems))
{
}

PanelMenu &PanelMenuOpener::menu()
{
    if (!m_menu) {
        // m_menu is set before the callback runs, so a callback that asks for menu() gets this
        // same menu instead of making a second one.
        m_menu = new PanelMenu(m_panel.clientArea.window());
        m_bindItems(*m_menu);
    }
    return *m_menu;
}

int PanelMenuOpener::pictureScale() const
{
    // Reads m_menu directly, so asking for the scale doesn't create the menu; before it exists the
    // scale is 1.
    return m_menu && m_menu->twiceSize->isChecked() ? 2 : 1;
}

void PanelMenuOpener::openOver(QWidget &part, QPoint pos)
{
    // pictureRect() is in client area coordinates, so the point is mapped there first. The part
    // has to be the client area or lie inside it for mapTo to work.
    if (!m_panel.picture.pictureRect().contains(part.mapTo(&m_panel.clientArea, pos)))
        return;
    open(part.mapToGlobal(pos), &part == &m_panel.portraitBox);
}

// An edit field (the faction box's text too) keeps its own text menu;
// anywhere else the whole panel menu opens where the keyboard is, with no
// item highlighted.
void PanelMenuOpener::openAtFocus()
{
    QWidget &area = m_panel.clientArea;
    QWidget *focused = QApplication::focusWidget();
    // Tests the whole window, not just the client area, so a text field beside the panel keeps its
    // own menu too.
    if (focused && area.window()->isAncestorOf(focused) &&
        (qobject_cast<QLineEdit *>(focused) || qobject_cast<QComboBox *>(focused))) {
        const QPoint inside = focused->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, inside, focused->mapToGlobal(inside));
        // sendEvent delivers the event before it returns, which is why the request can live on the
        // stack.
        QCoreApplication::sendEvent(focused, &request);
        return;
    }
    // Focus that is missing or outside the client area falls back to the middle of the panel
    // picture.
    const QPoint at = focused && area.isAncestorOf(focused)
                          ? focused->mapToGlobal(focused->rect().center())
                          : area.mapToGlobal(m_panel.picture.pictureRect().center());
    open(at, true);
}

void PanelMenuOpener::open(QPoint globalPos, bool overPortrait)
{
    PanelMenu &shown = menu();
    shown.showItemSlots(m_panel.slots, m_panel.abilityCells);
    const bool clipboardPicture = clipboardHoldsPortraitPicture();
    shown.showClipboardPicture(clipboardPicture);
    // Has to come before showHistory: recording typed text can add a change, and the undo item
    // must name that one, not the change before it.
    m_panel.state.recordTyping();
    shown.showHistory(m_panel.document.history());
    shown.openAt(globalPos, overPortrait, overPortrait && clipboardPicture, m_panel.portrait.canReduce(),
                 m_panel.portrait.canTurn());
}

} // namespace vantrel
