#pragma once

#include <QList>
#include <QString>

class QFont;

namespace vantrel {

class EditField;
class PanelState;

// The text with its leading spaces replaced by as many as centre the rest
// on a line of that width in that font: the rest's left end as far from the
// line's left edge as its right end (its trailing spaces not counted) from
// the line's right edge, as near as a whole number of spaces comes. The
// rest alone when it fills the line.
QString centredText(const QString &text, const QFont &font, int lineWidth);

// "Выровнять по центру" in the text menu of the fields given (the hero's
// name and level, which the panel's own look centres by leading spaces):
// the field's text centred as one change of the panel, undone by Ctrl+Z.
class TextCentring
{
public:
    TextCentring(const QList<EditField *> &fields, PanelState &panel);

    // What was typed before is a change of its own; a text already centred
    // is no change.
    void centre(EditField &field);

private:
    PanelState &m_panel;
};

} // namespace vantrel
