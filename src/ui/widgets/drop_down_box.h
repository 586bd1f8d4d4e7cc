#pragma once

#include <QComboBox>

namespace vantrel {

// An editable drop-down list: the user picks an item or types. Typing
// completes to the first item that begins with the typed text, without
// regard to letter case; the text then is that item's own text, with the
// completed part selected.
class DropDownBox : public QComboBox
{
    Q_OBJECT

public:
    DropDownBox(const QStringList &items, QWidget *parent);
};

} // namespace vantrel
