/*
 * Gathers typed letters into a search text, returns the item found for it and shows the text in a
 * label over the picker. Changes to the text go through showText(), which restarts or stops the
 * pause timer and places the label; the timer's end clears the text.
 */
#include "ui/parts/picker_search.h"

#include "assets/catalogue.h"
#include "ui/widgets/look.h"

#include <QLabel>
#include <QTimer>

namespace vantrel {

namespace {

constexpr int kPauseMs = 1000;
// From the picker's edge, and from the ring when the box would cover it.
constexpr int kMargin = 2;

} // namespace

PickerSearch::PickerSearch(QWidget &picker, QWidget *host)
    : m_picker(picker), m_box(new QLabel(host)), m_pause(new QTimer(m_box))
{
    m_box->setObjectName(QStringLiteral("PickerSearch"));
    m_box->setAccessibleName(QStringLiteral("Поиск предмета"));
    m_box->setFont(picker.font());
    m_box->setFrameShape(QFrame::Box);
    m_box->setMargin(1);
    m_box->setAutoFillBackground(true);
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Window, look::clWhite);
    palette.setColor(QPalette::WindowText, look::clWindowText);
    m_box->setPalette(palette);
    // Clicks pass through to whatever lies under the box.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_box->setFocusPolicy(Qt::NoFocus);
    m_box->hide();

    m_pause->setObjectName(QStringLiteral("PickerSearchPause"));
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &PickerSearch::clear);
}

PickerSearch::~PickerSearch()
{
    // The host may already have deleted the label, which sets the pointer to null; the timer is
    // the label's child and goes with it.
    if (m_box)
        delete m_box.data();
}

const Item *PickerSearch::type(const QString &typed)
{
    m_text += typed;
    showText();
    return firstItemNamedLike(m_text);
}

const Item *PickerSearch::erase()
{
    m_text.chop(1);
    showText();
    return firstItemNamedLike(m_text);
}

void PickerSearch::clear()
{
    m_text.clear();
    showText();
}

void PickerSearch::keepOff(const QRect &ring)
{
    m_ring = ring;
    if (m_box && m_box->isVisible())
        place();
}

void PickerSearch::showText()
{
    if (!m_box)
        return;
    if (m_text.isEmpty()) {
        m_pause->stop();
        m_box->hide();
        m_box->clear();
        return;
    }
    // Starting a running timer restarts it, so the pause counts from the last key.
    m_pause->start();
    m_box->setText(m_text);
    // Comes after setText because the box's size follows from its text.
    place();
    m_box->raise();
    m_box->show();
}

void PickerSearch::place()
{
    QWidget *host = m_box->parentWidget();
    const QRect picker(host == &m_picker ? QPoint() : m_picker.mapTo(host, QPoint()), m_picker.size());
    QRect box(QPoint(), m_box->sizeHint().boundedTo(picker.size()));
    // For a picker of 200 by 300 at (0, 0) the bottom right is (199, 299), so the box ends at
    // (197, 297). If it meets a ring whose top is 280, its bottom moves up to 278.
    box.moveBottomRight(picker.bottomRight() - QPoint(kMargin, kMargin));
    if (box.intersects(m_ring))
        box.moveBottom(m_ring.top() - kMargin);
    m_box->setGeometry(box);
}

} // namespace vantrel
