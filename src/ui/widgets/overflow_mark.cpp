#include "ui/widgets/overflow_mark.h"

#include "ui/widgets/look.h"

#include <QPainter>

namespace vantrel {

namespace {

// A right-pointing triangle three columns wide and five rows high, with a
// column of the field's black before it.
constexpr QSize kMarkSize(4, 5);

} // namespace

OverflowMark::OverflowMark(QWidget &field) : QWidget(&field)
{
    setObjectName(QStringLiteral("OverflowMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void OverflowMark::setShown(bool shown)
{
    if (shown) {
        const QRect field = parentWidget()->rect();
        setGeometry(
            QRect(QPoint(field.right() - kMarkSize.width(), field.center().y() - kMarkSize.height() / 2),
                  kMarkSize));
    }
    setVisible(shown);
}

void OverflowMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), look::clBlack);
    // Column by column: 5, 3, then 1 pixel high, centred.
    for (int column = 0; column < 3; ++column)
        painter.fillRect(QRect(1 + column, column, 1, kMarkSize.height() - 2 * column),
                         look::clKeyboardFrame);
}

} // namespace vantrel
