/*
 * Picks the rectangle of the hero panel to export and renders it into an image. The rectangle may
 * reach outside the client area, so the bitmap is filled with the frame colour first and only the
 * overlapping part is drawn.
 */
#include "ui/panel_capture.h"

#include "ui/look.h"

#include <QPainter>
#include <QWidget>

namespace vantrel {

QRect captureRect(bool minimapShown, bool abilitiesShown)
{
    // clang-format off
    struct Row { bool minimap; bool abilities; QRect clientRect; };
    // The rows cover the four combinations of two switches, so the loop below always returns.
    static constexpr Row kRows[] = {
    //   minimap abilities    left  top  width height
        {true,  true,  QRect( -1, 176, 800, 170)},
        {true,  false, QRect( -1, 176, 617, 170)},
        {false, true,  QRect(211, 186, 587, 159)},
        {false, false, QRect(211, 186, 404, 159)},
    };
    // clang-format on
    for (const Row &row : kRows) {
        if (row.minimap == minimapShown && row.abilities == abilitiesShown)
            return row.clientRect;
    }
    Q_UNREACHABLE();
}

void capturePanel(QWidget &clientArea, const QRect &captured, QImage &bitmap)
{
    if (bitmap.size() != captured.size())
        bitmap = QImage(captured.size(), QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(1);
    bitmap.fill(look::clWindowFrame);

    const QRect source = captured & clientArea.rect();
    QPainter painter(&bitmap);
    // For a rectangle starting at -1 the overlap starts at 0, so the offset is 0 - (-1) = 1 and
    // bitmap column 0 keeps the frame colour.
    clientArea.render(&painter, source.topLeft() - captured.topLeft(), QRegion(source),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

} // namespace vantrel
