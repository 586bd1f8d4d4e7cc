#pragma once

#include "ui/panel_elements.h"

#include <array>

class QWidget;

namespace vantrel {

class ImageBox;
class Picture;

// The six item slots and the item picker that fills them: a click on a slot
// makes it the active slot and opens the picker, a click on an icon puts it
// into the active slot, a slot's remove button empties it. Slots are
// numbered 1 to kItemSlotCount in reading order.
class ItemSlots
{
public:
    struct Slot
    {
        ImageBox *box;
        ImageBox *removeButton;
    };
    using Slots = std::array<Slot, kItemSlotCount>;

    // The slots in slot number order, and the picker panel.
    ItemSlots(const Slots &slots, QWidget &picker);

    // The slot (1 to kItemSlotCount) that item icons fill; 0 before any slot
    // was chosen.
    int activeSlot() const { return m_activeSlot; }
    // The number of the slot that the box or its remove button belongs to;
    // throws Error for any other widget.
    int slotOf(const QWidget *slotOrRemoveButton) const;

    // Makes the slot the active one and opens the picker.
    void chooseSlot(int number);
    // The icon's picture goes into the active slot; with none active nothing changes.
    void putItem(const Picture &icon);
    void closePicker();
    void clearSlot(int number);
    void clearAllSlots();
    // The slot's remove button shows while the pointer is over the slot.
    void showRemoveButton(int number);
    void hideRemoveButtons();

private:
    const Slot &slot(int number) const { return m_slots[number - 1]; }

    Slots m_slots;
    QWidget &m_picker;
    int m_activeSlot = 0;
};

} // namespace vantrel
