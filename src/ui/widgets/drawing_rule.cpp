/*
 * Works out in whole pixels where a picture lands in its box, and from that rectangle which part
 * of the picture is visible.
 */
#include "ui/widgets/drawing_rule.h"

namespace vantrel {

QRect drawnRect(QSize picture, QSize box, ImageMode mode)
{
    qint64 w = picture.width(), h = picture.height();
    const qint64 boxW = box.width(), boxH = box.height();

    if (mode.proportional && (w > boxW || h > boxH) && w > 0 && h > 0) {
        const qint64 pictureW = w, pictureH = h;
        if (pictureW > pictureH) {
            // The longer side is fitted first; if the other still overruns, that one decides
            // instead: 200x100 in 50x20 gives 50x25, then 40x20.
            w = boxW;
            h = boxW * pictureH / pictureW;
            if (h > boxH) {
                h = boxH;
                w = boxH * pictureW / pictureH;
            }
        } else {
            h = boxH;
            w = boxH * pictureW / pictureH;
            if (w > boxW) {
                w = boxW;
                h = boxW * pictureH / pictureW;
            }
        }
    }

    QRect drawn(0, 0, int(w), int(h));
    if (mode.center) // C++ division truncates toward zero, as the rule wants
        drawn.translate(int((boxW - w) / 2), int((boxH - h) / 2));
    return drawn;
}

QRect shownPart(QSize picture, QSize box, ImageMode mode)
{
    const QRect whole(QPoint(), picture);
    const QRect drawn = drawnRect(picture, box, mode);
    if (drawn.size() != picture)
        return whole;
    // Moves the box into picture coordinates: 300x200 centred in 100x100 is drawn at (-100, -50),
    // so the part starts at (100, 50).
    return QRect(QPoint(), box).translated(-drawn.topLeft()) & whole;
}

} // namespace vantrel
