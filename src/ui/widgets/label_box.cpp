/*
 * Paints a caption in a box whose size is measured once, from the font and caption given at
 * construction.
 */
#include "ui/widgets/label_box.h"

#include "ui/widgets/look.h"

#include <QPainter>

namespace vantrel {

LabelBox::LabelBox(const QString &caption, const QFont &font, const QColor &colour, QWidget *parent)
    : QLabel(caption, parent), m_caption(caption), m_colour(colour)
{
    setFont(font);
    setAttribute(Qt::WA_NoMousePropagation);
    const QFontMetrics metrics(font);
    resize(metrics.horizontalAdvance(caption), metrics.height());
}

void LabelBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), look::clBlack);
    painter.setPen(m_colour);
    // The y given to drawText() is the baseline, so the ascent puts the top of the line at the
    // box's top.
    painter.drawText(0, fontMetrics().ascent(), m_caption);
}

} // namespace vantrel
