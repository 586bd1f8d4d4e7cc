/*
 * Answers the window's events by passing them to the parts. Handlers that alter the panel do not
 * set its widgets one by one: most give PanelState::change() a function that edits the
 * PanelContent, while loading a project lets the part act first and records the result afterwards.
 * Those that replace content first call recordTyping(), so that unfinished typing becomes a
 * separate step in the history. Slot and cell numbers count from 1, and the content's arrays from
 * 0.
 */
#include "ui/window/form1.h"

#include "assets/picture_manifest.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_cells.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/widgets/image_box.h"

#include <QCheckBox>
#include <QComboBox>

// The handlers that the window description binds, each handing over to the
// part of the window that does the work; what that part changed of the panel
// is then recorded as one change in the panel's document. Changes the
// document itself makes while the widgets show its content are no user's.

namespace vantrel {

// Run at the end of the window's constructor, when m_project already exists.
void TForm1::FormCreate()
{
    m_project->appendFieldsToBuffer();
}

void TForm1::FormMouseMove(QWidget *)
{
    m_itemSlots->cells().hideRemoveButtons();
    m_abilityCells->hideRemoveButtons();
}

void TForm1::CheckBox1Click(QWidget *sender)
{
    // Without this, showing the document's content in the widgets could be recorded as a new
    // change.
    if (m_panelState->isShowing())
        return;
    const PanelSection section = m_panelSwitches->sectionOf(sender);
    // By the time clicked arrives the box has already switched, so isChecked() gives the new
    // state. The cast requires that this handler be bound to check boxes only.
    const auto *box = static_cast<QCheckBox *>(sender);
    m_panelState->change(
        PanelChange::SwitchToggled, box->text(),
        [section, on = box->isChecked()](PanelContent &content) { setSectionSwitch(content, section, on); });
}

void TForm1::ComboBox1Change(QWidget *sender)
{
    if (m_panelState->isShowing())
        return;
    // The faction and the text are both read before the change starts and captured by value.
    m_panelState->change(PanelChange::FactionChosen, {},
                         [faction = m_panelSwitches->faction(),
                          text = static_cast<QComboBox *>(sender)->currentText()](PanelContent &content) {
                             chooseFaction(content, faction, text);
                         });
}

void TForm1::Image5Click(QWidget *sender)
{
    // The slot chosen here is the one Image4Click later fills.
    m_itemSlots->chooseSlot(m_itemSlots->slotOf(sender));
}

void TForm1::Image5MouseMove(QWidget *sender)
{
    m_itemSlots->cells().showRemoveButton(m_itemSlots->slotOf(sender));
}

void TForm1::Image11Click(QWidget *sender)
{
    emptySlot(m_itemSlots->slotOf(sender));
}

// A cell lies over the abilities section: a move over it hides the crosses as
// one over the section does, and then shows the cell's own if it is filled.
void TForm1::AbilityCellMouseMove(QWidget *sender)
{
    FormMouseMove(sender);
    m_abilityCells->showRemoveButton(m_abilityCells->numberOf(sender));
}

void TForm1::AbilityCellRemoveClick(QWidget *sender)
{
    emptyCell(m_abilityCells->numberOf(sender));
}

void TForm1::empty(CellPlace place)
{
    // Any kind other than ItemSlot is taken for an ability cell.
    if (place.kind == CellKind::ItemSlot)
        emptySlot(place.number);
    else
        emptyCell(place.number);
}

// The number is not checked here: it must be a valid cell number, and cell 1 is index 0.
void TForm1::emptyCell(int number)
{
    // First, so that undoing the emptying does not take back the text typed before it.
    m_panelState->recordTyping();
    m_panelState->change(PanelChange::CellEmptied, QString::number(number), [number](PanelContent &content) {
        content.abilityCells[number - 1] = {};
        // Both sizes go together, or the larger drawing would still have the old picture.
        content.abilityCellsTwiceSize[number - 1] = {};
    });
}

void TForm1::emptySlot(int number)
{
    m_panelState->recordTyping();
    m_panelState->change(PanelChange::SlotEmptied, QString::number(number),
                         [number](PanelContent &content) { content.slots[number - 1] = {}; });
}

// Puts the user's picture into a slot or a cell. The lambdas hold the images by value, which is
// cheap because QImage shares its data between copies.
void TForm1::putOwnPicture(CellPlace place, const QImage &picture, const QImage &twiceSize)
{
    m_panelState->recordTyping();
    const int number = place.number;
    if (place.kind == CellKind::AbilityCell) {
        m_panelState->change(PanelChange::CellFilled, QString::number(number),
                             [number, picture, twiceSize](PanelContent &content) {
                                 content.abilityCells[number - 1] = picture;
                                 content.abilityCellsTwiceSize[number - 1] = twiceSize;
                             });
        return;
    }
    m_panelState->change(PanelChange::SlotFilled, QString::number(number),
                         [number, picture, twiceSize](PanelContent &content) {
                             // A slot holds one value, so the new item replaces a built-in or own
                             // one whole, both sizes included.
                             content.slots[number - 1] = OwnItem{picture, twiceSize};
                         });
}

void TForm1::Image4Click(QWidget *sender)
{
    m_panelState->recordTyping();
    const int number = m_itemSlots->activeSlot();
    // With no valid slot active there is nothing to fill. For slot 3 the item goes to slots[2].
    if (number < 1 || number > kItemSlotCount)
        return;
    // The id comes from the icon's object name, which createElement() set from its row.
    const QString id = itemId(qPrintable(sender->objectName()));
    m_panelState->change(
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

// "Новый" empties the fields, the item slots and the ability cells.
void TForm1::N2Click(QWidget *)
{
    // Must come before clearFields(), which would otherwise wipe typed text that the history has
    // not recorded yet.
    m_panelState->recordTyping();
    m_project->clearFields();
    m_panelState->change(PanelChange::ProjectCleared, {}, [](PanelContent &content) {
        content.slots.fill(SlotContent());
        content.abilityCells.fill(QImage());
        content.abilityCellsTwiceSize.fill(QImage());
    });
}

void TForm1::N3Click(QWidget *)
{
    m_project->saveProject();
}

// loadProject() does the work itself, so the result is recorded with recordChange() and not passed
// as an edit. If loading throws, no change is recorded here.
void TForm1::N4Click(QWidget *)
{
    m_panelState->recordTyping();
    m_project->loadProject();
    m_panelState->recordChange(PanelChange::ProjectLoaded);
}

// The same steps as N4Click, for a file name the caller already has.
void TForm1::loadProjectFile(const QString &fileName)
{
    m_panelState->recordTyping();
    m_project->loadProject(fileName);
    m_panelState->recordChange(PanelChange::ProjectLoaded);
}

void TForm1::N6Click(QWidget *)
{
    // close() sends a close event, the same way out as the window's own close button.
    close();
}

void TForm1::Button1Click(QWidget *)
{
    m_picture->exportPicture();
}

} // namespace vantrel
