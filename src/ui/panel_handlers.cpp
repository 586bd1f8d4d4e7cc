#include "ui/form1.h"

#include "files/picture_file.h"
#include "ui/image_box.h"
#include "ui/item_slots.h"
#include "ui/program_values.h"

#include <QCheckBox>
#include <QComboBox>

namespace vantrel {

namespace {

const ItemSlot *itemSlotWith(const QString &elementName)
{
    for (const ItemSlot &s : kItemSlots) {
        if (elementName == QLatin1String(s.slot) || elementName == QLatin1String(s.removeButton))
            return &s;
    }
    return nullptr;
}

} // namespace

// Faction and section switches

int TForm1::factionIndex() const
{
    const auto *box = element<QComboBox>(QStringLiteral("ComboBox1"));
    return box->findText(box->currentText());
}

void TForm1::ComboBox1Change(QWidget *)
{
    static const char *const firstFaction[] = {"Image1", "Image2", "Image3"};
    static const char *const secondFaction[] = {"Image110", "Image111", "Image112"};
    if (factionIndex() == 0) {
        for (const char *name : secondFaction)
            element(QLatin1String(name))->hide();
        for (const char *name : firstFaction)
            element(QLatin1String(name))->show();
    }
    if (factionIndex() == 1) {
        for (const char *name : secondFaction)
            element(QLatin1String(name))->show();
        for (const char *name : firstFaction)
            element(QLatin1String(name))->hide();
    }
}

void TForm1::switchSection(const char *checkBox, const char *firstFactionPicture,
                           const char *secondFactionPicture)
{
    const bool checked = element<QCheckBox>(QLatin1String(checkBox))->isChecked();
    const int faction = factionIndex();
    if (faction == 0)
        element(QLatin1String(firstFactionPicture))->setVisible(checked);
    else if (faction == 1)
        element(QLatin1String(secondFactionPicture))->setVisible(checked);
}

void TForm1::CheckBox1Click(QWidget *)
{
    switchSection("CheckBox1", "Image2", "Image110");
}

void TForm1::CheckBox2Click(QWidget *)
{
    switchSection("CheckBox2", "Image3", "Image112");
}

// Item slots and item picker

void TForm1::Image5Click(QWidget *sender)
{
    m_values.ActiveSlot = itemSlotWith(sender->objectName())->number;
    element(QStringLiteral("Panel1"))->show();
}

void TForm1::Image4Click(QWidget *sender)
{
    for (const ItemSlot &s : kItemSlots) {
        if (m_values.ActiveSlot == s.number)
            element<ImageBox>(QLatin1String(s.slot))->setPicture(static_cast<ImageBox *>(sender)->picture());
    }
}

void TForm1::Image28Click(QWidget *)
{
    element(QStringLiteral("Panel1"))->hide();
}

void TForm1::Image11Click(QWidget *sender)
{
    clearSlot(element<ImageBox>(QLatin1String(itemSlotWith(sender->objectName())->slot)));
}

void TForm1::clearSlot(ImageBox *slot)
{
    slot->clearPicture();
}

void TForm1::Image5MouseMove(QWidget *sender)
{
    element(QLatin1String(itemSlotWith(sender->objectName())->removeButton))->show();
}

void TForm1::FormMouseMove(QWidget *)
{
    for (const char *name : {"Image11", "Image12", "Image13", "Image14", "Image15", "Image16"})
        element(QLatin1String(name))->hide();
}

// Hero portrait

void TForm1::Image108Click(QWidget *)
{
    if (OpenPictureDialog1.Execute(m_prompts))
        loadPortrait(OpenPictureDialog1.FileName);
}

void TForm1::loadPortrait(const QString &fileName)
{
    LoadedPicture loaded = loadPictureFile(fileName);
    element<ImageBox>(QStringLiteral("Image108"))->setPicture(loaded.picture);
    // A fault in the image data still replaces the portrait with what was
    // decoded before it, then is reported once.
    if (loaded.dataFault)
        throw *loaded.dataFault;
}

} // namespace vantrel
