#include "ui/panel_capture.h"

#include "ui/look.h"

#include <QPainter>
#include <QWidget>

namespace vantrel {

CaptureArea captureArea(bool minimapShown, bool abilitiesShown)
{
    // clang-format off
    struct Row { bool minimap; bool abilities; CaptureArea area; };
    static constexpr Row kRows[] = {
        {true,  true,  {{800, 170}, {  2, 225}}},
        {true,  false, {{617, 170}, {  2, 225}}},
        {false, true,  {{587, 159}, {214, 235}}},
        {false, false, {{404, 159}, {214, 235}}},
    };
    // clang-format on
    for (const Row &row : kRows) {
        if (row.minimap == minimapShown && row.abilities == abilitiesShown)
            return row.area;
    }
    Q_UNREACHABLE();
}

void capturePanel(QWidget &clientArea, const CaptureArea &area, QImage &bitmap)
{
    if (bitmap.size() != area.size)
        bitmap = QImage(area.size, QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(1);
    bitmap.fill(look::clWindowFrame);

    const QPoint clientOrigin = area.origin - kClientAreaOffset;
    const QRect source = QRect(clientOrigin, area.size) & clientArea.rect();
    QPainter painter(&bitmap);
    clientArea.render(&painter, source.topLeft() - clientOrigin, QRegion(source),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

} // namespace vantrel
