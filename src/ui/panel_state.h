#pragma once

#include "files/panel_file.h"
#include "ui/panel_elements.h"

#include <QHash>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vantrel {

class ImageBox;
class PanelSwitches;

// The whole hero panel as a panel file keeps it: the fifteen fields, the
// faction, the two section switches, the six item slots and the portrait.
// Taken from the widgets, and given back to them all at once.
class PanelState
{
public:
    struct Widgets
    {
        std::array<QLineEdit *, PanelRecord::kFields> fields; // Edit1 to Edit15
        QComboBox *factionBox;
        QCheckBox *minimapSwitch;
        QCheckBox *abilitiesSwitch;
        std::array<ImageBox *, kItemSlotCount> slots; // in slot number order
        QHash<QString, ImageBox *> itemIcons;         // the picker's icons by item identifier
        ImageBox *portrait;
    };

    PanelState(const Widgets &widgets, PanelSwitches &switches);

    // The panel as it is. The faction is the one whose sections show; the
    // portrait is what its box shows, transparent where the box shows no
    // picture. A field that still shows what the last record applied gave
    // it has that record's text (with a line break that the field shows as
    // a space, a NUL that it drops), and the record's unknown members stay.
    // Throws Error when a slot holds a picture of no item.
    PanelRecord record() const;
    // Sets every part of the panel from the record, each section shown as
    // its switch says. Throws Error, changing nothing, when the record names
    // an item the picker lacks or holds a portrait of another size.
    void apply(const PanelRecord &record);

private:
    Widgets m_widgets;
    PanelSwitches &m_switches;
    // Of the record last applied: its texts, what the fields showed of them,
    // and its unknown members.
    std::array<QString, PanelRecord::kFields> m_appliedTexts;
    std::array<QString, PanelRecord::kFields> m_shownTexts;
    QJsonObject m_unknownMembers;
};

} // namespace vantrel
