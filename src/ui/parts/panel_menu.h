#pragma once

#include "ui/parts/panel_elements.h"

#include <QMenu>

#include <functional>

class QUndoStack;

namespace vantrel {

class ItemSlots;
class PanelDocument;
class PanelState;
class PictureCells;
class PictureCommands;
class PortraitCommands;

// The hero panel's context menu. The portrait's items show only when it
// opens over the portrait; the panel file's two follow after a separator,
// and the history's two end it after another.
class PanelMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PanelMenu(QWidget *parent);

    QAction *const copyPicture;
    QAction *const savePicture;
    QAction *const savePng;
    // A check item, off at start: the three picture commands above give the
    // panel drawn at twice its size while it is on.
    QAction *const twiceSize;
    QAction *const loadPortrait;
    QAction *const pastePortrait;
    QAction *const fitPortrait;
    QAction *const fillPortrait;
    QAction *const framePortrait;
    QAction *const turnPortraitLeft;
    QAction *const turnPortraitRight;
    QAction *const chooseItem;   // a submenu with an entry a slot
    QAction *const removeItem;   // a submenu with the filled slots and ability cells
    QAction *const ownPicture;   // a submenu with an entry a slot and cell: a picture file for it
    QAction *const pastePicture; // a submenu with an entry a slot and cell: the clipboard's picture for it
    QAction *const savePanel;
    QAction *const openPanel;
    QAction *const undo;
    QAction *const redo;

    // Opens at a screen point and returns at once; the chosen item's
    // triggered signal does the work.
    void openAt(QPoint globalPos, bool overPortrait, bool canPastePortrait, bool canReducePortrait,
                bool canTurnPortrait);

    // Fills the two submenus from the slots and cells as they are now:
    // "Выбрать предмет" lists every slot, "Убрать предмет" the filled slots,
    // then the filled ability cells, and is greyed without any.
    void showItemSlots(const ItemSlots &slots, const PictureCells &abilityCells);
    // Greys "Вставить картинку" when the clipboard holds no picture.
    void showClipboardPicture(bool holdsPicture);

    // Names the change that each of the history's items would undo or
    // redo; an item with none is greyed.
    void showHistory(const QUndoStack &history);

Q_SIGNALS:
    void slotChosen(int number);
    void emptied(CellPlace place);
    void ownPictureChosen(CellPlace place);
    void ownPicturePasted(CellPlace place);
};

// Opens the panel's context menu, made when first asked for: over the part
// of the panel that a right click was on (only over what the panel picture
// shows; the portrait's items only over the portrait), or where the keyboard
// focus is (the whole menu; a text field opens its own text menu instead).
// Each time it opens it shows the slots, the cells, the clipboard and the
// history as they are then, what was typed being a change first.
class PanelMenuOpener
{
public:
    struct Panel
    {
        QWidget &clientArea;
        QWidget &portraitBox;
        const PictureCommands &picture;
        const ItemSlots &slots;
        const PictureCells &abilityCells;
        const PortraitCommands &portrait;
        PanelState &state;
        PanelDocument &document;
    };

    // The menu's parent is the client area's window; `bindItems` binds its
    // items to what they do once it is made.
    PanelMenuOpener(const Panel &panel, std::function<void(PanelMenu &)> bindItems);

    PanelMenu &menu();
    // The scale the menu's picture commands draw the panel at: 2 while
    // "Крупнее вдвое" is on, 1 otherwise.
    int pictureScale() const;

    // A right click on a part of the panel, at a point in the part.
    void openOver(QWidget &part, QPoint pos);
    void openAtFocus();

private:
    void open(QPoint globalPos, bool overPortrait);

    Panel m_panel;
    std::function<void(PanelMenu &)> m_bindItems;
    PanelMenu *m_menu = nullptr;
};

} // namespace vantrel
