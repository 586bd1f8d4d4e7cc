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

// The faction box, the two section switches and the section pictures they
// choose (as the document rules it: chooseFaction, setSectionSwitch), and
// the boxes over each section, shown with it. They also give the part of the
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
    // The section that the check box switches. Throws Error for a widget
    // that switches no section.
    PanelSection sectionOf(const QWidget *checkBox) const;

    bool isShown(PanelSection section) const;
    // The part of the client area that the panel picture shows.
    QRect pictureRect() const;

private:
    const Section &section(PanelSection s) const { return m_sections[static_cast<std::size_t>(s)]; }
    // The boxes over each section show as it does.
    void showWhatIsOver();

    QComboBox &m_factionBox;
    Sections m_sections;
};

} // namespace vantrel
