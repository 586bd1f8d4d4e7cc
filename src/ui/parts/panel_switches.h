#pragma once

#include "document/panel_content.h"
#include "ui/parts/panel_elements.h"

#include <QList>
#include <QRect>

#include <array>

class QCheckBox;
class QComboBox;
class QWidget;

namespace vantrel {

class ImageBox;

// The faction box and the two section switches: the faction chooses which
// set of section pictures shows, and each side section's check box shows or
// hides that section of the faction shown, and the boxes over it with it. They also give the part of the
// panel that its picture covers.
class PanelSwitches
{
public:
    struct Section
    {
        QCheckBox *checkBox; // nullptr for a section that is always shown
        std::array<ImageBox *, kFactions> pictures;
        // The boxes over the section, shown while any faction's picture of it shows.
        QList<QWidget *> over = {};
    };
    using Sections = std::array<Section, kPanelSectionCount>;

    // The sections in PanelSection order.
    PanelSwitches(QComboBox &factionBox, const Sections &sections);

    // The faction box's selected item: the item whose text is the box's text,
    // or -1 when the typed text names none.
    int faction() const;
    // Which section pictures show, and showing them so.
    SectionsShown sectionsShown() const;
    void showSections(const SectionsShown &shown);
    // The sections follow the faction box; with no faction named nothing changes.
    void followFactionBox();
    // The section that the check box switches follows it, for the faction
    // shown; with no faction named nothing changes. Throws Error for a
    // widget that switches no section.
    void followSectionSwitch(const QWidget *checkBox);

    bool isShown(PanelSection section) const;
    // The part of the client area that the panel picture shows.
    QRect pictureRect() const;

private:
    const Section &section(PanelSection s) const { return m_sections[static_cast<std::size_t>(s)]; }
    void showFaction(int faction);
    // The boxes over each section show as it does.
    void showWhatIsOver();

    QComboBox &m_factionBox;
    Sections m_sections;
};

} // namespace vantrel
