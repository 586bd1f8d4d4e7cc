/*
 * Carries the panel's content between the widgets and the document in both directions. Typed texts
 * are read from the fields and merged into a copy of the document's content, which is then
 * recorded; content that the document sets comes back through its contentSet signal to show(). The
 * remaining parts are taken from the document, so a caller alters them in the merged copy.
 * Whole-panel operations record pending typing first, which keeps it a separate change.
 */
#include "ui/parts/panel_state.h"

#include "ui/parts/item_slots.h"
#include "ui/parts/panel_switches.h"
#include "ui/parts/picture_cells.h"
#include "ui/widgets/image_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace vantrel {

PanelState::PanelState(const Widgets &widgets, PanelSwitches &switches, ItemSlots &slots,
                       PictureCells &abilityCells, PanelDocument &document)
    : m_widgets(widgets), m_switches(switches), m_slots(slots), m_abilityCells(abilityCells),
      m_document(document)
{
    // Both arrays start as the current text, so fieldText() gives back exactly what a field shows
    // until something is typed.
    for (int i = 0; i < PanelRecord::kFields; ++i)
        m_givenTexts[i] = m_shownTexts[i] = m_widgets.fields[i]->text();
    PanelContent start = withFieldTexts();
    start.faction = m_switches.faction();
    start.factionText = m_widgets.factionBox->currentText();
    start.minimap = m_widgets.minimapSwitch->isChecked();
    start.abilities = m_widgets.abilitiesSwitch->isChecked();
    start.sectionsShown = m_switches.sectionsShown();
    m_document.reset(start);
    // Connected after the reset, so the starting content, which was just read from the widgets,
    // isn't written back to them.
    QObject::connect(&m_document, &PanelDocument::contentSet, m_widgets.factionBox,
                     [this](const PanelContent &content) { show(content); });
}

PanelContent PanelState::withFieldTexts() const
{
    PanelContent content = m_document.content();
    for (int i = 0; i < PanelRecord::kFields; ++i)
        content.texts[i] = fieldText(i);
    return content;
}

QString PanelState::fieldText(int i) const
{
    const QString text = m_widgets.fields[i]->text();
    // If a field was given "a\nb" and shows "a b", an untouched field still yields "a\nb"; once
    // edited to "a bc" it yields "a bc".
    return text == m_shownTexts[i] ? m_givenTexts[i] : text;
}

PanelRecord PanelState::record()
{
    recordTyping();
    return panelRecordOf(m_document.content());
}

void PanelState::apply(const PanelRecord &record)
{
    recordTyping();
    m_document.apply(PanelChange::PanelOpened, {}, contentOfRecord(record));
}

void PanelState::openPanelFile(const QString &fileName)
{
    recordTyping();
    m_document.openPanelFile(fileName);
}

void PanelState::recordTyping()
{
    const PanelContent now = withFieldTexts();
    // A change of one field is named after it.
    int changed = 0;
    QString field;
    for (int i = 0; i < PanelRecord::kFields; ++i) {
        if (now.texts[i] != m_document.content().texts[i]) {
            ++changed;
            field = m_widgets.fields[i]->accessibleName();
        }
    }
    // No difference records nothing, one changed field gives its name as the detail, and two or
    // more leave the detail empty.
    if (changed > 0)
        m_document.record(PanelChange::Typing, changed == 1 ? field : QString(), now);
}

void PanelState::recordChange(PanelChange change, const QString &detail,
                              const std::function<void(PanelContent &)> &known)
{
    PanelContent after = withFieldTexts();
    // `known` may be left out, and calling an empty std::function would throw.
    if (known)
        known(after);
    m_document.record(change, detail, after);
}

void PanelState::change(PanelChange change, const QString &detail,
                        const std::function<void(PanelContent &)> &decide)
{
    PanelContent after = withFieldTexts();
    // Works on a copy before anything is shown or recorded, so if `decide` throws, the widgets and
    // the document stay as they were.
    decide(after);
    // Keeps the earlier value instead of assuming false, so a nested call doesn't end the outer
    // one's showing state.
    const bool wasShowing = std::exchange(m_showing, true);
    showDecided(after);
    m_showing = wasShowing;
    m_document.record(change, detail, after);
}

void PanelState::show(const PanelContent &content)
{
    const bool wasShowing = std::exchange(m_showing, true);
    for (int i = 0; i < PanelRecord::kFields; ++i) {
        QLineEdit &field = *m_widgets.fields[i];
        // Setting the text moves the cursor and drops the field's own undo history, so a field
        // that already stands for this text is left alone.
        if (fieldText(i) != content.texts[i])
            field.setText(content.texts[i]);
        m_givenTexts[i] = content.texts[i];
        // Read back after setText, because the field may show the text differently from how it was
        // given.
        m_shownTexts[i] = field.text();
    }
    QComboBox &factionBox = *m_widgets.factionBox;
    // The index goes first, since choosing an item replaces the box's text; the text is then
    // corrected if it differs. A faction of -1 has no item to choose.
    if (content.faction >= 0)
        factionBox.setCurrentIndex(content.faction);
    if (factionBox.currentText() != content.factionText)
        factionBox.setEditText(content.factionText);
    m_widgets.minimapSwitch->setChecked(content.minimap);
    m_widgets.abilitiesSwitch->setChecked(content.abilities);
    showDecided(content);
    m_showing = wasShowing;
}

void PanelState::showDecided(const PanelContent &content)
{
    m_switches.showSections(content.sectionsShown);
    for (int i = 0; i < PanelRecord::kSlots; ++i) {
        // Content counts slots from 0 and the cells from 1. A built-in item whose icon the picker
        // lacks ends in the last branch and leaves the slot empty.
        const auto *item = std::get_if<BuiltInItem>(&content.slots[i]);
        const ImageBox *icon = item ? m_widgets.itemIcon(item->id) : nullptr;
        if (const auto *own = std::get_if<OwnItem>(&content.slots[i]))
            m_slots.cells().setOwnPicture(i + 1, own->picture, own->twiceSize);
        else if (icon)
            m_slots.cells().set(i + 1, icon->picture(), itemName(icon->objectName()), twiceSizeOf(*icon));
        else
            m_slots.cells().clear(i + 1);
    }
    for (int i = 0; i < PanelRecord::kAbilityCells; ++i) {
        if (content.abilityCells[i].isNull())
            m_abilityCells.clear(i + 1);
        else
            m_abilityCells.setOwnPicture(i + 1, content.abilityCells[i], content.abilityCellsTwiceSize[i]);
    }
}

} // namespace vantrel
