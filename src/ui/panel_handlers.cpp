#include "ui/form1.h"

#include "files/picture_file.h"
#include "ui/bevel_panel.h"
#include "ui/image_box.h"
#include "ui/program_values.h"

#include <QCheckBox>
#include <QComboBox>

namespace vantrel {

// Faction and section switches

int TForm1::factionIndex() const
{
    return ComboBox1->findText(ComboBox1->currentText());
}

// Shows every section of the faction and hides every section of the other.
void TForm1::showFaction(int faction)
{
    for (const SectionElements &section : m_sections)
        section.pictures[1 - faction]->hide();
    for (const SectionElements &section : m_sections)
        section.pictures[faction]->show();
}

void TForm1::ComboBox1Change(QWidget *)
{
    if (factionIndex() == 0)
        showFaction(0);
    if (factionIndex() == 1)
        showFaction(1);
}

const TForm1::SectionElements &TForm1::sectionSwitchedBy(const QWidget *checkBox) const
{
    for (const SectionElements &section : m_sections) {
        if (section.checkBox == checkBox)
            return section;
    }
    throw Error(QStringLiteral("%1 switches no section").arg(checkBox->objectName()));
}

// The section of the faction shown follows its check box; with no faction
// selected nothing changes.
void TForm1::switchSection(const SectionElements &section)
{
    const int faction = factionIndex();
    if (faction == 0 || faction == 1)
        section.pictures[faction]->setVisible(section.checkBox->isChecked());
}

void TForm1::CheckBox1Click(QWidget *sender)
{
    switchSection(sectionSwitchedBy(sender));
}

void TForm1::CheckBox2Click(QWidget *sender)
{
    switchSection(sectionSwitchedBy(sender));
}

// Item slots and item picker

const TForm1::ItemSlotElements &TForm1::itemSlotOf(const QWidget *slotOrRemoveButton) const
{
    for (const ItemSlotElements &s : m_itemSlots) {
        if (s.slot == slotOrRemoveButton || s.removeButton == slotOrRemoveButton)
            return s;
    }
    throw Error(QStringLiteral("%1 is no item slot").arg(slotOrRemoveButton->objectName()));
}

void TForm1::Image5Click(QWidget *sender)
{
    m_values.ActiveSlot = itemSlotOf(sender).number;
    Panel1->show();
}

void TForm1::Image4Click(QWidget *sender)
{
    for (const ItemSlotElements &s : m_itemSlots) {
        if (m_values.ActiveSlot == s.number)
            s.slot->setPicture(static_cast<ImageBox *>(sender)->picture());
    }
}

void TForm1::Image28Click(QWidget *)
{
    Panel1->hide();
}

void TForm1::Image11Click(QWidget *sender)
{
    clearSlot(itemSlotOf(sender).slot);
}

void TForm1::clearSlot(ImageBox *slot)
{
    slot->clearPicture();
}

void TForm1::Image5MouseMove(QWidget *sender)
{
    itemSlotOf(sender).removeButton->show();
}

void TForm1::hideRemoveButtons()
{
    for (const ItemSlotElements &s : m_itemSlots)
        s.removeButton->hide();
}

void TForm1::FormMouseMove(QWidget *)
{
    hideRemoveButtons();
}

void TForm1::Image1MouseMove(QWidget *)
{
    hideRemoveButtons();
}

void TForm1::Image2MouseMove(QWidget *)
{
    hideRemoveButtons();
}

void TForm1::Image3MouseMove(QWidget *)
{
    hideRemoveButtons();
}

// Hero portrait

void TForm1::Image108Click(QWidget *)
{
    if (OpenPictureDialog1.Execute(m_prompts))
        loadPortrait(OpenPictureDialog1.FileName);
}

void TForm1::loadPortrait(const QString &fileName)
{
    // Only the part that the box shows is decoded.
    LoadedPicture loaded = loadPictureFile(fileName, Image108->visiblePart());
    Image108->setPicture(loaded.picture);
    // A fault in the image data still replaces the portrait with what was
    // decoded before it, then is reported once.
    if (loaded.dataFault)
        throw *loaded.dataFault;
}

} // namespace vantrel
