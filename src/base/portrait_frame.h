#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace vantrel {

// The square of a picture that a framing brings to the portrait, in the
// picture's pixels: it never leaves the picture and is never smaller than
// the least side given (nor larger than the picture's shorter side). It may
// instead take the whole picture, as a fit does.
class PortraitFrame
{
public:
    // How much one zoom step (a key, a wheel notch) shrinks or grows the frame.
    static constexpr double kZoomStep = 1.25;

    // Framed as a fill frames it: the largest centred square.
    PortraitFrame(QSize picture, int leastSide);

    QSize picture() const { return m_picture; }
    // The framed part: a square, or the whole picture when fitted.
    QRect frame() const { return m_frame; }
    bool isFitted() const { return m_fitted; }

    // Moves the square by that many pixels, as far as the picture lets it;
    // a fitted frame has nowhere to go.
    void moveBy(QPoint delta);
    // Moves the square by a tenth of its side (at least a pixel) times each
    // step, as the arrow keys do.
    void step(int across, int down);
    // Shrinks the square by the factor (grows it for a factor below 1),
    // keeping the point where it is in the frame as far as the picture lets
    // it. Zooming in on a fitted frame gives the largest square about the
    // point; zooming out of one does nothing.
    void zoomAbout(QPointF point, double factor);
    // A zoom step in or out about the frame's centre.
    void zoomIn();
    void zoomOut();
    // The whole picture, as a fit takes it.
    void fit();

    friend bool operator==(const PortraitFrame &, const PortraitFrame &) = default;

private:
    int largestSide() const;
    // The square of that side with its top-left corner as near the point as
    // the picture lets it.
    QRect placedSquare(QPoint topLeft, int side) const;

    QSize m_picture;
    int m_leastSide;
    QRect m_frame;
    bool m_fitted = false;
};

} // namespace vantrel
