#include "ui/window/form1.h"

#include "assets/picture_manifest.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/widgets/image_box.h"

#include <QCheckBox>

// The handlers that the window description binds, each handing over to the
// part of the window that does the work; what that part changed of the panel
// is then recorded as one change in the panel's document. Changes the
// document itself makes while the widgets show its content are no user's.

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
    if (m_panelState->isShowing())
        return;
    m_panelSwitches->followSectionSwitch(sender);
    m_panelState->recordChange(PanelChange::SwitchToggled, static_cast<QCheckBox *>(sender)->text());
}

void TForm1::ComboBox1Change(QWidget *)
{
    if (m_panelState->isShowing())
        return;
    m_panelSwitches->followFactionBox();
    m_panelState->recordChange(PanelChange::FactionChosen);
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
    emptySlot(m_itemSlots->slotOf(sender));
}

void TForm1::emptySlot(int number)
{
    m_panelState->recordTyping();
    m_itemSlots->clearSlot(number);
    m_panelState->recordChange(PanelChange::SlotEmptied, QString::number(number),
                               [number](PanelContent &content) { content.slots[number - 1] = {}; });
}

void TForm1::putOwnItem(int number, const QImage &picture)
{
    m_panelState->recordTyping();
    m_itemSlots->setOwnItem(number, picture);
    m_panelState->recordChange(
        PanelChange::SlotFilled, QString::number(number),
        [number, picture](PanelContent &content) { content.slots[number - 1] = OwnItem{picture}; });
}

void TForm1::Image4Click(QWidget *sender)
{
    m_panelState->recordTyping();
    m_itemSlots->putItem(static_cast<ImageBox *>(sender)->picture(), itemName(sender->objectName()));
    const int number = m_itemSlots->activeSlot();
    if (number < 1 || number > kItemSlotCount)
        return;
    const QString id = itemId(qPrintable(sender->objectName()));
    m_panelState->recordChange(
        PanelChange::SlotFilled, QString::number(number),
        [number, id](PanelContent &content) { content.slots[number - 1] = BuiltInItem{id}; });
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
    m_panelState->recordTyping();
    m_project->clearFields();
    m_itemSlots->clearAllSlots();
    m_panelState->recordChange(PanelChange::ProjectCleared, {},
                               [](PanelContent &content) { content.slots.fill(SlotContent()); });
}

void TForm1::N3Click(QWidget *)
{
    m_project->saveProject();
}

void TForm1::N4Click(QWidget *)
{
    m_panelState->recordTyping();
    m_project->loadProject();
    m_panelState->recordChange(PanelChange::ProjectLoaded);
}

void TForm1::loadProjectFile(const QString &fileName)
{
    m_panelState->recordTyping();
    m_project->loadProject(fileName);
    m_panelState->recordChange(PanelChange::ProjectLoaded);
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
