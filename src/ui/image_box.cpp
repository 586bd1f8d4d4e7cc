#include "ui/image_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantrel {

ImageBox::ImageBox(ImageMode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ImageBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    m_scaled = QImage();
    update();
}

QRect ImageBox::drawnRect() const
{
    return vantrel::drawnRect(m_picture.size(), size(), m_mode);
}

const QImage &ImageBox::drawnImage() const
{
    const QImage &full = m_picture.image();
    const QSize drawnSize = drawnRect().size();
    if (drawnSize == full.size())
        return full;
    if (m_scaled.size() != drawnSize)
        m_scaled = full.scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return m_scaled;
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(drawnRect().topLeft(), drawnImage());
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
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ImageBox::mouseMoveEvent(QMouseEvent *)
{
    Q_EMIT mouseMoved();
}

} // namespace vantrel
