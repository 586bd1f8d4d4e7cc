#pragma once

#include <QWidget>

namespace vantrel {

// A small mark at the right end of a field whose text runs on past it, for
// the window only: the panel's picture is made without it (panel_capture),
// as without the keyboard focus ring. It takes no mouse events.
class OverflowMark : public QWidget
{
    Q_OBJECT

public:
    // Hidden, on the field.
    explicit OverflowMark(QWidget &field);

    // Shows the mark at the field's right end, inside its one-pixel border,
    // or hides it.
    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vantrel
