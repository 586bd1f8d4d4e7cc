#pragma once

#include <QMenu>

namespace vantrel {

class ItemSlots;

// The hero panel's context menu. The portrait's items show only when it
// opens over the portrait; the panel file's two end it, after a separator.
class PanelMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PanelMenu(QWidget *parent);

    QAction *const copyPicture;
    QAction *const savePicture;
    QAction *const loadPortrait;
    QAction *const pastePortrait;
    QAction *const fitPortrait;
    QAction *const fillPortrait;
    QAction *const chooseItem; // a submenu with an entry a slot
    QAction *const removeItem; // a submenu with the filled slots
    QAction *const savePanel;
    QAction *const openPanel;

    // Opens at a screen point and returns at once; the chosen item's
    // triggered signal does the work.
    void openAt(QPoint globalPos, bool overPortrait, bool canPastePortrait, bool canReducePortrait);

    // Fills the two submenus from the slots as they are now: "Выбрать
    // предмет" lists every slot, "Убрать предмет" the filled ones and is
    // greyed without any.
    void showItemSlots(const ItemSlots &slots);

Q_SIGNALS:
    void slotChosen(int number);
    void slotEmptied(int number);
};

} // namespace vantrel
