#include "ui/edit_field.h"

#include "ui/look.h"

#include <QPainter>

namespace vantrel {

EditField::EditField(const QFont &font, const QColor &textColour, QWidget *parent) : QLineEdit(parent)
{
    setFont(font);
    setFrame(false);
    setContentsMargins(1, 1, 1, 1);
    setAttribute(Qt::WA_NoMousePropagation);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, look::clBlack);
    colours.setColor(QPalette::Text, textColour);
    // Without focus the window is inactive or another field has it; either way
    // the selection must not show.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, look::clBlack);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, textColour);
    setPalette(colours);
}

void EditField::paintEvent(QPaintEvent *event)
{
    {
        QPainter background(this);
        background.fillRect(rect(), look::clBlack);
    }
    QLineEdit::paintEvent(event);
    QPainter border(this);
    border.setPen(look::clWindowFrame);
    border.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vantrel
