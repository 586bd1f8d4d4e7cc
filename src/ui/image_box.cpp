/*
 * Draws one picture in a widget and reports clicks and pointer moves as signals. Painting uses the
 * picture directly at its own size and otherwise a scaled copy, kept until the picture or the
 * drawn size changes. A click is a left press followed by a left release inside the box.
 */
#include "ui/image_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantrel {

ImageBox::ImageBox(ImageMode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ImageBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    // A new picture may be drawn at the same size, which the size check in scaledImage would not
    // notice.
    m_scaled = QImage();
    update();
}

QRect ImageBox::drawnRect() const
{
    return vantrel::drawnRect(m_picture.size(), size(), m_mode);
}

VisiblePart ImageBox::visiblePart() const
{
    // Size and mode are captured by value, so a later resize does not alter the function.
    return [box = size(), mode = m_mode](QSize picture) { return shownPart(picture, box, mode); };
}

// A box scales only whole pictures: it asks for a part only when it draws
// the picture at its own size.
const QImage &ImageBox::scaledImage() const
{
    const QSize drawnSize = drawnRect().size();
    if (m_scaled.size() != drawnSize)
        m_scaled = m_picture.image().scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return m_scaled;
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect drawn = drawnRect();
    if (drawn.size() == m_picture.size())
        painter.drawImage(drawn.topLeft() + m_picture.decodedRect().topLeft(), m_picture.image());
    else
        painter.drawImage(drawn.topLeft(), scaledImage());
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared wherever the release falls, so one outside the box ends the press without a click.
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ImageBox::mouseMoveEvent(QMouseEvent *)
{
    Q_EMIT mouseMoved();
}

} // namespace vantrel
