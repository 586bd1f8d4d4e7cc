/*
 * Reads and sets which faction's picture shows in each panel section, and keeps the boxes lying
 * over a section in step with it. The visibility of the picture widgets is itself the state, so
 * showSections() has to finish by updating those boxes.
 */
#include "ui/parts/panel_switches.h"

#include "base/error.h"
#include "ui/parts/panel_capture.h"
#include "ui/widgets/image_box.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

namespace vantrel {

PanelSwitches::PanelSwitches(QComboBox &factionBox, const Sections &sections)
    : m_factionBox(factionBox), m_sections(sections)
{
    showWhatIsOver();
}

int PanelSwitches::faction() const
{
    // Looks the text up instead of using the current index, which can stay on an old item while
    // other text is typed.
    return m_factionBox.findText(m_factionBox.currentText());
}

SectionsShown PanelSwitches::sectionsShown() const
{
    SectionsShown shown{};
    for (std::size_t s = 0; s < kPanelSectionCount; ++s) {
        // isHidden() tells what was set on the picture itself; isVisible() would be false for all
        // of them while the window isn't shown.
        for (int f = 0; f < kFactions; ++f)
            shown[s][f] = !m_sections[s].pictures[f]->isHidden();
    }
    return shown;
}

void PanelSwitches::showSections(const SectionsShown &shown)
{
    for (std::size_t s = 0; s < kPanelSectionCount; ++s) {
        for (int f = 0; f < kFactions; ++f)
            m_sections[s].pictures[f]->setVisible(shown[s][f]);
    }
    showWhatIsOver();
}

void PanelSwitches::showWhatIsOver()
{
    for (const Section &s : m_sections) {
        // One picture not hidden is enough to show the boxes, whichever faction it belongs to.
        const bool shown = std::any_of(s.pictures.begin(), s.pictures.end(),
                                       [](const ImageBox *picture) { return !picture->isHidden(); });
        for (QWidget *box : s.over)
            box->setVisible(shown);
    }
}

PanelSection PanelSwitches::sectionOf(const QWidget *checkBox) const
{
    for (std::size_t s = 0; s < kPanelSectionCount; ++s) {
        if (m_sections[s].checkBox && m_sections[s].checkBox == checkBox)
            return static_cast<PanelSection>(s);
    }
    throw Error(QStringLiteral("%1 switches no section").arg(checkBox->objectName()));
}

bool PanelSwitches::isShown(PanelSection s) const
{
    return !section(s).checkBox || section(s).checkBox->isChecked();
}

QRect PanelSwitches::pictureRect() const
{
    return captureRect(isShown(PanelSection::Minimap), isShown(PanelSection::Abilities));
}

} // namespace vantrel
