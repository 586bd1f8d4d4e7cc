#pragma once

#include "base/portrait_frame.h"
#include "files/picture_view.h"

#include <QDialog>
#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;

namespace vantrel {

// The whole picture, from a smaller copy of it, with the frame drawn over
// it: the wheel zooms the frame about the pointer, a drag moves it, the
// arrow keys move it by a tenth of its side, + and − zoom it and 0 fits the
// whole picture. The frame works before the copy is there, over a plain
// place of the picture's shape.
class FrameView : public QWidget
{
    Q_OBJECT

public:
    FrameView(const PortraitFrame &frame, QWidget *parent);

    const PortraitFrame &frame() const { return m_frame; }
    // The copy drawn; null until it is given.
    const QImage &view() const { return m_view; }
    void setView(const QImage &view);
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
    void scaleView();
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
// portrait it gives, at 64 x 64 and at 128 x 128, as it changes. It opens at
// once; the picture's copy and the portrait shown come once the copy is
// made. A copy that fails closes the dialog as cancelled, with its error.
class FramingDialog : public QDialog
{
    Q_OBJECT

public:
    FramingDialog(const QFuture<PictureCopy> &view, const PortraitFrame &frame, QWidget *parent);

    const PortraitFrame &frame() const { return m_view->frame(); }
    // Whether the copy is drawn.
    bool showsPicture() const { return !m_view->view().isNull(); }
    // What stopped the copy's making; none while it is made or once made.
    std::exception_ptr fault() const { return m_fault; }

Q_SIGNALS:
    // The copy is drawn, and the portrait of the frame shown.
    void pictureShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Takes the copy once it is made, if it is not yet taken.
    void takeView();
    void showPreview();

    QFutureWatcher<PictureCopy> m_copy;
    std::exception_ptr m_fault;
    FrameView *m_view;
    QLabel *m_preview;
    QLabel *m_largePreview;
};

} // namespace vantrel
