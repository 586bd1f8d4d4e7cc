/*
 * Shows the keyboard focus as a ring lying over the host widget. FocusFrame hears each focus
 * change in the application and passes KeyboardFrame either the widget to ring or nullptr;
 * KeyboardFrame then watches that widget's events to keep its own geometry in step.
 */
#include "ui/widgets/keyboard_frame.h"

#include "ui/widgets/look.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace vantrel {

namespace {

// Two one-pixel rings just outside the target: dark outside, bright inside.
constexpr int kRingWidth = 2;

} // namespace

KeyboardFrame::KeyboardFrame(QWidget *host) : QWidget(host)
{
    setObjectName(QStringLiteral("KeyboardFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void KeyboardFrame::frame(QWidget *target)
{
    if (m_target == target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    if (m_target)
        m_target->installEventFilter(this);
    follow();
}

bool KeyboardFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardFrame::follow()
{
    // mapTo() below requires the host to be an ancestor of the target, so this test has to come
    // first.
    if (!m_target || !m_target->isVisible() || !parentWidget()->isAncestorOf(m_target)) {
        hide();
        return;
    }
    const QRect around(m_target->mapTo(parentWidget(), QPoint()), m_target->size());
    // A target at (10, 10) of 50 by 20 gets a frame at (8, 8) of 54 by 24.
    setGeometry(around.adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth));
    // Cuts the middle out of the widget, leaving just the two-pixel border, so the target shows
    // through.
    setMask(QRegion(rect()).subtracted(
        QRegion(rect().adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth))));
    raise();
    show();
    update();
}

void KeyboardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(look::clBlack);
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(look::clKeyboardFrame);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

FocusFrame::FocusFrame(QWidget &area, QWidget *host, QList<QWidget *> leftOut)
    : QObject(host), m_area(area), m_ring(new KeyboardFrame(host)), m_leftOut(std::move(leftOut))
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
}

void FocusFrame::followFocus(QWidget *focused)
{
    const bool byKeyboard = m_area.window()->testAttribute(Qt::WA_KeyboardFocusChange);
    // A widget is not its own ancestor, so focus on the area itself gets no ring.
    const bool shown = focused && byKeyboard && m_area.isAncestorOf(focused) && !m_leftOut.contains(focused);
    m_ring->frame(shown ? focused : nullptr);
}

} // namespace vantrel
