/*
 * Draws one picture in a widget and turns mouse and assistive presses into clicks. Painting first
 * makes a deferred picture, then picks between it and the twice-size one by the painter's density.
 * Both have a cached scaled copy that is checked by size alone, so a setter has to drop the copy
 * whenever its picture changes. Setting the picture also removes the twice-size one, which
 * therefore has to be set afterwards.
 */
#include "ui/widgets/image_box.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTransform>

#include <cmath>
#include <utility>

namespace vantrel {

namespace {

// The widget's own accessible interface is also its action interface.
class AccessibleImageBox : public QAccessibleWidget
{
public:
    explicit AccessibleImageBox(ImageBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QAccessible::Role role() const override
    {
        // Read at each query, so a change by setPressable shows without a new interface; the
        // Graphic given to the base class does not decide the role.
        return box()->isPressable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The keyboard focus is on the widget holding the box, so the base state would not report
        // the box as focused.
        if (box()->hasAccessibleFocus())
            state.focusable = state.focused = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return box()->isPressable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        // A press that opens a modal dialog would keep the caller waiting
        // until it closes.
        if (actionName == pressAction() && box()->isPressable())
            QMetaObject::invokeMethod(box(), &ImageBox::press, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    ImageBox *box() const { return static_cast<ImageBox *>(widget()); }
};

// Whether the painter puts two device pixels or more on each of the box's
// own: the device's ratio (a screen's scale, an image's ratio) and any scale
// of the painter's are both in its device transform.
bool paintsDensely(const QPainter &painter)
{
    // The length of the transformed horizontal unit vector, so a rotation does not hide the scale:
    // scale 2 turned by 90 degrees has m11 = 0 and m12 = 2, which still gives 2.
    const QTransform transform = painter.deviceTransform();
    return std::hypot(transform.m11(), transform.m12()) >= 2.0;
}

// A picture drawn at another size than its own.
QImage scaledTo(const Picture &picture, QSize drawnSize)
{
    return picture.image().scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Qt asks with the object's class name, then with those of its base classes, so subclasses of the
// box are served too; nullptr leaves any other class to other factories.
QAccessibleInterface *accessibleImageBox(const QString &className, QObject *object)
{
    if (className == QLatin1String(ImageBox::staticMetaObject.className()))
        return new AccessibleImageBox(static_cast<ImageBox *>(object));
    return nullptr;
}

} // namespace

ImageBox::ImageBox(ImageMode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    static const bool accessible = (QAccessible::installFactory(accessibleImageBox), true);
    Q_UNUSED(accessible);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ImageBox::setAccessibleFocus(bool focused)
{
    // Set before the event goes out, so that a client asking for the state in reply already finds
    // the box focused.
    m_accessibleFocus = focused;
    if (focused) {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

const Picture &ImageBox::picture() const
{
    return m_picture.get();
}

void ImageBox::setPicture(const Picture &picture)
{
    m_picture.set(picture);
    m_scaled = QImage();
    // The old twice-size picture must not outlast the picture it belongs to; this call also
    // schedules the repaint for both.
    setTwiceSizePicture(Picture());
}

void ImageBox::setDeferredPicture(std::function<Picture()> make)
{
    setPicture(Picture());
    m_picture.defer(std::move(make));
}

const Picture &ImageBox::twiceSizePicture() const
{
    return m_twiceSize.get();
}

void ImageBox::setTwiceSizePicture(const Picture &picture)
{
    m_twiceSize.set(picture);
    m_twiceScaled = QImage();
    update();
}

void ImageBox::setDeferredTwiceSizePicture(std::function<Picture()> make)
{
    setTwiceSizePicture(Picture());
    m_twiceSize.defer(std::move(make));
}

QRect ImageBox::drawnRect() const
{
    return vantrel::drawnRect(picture().size(), size(), m_mode);
}

VisiblePart ImageBox::visiblePart() const
{
    // Holds copies of the size and mode, so the function stays usable without the box but does not
    // follow a later resize.
    return [box = size(), mode = m_mode](QSize picture) { return shownPart(picture, box, mode); };
}

// A box scales only whole pictures: it asks for a part only when it draws
// the picture at its own size.
const QImage &ImageBox::scaledImage() const
{
    const QSize drawnSize = drawnRect().size();
    if (m_scaled.size() != drawnSize)
        m_scaled = scaledTo(picture(), drawnSize);
    return m_scaled;
}

const QImage &ImageBox::twiceScaledImage() const
{
    const QSize drawnSize = drawnRect().size() * 2;
    const QImage &whole = twiceSizePicture().image();
    // A drawn size of 40 by 30 needs 80 by 60 pixels; a picture of just that size is used as it
    // is, without filling the cache.
    if (whole.size() == drawnSize)
        return whole;
    if (m_twiceScaled.size() != drawnSize)
        m_twiceScaled = whole.scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_twiceScaled;
}

void ImageBox::paintEvent(QPaintEvent *)
{
    const Picture &shown = picture();
    if (shown.isNull())
        return;
    QPainter painter(this);
    const QRect drawn = drawnRect();
    // The density is tested first because asking for the twice-size picture makes a deferred one,
    // which a box painted at a lower density does not need.
    if (paintsDensely(painter) && !twiceSizePicture().isNull()) {
        // The target is in box units, so at scale 2 the doubled image falls one pixel on each
        // device pixel.
        painter.drawImage(QRectF(drawn), twiceScaledImage());
        return;
    }
    drawAtOwnDensity(painter, shown, [this] { return scaledImage(); });
}

void ImageBox::drawAtOwnDensity(QPainter &painter, const Picture &picture,
                                const std::function<QImage()> &scaled) const
{
    const QRect drawn = vantrel::drawnRect(picture.size(), size(), m_mode);
    // At its own size the picture may hold only a part of its pixels, which goes at its offset in
    // the whole: a part starting at (5, 0) of a picture drawn at (10, 10) lands at (15, 10).
    if (drawn.size() == picture.size())
        painter.drawImage(drawn.topLeft() + picture.decodedRect().topLeft(), picture.image());
    else
        painter.drawImage(drawn.topLeft(), scaled());
}

QImage ImageBox::pixelsShowing(const Picture &picture) const
{
    if (picture.isNull())
        return {};
    QImage pixels(size(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    // Scales afresh instead of through scaledImage(), whose cache belongs to the box's own picture
    // and not to the one passed in.
    drawAtOwnDensity(painter, picture, [&] {
        return scaledTo(picture, vantrel::drawnRect(picture.size(), size(), m_mode).size());
    });
    painter.end();
    return pixels.convertToFormat(QImage::Format_ARGB32);
}

std::function<Picture()> twiceSizeOf(const ImageBox &box)
{
    // The maker may run after the box is destroyed; the guarded pointer is then null and the
    // result is an empty picture.
    return
        [source = QPointer<const ImageBox>(&box)] { return source ? source->twiceSizePicture() : Picture(); };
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
    // Cleared wherever the button is released, so a press dragged off the box is dropped and
    // cannot pair with a later release.
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ImageBox::mouseMoveEvent(QMouseEvent *)
{
    Q_EMIT mouseMoved();
}

} // namespace vantrel
