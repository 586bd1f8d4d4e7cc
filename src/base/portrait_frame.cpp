/*
 * Keeps a square inside a picture while it is moved and zoomed. Moves and zooms pass through
 * placedSquare, which pushes the square back within the edges; a fit instead takes the whole
 * picture until the next zoom in.
 */
#include "base/portrait_frame.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

// An empty picture counts as one pixel, so no side is zero. largestSide reads m_picture, which
// must therefore stay declared before m_leastSide.
PortraitFrame::PortraitFrame(QSize picture, int leastSide)
    : m_picture(picture.expandedTo(QSize(1, 1))), m_leastSide(std::min(leastSide, largestSide()))
{
    const int side = largestSide();
    m_frame = QRect((m_picture.width() - side) / 2, (m_picture.height() - side) / 2, side, side);
}

int PortraitFrame::largestSide() const
{
    return std::min(m_picture.width(), m_picture.height());
}

QRect PortraitFrame::placedSquare(QPoint topLeft, int side) const
{
    // The side must not exceed the picture's shorter side, or the clamp's upper bound would be
    // negative.
    const int x = std::clamp(topLeft.x(), 0, m_picture.width() - side);
    const int y = std::clamp(topLeft.y(), 0, m_picture.height() - side);
    return QRect(x, y, side, side);
}

void PortraitFrame::moveBy(QPoint delta)
{
    if (!m_fitted)
        m_frame = placedSquare(m_frame.topLeft() + delta, m_frame.width());
}

void PortraitFrame::step(int across, int down)
{
    const int tenth = std::max(1, int(std::lround(m_frame.width() / 10.0)));
    moveBy(QPoint(across * tenth, down * tenth));
}

void PortraitFrame::zoomAbout(QPointF point, double factor)
{
    // Written this way round, the test also turns away NaN.
    if (!(factor > 0))
        return;
    if (m_fitted) {
        if (factor <= 1)
            return;
        m_fitted = false;
        const int side = largestSide();
        m_frame = placedSquare(
            QPoint(int(std::lround(point.x() - side / 2.0)), int(std::lround(point.y() - side / 2.0))), side);
        return;
    }
    const int side = m_frame.width();
    // A side of 100 zoomed by 1.25 becomes 80, if the limits allow.
    const int zoomed = std::clamp(int(std::lround(side / factor)), m_leastSide, largestSide());
    // The point keeps its place in the frame, as a share of the side.
    const double shrink = double(zoomed) / side;
    const QPointF topLeft = point - (point - QPointF(m_frame.topLeft())) * shrink;
    m_frame = placedSquare(QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))), zoomed);
}

void PortraitFrame::zoomIn()
{
    zoomAbout(QRectF(m_frame).center(), kZoomStep);
}

void PortraitFrame::zoomOut()
{
    zoomAbout(QRectF(m_frame).center(), 1 / kZoomStep);
}

void PortraitFrame::fit()
{
    m_fitted = true;
    m_frame = QRect(QPoint(), m_picture);
}

} // namespace vantrel
