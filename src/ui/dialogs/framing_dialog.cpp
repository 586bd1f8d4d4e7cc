/*
 * Lets the user choose the part of a picture that becomes the portrait, and shows the result
 * beside it. Input on the view edits a copy of its frame and hands it to change(), whose signal
 * has the dialog redraw both previews. The picture's copy arrives separately through a future:
 * takeView() gives it to the view once, or keeps its error and closes the dialog. The frame is
 * kept in the full picture's pixels, so input and drawing convert between those, the widget's and
 * the copy's.
 */
#include "ui/dialogs/framing_dialog.h"

#include "files/picture_reduction.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vantrel {

namespace {

constexpr QSize kPortraitBox(64, 64);
// A wheel's notch, in eighths of a degree.
constexpr int kWheelNotch = 120;

} // namespace

FrameView::FrameView(const PortraitFrame &frame, QWidget *parent)
    : QWidget(parent), m_frame(frame), m_frameAtDragStart(frame)
{
    // Without a focus policy the widget would get no keys.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
    // Qt then does not clear the background, so paintEvent has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameView::setView(const QImage &view)
{
    m_view = view;
    scaleView();
    update();
}

// As large as the copy, before it is made too: the picture's shape within
// the copy's bound.
QSize FrameView::sizeHint() const
{
    // A 4000 x 1000 picture asks for 800 x 200; one of 4000 x 500 would give 800 x 100 and is
    // raised to the minimum height of 150.
    const QSize bound(800, 600);
    const QSize shown =
        m_view.isNull() ? QSize(m_frame.picture()).scaled(bound, Qt::KeepAspectRatio) : m_view.size();
    return shown.boundedTo(bound).expandedTo(minimumSize());
}

// Wheel, drag and keys all end here. A frame equal to the present one is dropped, so input that
// changes nothing costs no repaint and no new preview.
void FrameView::change(const PortraitFrame &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    update();
    Q_EMIT frameChanged();
}

// The inverse of shownRect(). A 4000 x 3000 picture in an 800 x 700 widget lies at (0, 50), 800 x
// 600 large, so the point (400, 350) is the picture's (2000, 1500). A point in the margin gives a
// place outside the picture; nothing is clamped here.
QPointF FrameView::pictureAt(QPointF point) const
{
    const QSize picture = m_frame.picture();
    return QPointF((point.x() - m_picturePlace.x()) * picture.width() / m_picturePlace.width(),
                   (point.y() - m_picturePlace.y()) * picture.height() / m_picturePlace.height());
}

QRectF FrameView::shownRect(const QRectF &pictureRect) const
{
    const QSize picture = m_frame.picture();
    const double sx = m_picturePlace.width() / picture.width();
    const double sy = m_picturePlace.height() / picture.height();
    return QRectF(m_picturePlace.x() + pictureRect.x() * sx, m_picturePlace.y() + pictureRect.y() * sy,
                  pictureRect.width() * sx, pictureRect.height() * sy);
}

void FrameView::resizeEvent(QResizeEvent *)
{
    // The copy's aspect is the picture's; it is drawn as large as it fits.
    const QSizeF fitted = QSizeF(m_frame.picture()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    m_picturePlace =
        QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    scaleView();
}

void FrameView::scaleView()
{
    // Nothing to scale before the copy comes; setView() calls this again then.
    if (m_view.isNull())
        return;
    // The place already has the picture's shape. Keeping the copy's own ratio, which may differ
    // slightly by rounding, could leave a strip of the place bare.
    m_scaled = QPixmap::fromImage(
        m_view.scaled(m_picturePlace.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void FrameView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_scaled.isNull())
        painter.fillRect(m_picturePlace, palette().color(QPalette::Mid));
    else
        painter.drawPixmap(m_picturePlace.topLeft(), m_scaled);
    // What is left out of the frame is shaded.
    const QRectF frame = shownRect(m_frame.frame());
    // A path fills by the odd-even rule unless told otherwise: where the two rectangles overlap
    // nothing is painted, so the frame's inside stays clear.
    QPainterPath outside;
    outside.addRect(m_picturePlace);
    outside.addRect(frame);
    painter.fillPath(outside, QColor(0, 0, 0, 128));
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the
    // smaller one.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void FrameView::wheelEvent(QWheelEvent *event)
{
    m_wheelAngle += event->angleDelta().y();
    // The division drops the fraction and the rest is carried over: of two turns of 80, the first
    // gives no notch, the second makes 160, which is one notch with 40 left. Turning back gives
    // negative notches, and so the inverse zoom factor.
    const int notches = m_wheelAngle / kWheelNotch;
    if (notches == 0)
        return;
    m_wheelAngle -= notches * kWheelNotch;
    PortraitFrame frame = m_frame;
    frame.zoomAbout(pictureAt(event->position()), std::pow(PortraitFrame::kZoomStep, notches));
    change(frame);
}

void FrameView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStart = event->position();
    m_frameAtDragStart = m_frame;
    setCursor(Qt::ClosedHandCursor);
}

void FrameView::mouseMoveEvent(QMouseEvent *event)
{
    // A set m_dragStart is what marks a drag as under way.
    if (!m_dragStart)
        return;
    // The whole way from the start is applied to the frame of the start, not the last step to the
    // last frame, so rounding to whole pixels does not add up over many moves. With 4000 pixels
    // shown across 800, a drag of 10 moves the frame by 50.
    const QPointF moved = pictureAt(event->position()) - pictureAt(*m_dragStart);
    PortraitFrame frame = m_frameAtDragStart;
    frame.moveBy(moved.toPoint());
    change(frame);
}

void FrameView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStart.reset();
    setCursor(Qt::OpenHandCursor);
}

void FrameView::keyPressEvent(QKeyEvent *event)
{
    PortraitFrame frame = m_frame;
    switch (event->key()) {
    case Qt::Key_Left:
        frame.step(-1, 0);
        break;
    case Qt::Key_Right:
        frame.step(1, 0);
        break;
    case Qt::Key_Up:
        frame.step(0, -1);
        break;
    case Qt::Key_Down:
        frame.step(0, 1);
        break;
    case Qt::Key_Plus:
    // On many keyboards the plus is Shift with this key, so it zooms in without Shift too.
    case Qt::Key_Equal:
        frame.zoomIn();
        break;
    case Qt::Key_Minus:
        frame.zoomOut();
        break;
    case Qt::Key_0:
        frame.fit();
        break;
    default:
        // The base class ignores the key, which passes it on to the dialog: Enter and Escape still
        // work while the view has the focus.
        QWidget::keyPressEvent(event);
        return;
    }
    change(frame);
}

FramingDialog::FramingDialog(const QFuture<PictureCopy> &view, const PortraitFrame &frame, QWidget *parent)
    : QDialog(parent), m_view(new FrameView(frame, this)), m_preview(new QLabel(this)),
      m_largePreview(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Кадрировать портрет"));
    m_preview->setFixedSize(kPortraitBox);
    m_largePreview->setFixedSize(kPortraitBox * 2);
    for (QLabel *preview : {m_preview, m_largePreview})
        preview->setAlignment(Qt::AlignCenter);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *previews = new QVBoxLayout;
    previews->addWidget(m_preview, 0, Qt::AlignHCenter);
    previews->addWidget(m_largePreview, 0, Qt::AlignHCenter);
    previews->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_view, 0, 0);
    layout->addLayout(previews, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(0, 1);

    connect(m_view, &FrameView::frameChanged, this, &FramingDialog::showPreview);
    // A copy made already (that of a small picture, as a rule) is there from
    // the first paint.
    connect(&m_copy, &QFutureWatcher<PictureCopy>::finished, this, &FramingDialog::takeView);
    // Set after connecting, so that the finished signal cannot be missed. For a copy already made
    // the signal still waits for the event loop, hence the direct call after it.
    m_copy.setFuture(view);
    takeView();
    // The arrow keys should move the frame at once, not walk the buttons.
    m_view->setFocus();
}

void FramingDialog::showEvent(QShowEvent *event)
{
    // The copy may have been finished since the constructor, with its signal not yet delivered.
    takeView();
    QDialog::showEvent(event);
}

void FramingDialog::takeView()
{
    // Reached from the constructor, the show event and the signal, so a copy or fault already
    // taken ends it here. The last test matters too: result() would block on a copy still being
    // made.
    if (showsPicture() || m_fault || !m_copy.isFinished())
        return;
    const PictureCopy copy = m_copy.result();
    if (copy.fault) {
        m_fault = copy.fault;
        // Closed from the event loop: the copy may fail before the dialog runs.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    m_view->setView(copy.image);
    showPreview();
    Q_EMIT pictureShown();
}

// The portrait the frame gives, from the smaller copy: the frame's part of
// it brought to the box as the portrait's own is.
void FramingDialog::showPreview()
{
    // The frame can change before the copy is there; takeView() calls this again once it is.
    const QImage &copy = m_view->view();
    if (copy.isNull())
        return;
    const PortraitFrame &frame = m_view->frame();
    QImage portrait;
    if (frame.isFitted()) {
        portrait = reducePicture(copy, kPortraitBox, Reduction::Fit);
    } else {
        // From the picture's pixels to the copy's: with a 4000 x 3000 picture and an 800 x 600
        // copy, a frame of 1000 x 1000 at (500, 250) becomes 200 x 200 at (100, 50). Rounding may
        // push an edge past the copy, so the part is cut to it.
        const QSize picture = frame.picture();
        const double sx = double(copy.width()) / picture.width();
        const double sy = double(copy.height()) / picture.height();
        const QRect part = QRectF(frame.frame().x() * sx, frame.frame().y() * sy, frame.frame().width() * sx,
                                  frame.frame().height() * sy)
                               .toRect()
                               .intersected(copy.rect());
        portrait = reducePicture(copy, part, kPortraitBox);
    }
    m_preview->setPixmap(QPixmap::fromImage(portrait));
    // Scaled without smoothing, each pixel becomes a block of 2 x 2, so the large preview shows
    // the small one's very pixels.
    m_largePreview->setPixmap(QPixmap::fromImage(portrait.scaled(portrait.size() * 2)));
}

} // namespace vantrel
