#pragma once

#include <QCheckBox>

namespace vantrel {

// A check box that a click anywhere in its rectangle toggles; Qt's own takes
// clicks only on the box and its caption.
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace vantrel
