/*
 * Routes the events of window elements into calls on the parts that TForm1 owns, and keeps no
 * state of its own. Where one handler serves several elements, the sender tells them apart: the
 * slot handlers turn it into a slot number through slotOf, which throws for a widget that belongs
 * to no slot, and the icon handler reads the picture and the item name off it.
 */
#include "ui/form1.h"

#include "assets/picture_manifest.h"
#include "ui/image_box.h"
#include "ui/item_slots.h"
#include "ui/panel_switches.h"
#include "ui/picture_commands.h"
#include "ui/portrait_commands.h"
#include "ui/project_commands.h"

// The handlers that the window description binds, each handing over to the
// part of the window that does the work.

namespace vantrel {

void TForm1::FormCreate()
{
    m_project->appendFieldsToBuffer();
}

void TForm1::FormMouseMove(QWidget *)
{
    m_itemSlots->hideRemoveButtons();
}

void TForm1::CheckBox1Click(QWidget *sender)
{
    m_panelSwitches->followSectionSwitch(sender);
}

void TForm1::ComboBox1Change(QWidget *)
{
    m_panelSwitches->followFactionBox();
}

void TForm1::Image5Click(QWidget *sender)
{
    m_itemSlots->chooseSlot(m_itemSlots->slotOf(sender));
}

void TForm1::Image5MouseMove(QWidget *sender)
{
    m_itemSlots->showRemoveButton(m_itemSlots->slotOf(sender));
}

void TForm1::Image11Click(QWidget *sender)
{
    m_itemSlots->clearSlot(m_itemSlots->slotOf(sender));
}

void TForm1::Image4Click(QWidget *sender)
{
    // The cast is unchecked, so only ImageBox elements may be bound to this handler.
    m_itemSlots->putItem(static_cast<ImageBox *>(sender)->picture(), itemName(sender->objectName()));
}

void TForm1::Image28Click(QWidget *)
{
    m_itemSlots->closePicker();
}

void TForm1::Image108Click(QWidget *)
{
    m_portrait->openPortrait();
}

// "Новый" empties the fields and the item slots.
void TForm1::N2Click(QWidget *)
{
    m_project->clearFields();
    m_itemSlots->clearAllSlots();
}

void TForm1::N3Click(QWidget *)
{
    m_project->saveProject();
}

void TForm1::N4Click(QWidget *)
{
    m_project->loadProject();
}

void TForm1::N6Click(QWidget *)
{
    close();
}

void TForm1::Button1Click(QWidget *)
{
    m_picture->exportPicture();
}

} // namespace vantrel
