#pragma once

#include "files/picture.h"
#include "ui/widgets/drawing_rule.h"

#include <QWidget>

#include <functional>

class QPainter;

namespace vantrel {

// A graphic element that shows at most one picture by the drawing rule. It
// paints nothing without a picture but still takes every mouse event over
// its whole rectangle; nothing it receives reaches the elements beneath.
// A pressable box is a button to assistive technology, with a press action
// that clicks it once the action has returned, as a click comes from the
// event loop; any other box is a graphic.
class ImageBox : public QWidget
{
    Q_OBJECT

public:
    ImageBox(ImageMode mode, QWidget *parent);

    // The picture, made now if it was deferred.
    const Picture &picture() const;
    // The box takes its own copy of the picture; its twice-size picture goes.
    void setPicture(const Picture &picture);
    // A picture made only when the box first needs it: to draw it, to tell
    // where it is drawn, or to hand it on. A box that stays hidden never does.
    void setDeferredPicture(std::function<Picture()> make);
    void clearPicture() { setPicture(Picture()); }

    // The picture drawn at twice its size, beside the picture (empty for
    // none). The box draws it, in the picture's place, wherever it paints at
    // two device pixels or more to each of its own (on a screen of scale 2, or
    // into an image of ratio 2), reduced smoothly if its size is not twice
    // the drawn size; elsewhere, or without one, it draws the picture. A
    // built-in picture's comes from the assets (builtInPicture at scale 2), a
    // portrait's and an own item's are set by their commands after the
    // picture. The deferred one is made only when the box first draws it at
    // that density, so a box that is never drawn so never makes it.
    const Picture &twiceSizePicture() const;
    void setTwiceSizePicture(const Picture &picture);
    void setDeferredTwiceSizePicture(std::function<Picture()> make);

    // The drawn rectangle of the current picture, in box coordinates.
    QRect drawnRect() const;
    // The box's pixels as it shows that picture at one device pixel to each
    // of its own, in QImage::Format_ARGB32, transparent where it shows no
    // picture; a null image for no picture.
    QImage pixelsShowing(const Picture &picture) const;
    // The part of a picture that the box would show: a picture holding only
    // that part's pixels is drawn as the whole one would be.
    VisiblePart visiblePart() const;

    bool isPressable() const { return m_pressable; }
    void setPressable(bool pressable) { m_pressable = pressable; }
    // What a click does, without the mouse.
    void press() { Q_EMIT clicked(); }

    // Where the keyboard is for assistive technology while a widget holding
    // the box has the keyboard focus and rings the box (the picker's
    // highlight): the box is focused to it, and becoming so is announced.
    void setAccessibleFocus(bool focused);
    bool hasAccessibleFocus() const { return m_accessibleFocus; }

Q_SIGNALS:
    void clicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    const QImage &scaledImage() const;
    // Draws the picture at one device pixel to each of the box's own; the
    // scaled image is asked for only when the picture is drawn at another size.
    void drawAtOwnDensity(QPainter &painter, const Picture &picture,
                          const std::function<QImage()> &scaled) const;
    const QImage &twiceScaledImage() const;

    ImageMode m_mode;
    DeferredPicture m_picture;
    mutable QImage m_scaled; // the picture reduced to the drawn size, made on first paint
    DeferredPicture m_twiceSize;
    mutable QImage m_twiceScaled; // the twice-size picture at twice the drawn size, when it differs
    bool m_pressed = false;
    bool m_pressable = false;
    bool m_accessibleFocus = false;
};

// What makes the box's twice-size picture for another box, when that one
// first draws it: a slot showing an icon's picture shows its drawing too.
std::function<Picture()> twiceSizeOf(const ImageBox &box);

} // namespace vantrel
