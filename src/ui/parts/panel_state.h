#pragma once

#include "document/panel_document.h"
#include "files/panel_file.h"
#include "ui/parts/panel_elements.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vantrel {

class ImageBox;
class ItemSlots;
class PanelSwitches;
class PictureCells;

// The widgets of the hero panel and its document: each change is made in
// the document, and the widgets show it; an undo, a redo or an opened panel
// file sets the document's content, which every widget then shows. Of the
// widgets a change reads the texts the fields show (and the item slot that
// is active, whose filling is still made in the widgets first and then
// recorded); the document decides the rest (the faction, the
// switches and the sections they show, the slots and the cells, which are
// never read from their pixels), and the portrait is the document's own (its
// commands change it there).
class PanelState
{
public:
    struct Widgets
    {
        std::array<QLineEdit *, PanelRecord::kFields> fields; // Edit1 to Edit15
        QComboBox *factionBox;
        QCheckBox *minimapSwitch;
        QCheckBox *abilitiesSwitch;
        // The picker's icon of that item identifier, or nullptr.
        std::function<ImageBox *(const QString &itemId)> itemIcon;
    };

    // The document starts from what the widgets show, with empty slots.
    PanelState(const Widgets &widgets, PanelSwitches &switches, ItemSlots &slots, PictureCells &abilityCells,
               PanelDocument &document);

    // The panel as the document holds it, once what was typed is recorded.
    PanelRecord record();
    // Sets every part of the panel from the record as one change. Throws
    // Error, changing nothing, when the record names an item the picker
    // lacks or holds a portrait of another size.
    void apply(const PanelRecord &record);
    // Opens a panel file as one change; throws Error, changing nothing.
    void openPanelFile(const QString &fileName);

    // Records what the widgets show and the document lacks (texts typed
    // since the last change) as a change of its own.
    void recordTyping();
    // Records a change the parts made to the widgets; the slots take what
    // `known` makes of the document's.
    void recordChange(PanelChange change, const QString &detail = {},
                      const std::function<void(PanelContent &)> &known = {});
    // A change the document decides: `decide` makes the content after it
    // of the document's (with the texts the fields show), the widgets show
    // its sections, slots and cells, and it is recorded.
    void change(PanelChange change, const QString &detail, const std::function<void(PanelContent &)> &decide);
    // While the widgets take the document's content: changes seen then are
    // its own, no user's.
    bool isShowing() const { return m_showing; }

private:
    // The document's content with the texts the fields show.
    PanelContent withFieldTexts() const;
    // The text of field i (from 0) that the document takes.
    QString fieldText(int i) const;
    void show(const PanelContent &content);
    // The sections, the slots and the cells as the content has them.
    void showDecided(const PanelContent &content);

    Widgets m_widgets;
    PanelSwitches &m_switches;
    ItemSlots &m_slots;
    PictureCells &m_abilityCells;
    PanelDocument &m_document;
    bool m_showing = false;
    // The texts the fields were last given and what they showed of them: a
    // field that still shows that has that text (with a line break that the
    // field shows as a space, a NUL that it drops).
    std::array<QString, PanelRecord::kFields> m_givenTexts;
    std::array<QString, PanelRecord::kFields> m_shownTexts;
};

} // namespace vantrel
