#pragma once

#include "ui/parts/panel_elements.h"
#include "ui/parts/picture_cells.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QImage;
class QWidget;

namespace vantrel {

class ImageBox;
class KeyboardFrame;
class Picture;

// The six item slots and the item picker that fills them: a click on a slot
// makes it the active slot and opens the picker, a click on an icon puts it
// into the active slot, a slot's remove button empties it. Slots are
// numbered 1 to kItemSlotCount in reading order.
//
// Each slot and remove button carries its name for assistive technology
// and as its tooltip (an icon has its item's, from the window); a slot's
// follows the item it holds. The picker opened from the keyboard takes the
// focus: the arrow keys move a highlight over its icons, typed letters move
// it to the first item whose name holds them (Backspace and a pause of a
// second edit and end what was typed), Enter puts the highlighted one into
// the slot and Esc drops what was typed, then closes the picker.
class ItemSlots
{
public:
    using Slot = PictureCells::Cell;
    using Slots = std::array<Slot, kItemSlotCount>;

    // The slots in slot number order, and the picker panel, whose item icons
    // are its children named as in the picker's grid.
    ItemSlots(const Slots &slots, QWidget &picker);
    ~ItemSlots();

    // The slot (1 to kItemSlotCount) that item icons fill; 0 before any slot
    // was chosen.
    int activeSlot() const { return m_activeSlot; }
    // The number of the slot that the box or its remove button belongs to;
    // throws Error for any other widget.
    int slotOf(const QWidget *slotOrRemoveButton) const;

    // Makes the slot the active one and opens the picker.
    void chooseSlot(int number);
    // As chooseSlot, and the picker takes the keyboard with its first icon
    // highlighted; Esc gives the keyboard back where it was.
    void chooseSlotFromKeyboard(int number);
    void closePicker();
    // The icon the picker's keyboard highlight is on; nullptr while it has none.
    ImageBox *highlightedIcon() const;
    // The slots as boxes that hold pictures: an item's picture, or one of
    // the player's own, named "Свой предмет".
    PictureCells &cells() { return m_cells; }
    const PictureCells &cells() const { return m_cells; }

private:
    class PickerKeys;

    PictureCells m_cells;
    QWidget &m_picker;
    std::unique_ptr<PickerKeys> m_keys;
    int m_activeSlot = 0;
};

} // namespace vantrel
