/*
 * Converts between the panel's widgets and a PanelRecord. record() reads the widgets, and apply()
 * checks a whole record before writing it to them. apply() also remembers the texts it was given,
 * what the fields made of them and the unknown members, so that a later record() can return what
 * the widgets cannot hold.
 */
#include "ui/panel_state.h"

#include "base/error.h"
#include "ui/image_box.h"
#include "ui/panel_switches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace vantrel {

namespace {

// A name from a file as a message shows it: a long one is cut.
QString shortened(const QString &name)
{
    // A name of 41 characters shows its first 40 and an ellipsis.
    constexpr qsizetype kShown = 40;
    return name.size() > kShown ? name.first(kShown) + QChar(0x2026) : name;
}

} // namespace

PanelState::PanelState(const Widgets &widgets, PanelSwitches &switches)
    : m_widgets(widgets), m_switches(switches)
{
}

PanelRecord PanelState::record() const
{
    PanelRecord record;
    for (int i = 0; i < PanelRecord::kFields; ++i) {
        const QString text = m_widgets.fields[i]->text();
        // If "a\nb" was applied and the field shows "a b", an untouched field gives back "a\nb";
        // once edited, it gives what it shows. Before the first apply both arrays hold empty
        // texts, so an empty field stays empty.
        record.fields[i] = text == m_shownTexts[i] ? m_appliedTexts[i] : text;
    }
    record.unknownMembers = m_unknownMembers;
    record.faction = m_switches.shownFaction();
    record.minimap = m_widgets.minimapSwitch->isChecked();
    record.abilities = m_widgets.abilitiesSwitch->isChecked();

    for (int i = 0; i < kItemSlotCount; ++i) {
        const Picture &held = m_widgets.slots[i]->picture();
        if (held.isNull())
            continue;
        for (auto icon = m_widgets.itemIcons.cbegin(); icon != m_widgets.itemIcons.cend(); ++icon) {
            // A slot keeps only a picture, so its item is found by comparing image contents with
            // the picker's icons.
            if (icon.value()->picture().image() == held.image())
                record.slots[i] = icon.key();
        }
        // An empty identifier means an empty slot, so without this check the item would be lost
        // silently on saving.
        if (record.slots[i].isEmpty())
            throw Error(QStringLiteral("Item slot %1 holds a picture of no item").arg(i + 1));
    }

    ImageBox &portrait = *m_widgets.portrait;
    if (!portrait.picture().isNull()) {
        QImage shown(portrait.size(), QImage::Format_ARGB32_Premultiplied);
        shown.setDevicePixelRatio(1);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        // Without DrawWindowBackground, places the box does not paint stay transparent. The result
        // has the size of the box, which apply() requires.
        portrait.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        record.portrait = shown.convertToFormat(QImage::Format_ARGB32);
    }
    return record;
}

void PanelState::apply(const PanelRecord &record)
{
    // Everything is checked before anything changes.
    std::array<const Picture *, kItemSlotCount> items{};
    for (int i = 0; i < kItemSlotCount; ++i) {
        if (record.slots[i].isEmpty())
            continue;
        // An identifier missing from the hash yields nullptr.
        const ImageBox *icon = m_widgets.itemIcons.value(record.slots[i]);
        if (!icon)
            throw Error(
                QStringLiteral("Item slot %1 holds \"%2\", which is no item of this version of Vantrel")
                    .arg(QString::number(i + 1), shortened(record.slots[i])));
        // Points at the picker icon's picture, not at a slot's, so filling the slots below does
        // not disturb it.
        items[i] = &icon->picture();
    }
    if (!record.portrait.isNull() && record.portrait.size() != m_widgets.portrait->size())
        throw Error(QStringLiteral("The portrait is not the size of the portrait box"));
    if (record.faction < 0 || record.faction >= m_widgets.factionBox->count())
        throw Error(QStringLiteral("The panel names no faction of the faction box"));

    for (int i = 0; i < PanelRecord::kFields; ++i) {
        m_widgets.fields[i]->setText(record.fields[i]);
        m_appliedTexts[i] = record.fields[i];
        // Read back after setText, because the field may have changed the text; record() compares
        // against this.
        m_shownTexts[i] = m_widgets.fields[i]->text();
    }
    m_unknownMembers = record.unknownMembers;
    m_widgets.factionBox->setCurrentIndex(record.faction);
    // Replaces any text typed into the box, so that the text and the selected item agree.
    m_widgets.factionBox->setEditText(m_widgets.factionBox->itemText(record.faction));
    m_switches.followFactionBox();
    m_widgets.minimapSwitch->setChecked(record.minimap);
    // setChecked emits no clicked signal, so the section is updated explicitly. This comes after
    // the faction, so that the switch decides last.
    m_switches.followSectionSwitch(m_widgets.minimapSwitch);
    m_widgets.abilitiesSwitch->setChecked(record.abilities);
    m_switches.followSectionSwitch(m_widgets.abilitiesSwitch);
    // A slot without an item gets a null picture, which clears whatever it held before.
    for (int i = 0; i < kItemSlotCount; ++i)
        m_widgets.slots[i]->setPicture(items[i] ? *items[i] : Picture());
    m_widgets.portrait->setPicture(record.portrait.isNull() ? Picture()
                                                            : Picture(PictureKind::Bitmap, record.portrait));
}

} // namespace vantrel
