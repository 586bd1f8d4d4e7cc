#pragma once

#include <QLineEdit>

namespace vantrel {

// A flat one-line text field: black, a one-pixel border in the window-frame
// colour and no 3-D edge. The selection is not shown while the field has no
// focus; entering it with Tab selects the whole text. The text stays on one
// line, of any length, whatever puts it there (typing, pasting, a drop, an
// input method or setText): a line break becomes a space, breaks at the end
// are dropped, and so is a NUL.
class EditField : public QLineEdit
{
    Q_OBJECT

public:
    EditField(const QFont &font, const QColor &textColour, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vantrel
