/*
 * Keeps track of which item slot is being filled and passes pictures to it. chooseSlot sets the
 * active slot that a later putItem writes to. Closing the picker only hides it, so the active slot
 * stays chosen. Slot numbers start at 1, and slot() subtracts one without a range check, so
 * callers must pass valid numbers.
 */
#include "ui/item_slots.h"

#include "base/error.h"
#include "ui/image_box.h"

namespace vantrel {

ItemSlots::ItemSlots(const Slots &slots, QWidget &picker) : m_slots(slots), m_picker(picker)
{
}

int ItemSlots::slotOf(const QWidget *slotOrRemoveButton) const
{
    for (int number = 1; number <= kItemSlotCount; ++number) {
        if (slot(number).box == slotOrRemoveButton || slot(number).removeButton == slotOrRemoveButton)
            return number;
    }
    throw Error(QStringLiteral("%1 is no item slot").arg(slotOrRemoveButton->objectName()));
}

void ItemSlots::chooseSlot(int number)
{
    m_activeSlot = number;
    m_picker.show();
}

void ItemSlots::putItem(const Picture &icon)
{
    // Before the first chooseSlot the number is 0, which would index element -1.
    if (m_activeSlot >= 1 && m_activeSlot <= kItemSlotCount)
        slot(m_activeSlot).box->setPicture(icon);
}

void ItemSlots::closePicker()
{
    m_picker.hide();
}

void ItemSlots::clearSlot(int number)
{
    slot(number).box->clearPicture();
}

void ItemSlots::clearAllSlots()
{
    for (int number = 1; number <= kItemSlotCount; ++number)
        clearSlot(number);
}

void ItemSlots::showRemoveButton(int number)
{
    slot(number).removeButton->show();
}

void ItemSlots::hideRemoveButtons()
{
    for (const Slot &s : m_slots)
        s.removeButton->hide();
}

} // namespace vantrel
