/*
 * Fills the whole widget on each paint, then lays four edge lines over the fill.
 */
#include "ui/widgets/bevel_panel.h"

#include "ui/widgets/look.h"

#include <QPainter>

namespace vantrel {

BevelPanel::BevelPanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, look::clScrollBar);
    painter.setPen(look::clBtnHighlight);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the highlight, so the shadow takes the two corner pixels they share, top right
    // and bottom left.
    painter.setPen(look::clBtnShadow);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace vantrel
