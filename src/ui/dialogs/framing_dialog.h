#pragma once

#include "base/portrait_frame.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QLabel;

namespace vantrel {

// The whole picture, from a smaller copy of it, with the frame drawn over
// it: the wheel zooms the frame about the pointer, a drag moves it, the
// arrow keys move it by a tenth of its side, + and − zoom it and 0 fits the
// whole picture.
class FrameView : public QWidget
{
    Q_OBJECT

public:
    FrameView(const QImage &view, const PortraitFrame &frame, QWidget *parent);

    const PortraitFrame &frame() const { return m_frame; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void frameChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void change(const PortraitFrame &frame);
    // The widget's point in the picture's pixels.
    QPointF pictureAt(QPointF point) const;
    // The picture's rectangle in the widget's coordinates.
    QRectF shownRect(const QRectF &pictureRect) const;

    QImage m_view;
    PortraitFrame m_frame;
    // The copy scaled to the widget, remade only when its size changes.
    QPixmap m_scaled;
    QRectF m_picturePlace; // where the picture lies in the widget
    // The drag under way: where it started and the frame then.
    std::optional<QPointF> m_dragStart;
    PortraitFrame m_frameAtDragStart;
    // A wheel's angle not yet worth a whole zoom step stays for the next.
    int m_wheelAngle = 0;
};

// The portrait's framing dialog: the frame over the whole picture and the
// portrait it gives, at 64 x 64 and at 128 x 128, as it changes.
class FramingDialog : public QDialog
{
    Q_OBJECT

public:
    FramingDialog(const QImage &view, const PortraitFrame &frame, QWidget *parent);

    const PortraitFrame &frame() const { return m_view->frame(); }

private:
    void showPreview();

    const QImage m_picture;
    FrameView *m_view;
    QLabel *m_preview;
    QLabel *m_largePreview;
};

} // namespace vantrel
