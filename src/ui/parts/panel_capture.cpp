#include "ui/parts/panel_capture.h"

#include "ui/widgets/look.h"
#include "ui/widgets/overflow_mark.h"

#include <QLineEdit>
#include <QPainter>
#include <QWidget>

namespace vantrel {

namespace {

// While it lives, the panel is at rest: the focus is taken off it, as a click
// elsewhere takes it (a field loses its caret and selection and shows its
// text from the start), and the pointer-only widgets and the fields' marks
// of a text that runs on are hidden. All of it is put back at the end, in one
// go, before anything is painted on screen.
class PanelAtRest
{
public:
    PanelAtRest(QWidget &clientArea, const QList<QWidget *> &pointerOnly)
    {
        QWidget *focused = clientArea.window()->focusWidget();
        if (focused && clientArea.isAncestorOf(focused)) {
            m_focused = focused;
            if (auto *field = qobject_cast<QLineEdit *>(focused)) {
                m_field = field;
                m_cursor = field->cursorPosition();
                m_selectionStart = field->selectionStart();
                m_selectionLength = field->selectionLength();
            }
            focused->clearFocus();
        }
        QList<QWidget *> windowOnly = pointerOnly;
        for (OverflowMark *mark : clientArea.findChildren<OverflowMark *>())
            windowOnly.append(mark);
        for (QWidget *widget : std::as_const(windowOnly)) {
            if (widget->isVisibleTo(&clientArea)) {
                widget->hide();
                m_hidden.append(widget);
            }
        }
    }

    ~PanelAtRest()
    {
        for (QWidget *widget : std::as_const(m_hidden))
            widget->show();
        if (!m_focused)
            return;
        // As the focus comes back when a menu closes.
        m_focused->setFocus(Qt::PopupFocusReason);
        if (!m_field)
            return;
        if (m_selectionLength <= 0)
            m_field->setCursorPosition(m_cursor);
        else if (m_cursor == m_selectionStart)
            m_field->setSelection(m_selectionStart + m_selectionLength, -m_selectionLength);
        else
            m_field->setSelection(m_selectionStart, m_selectionLength);
    }

    PanelAtRest(const PanelAtRest &) = delete;
    PanelAtRest &operator=(const PanelAtRest &) = delete;

private:
    QWidget *m_focused = nullptr;
    QLineEdit *m_field = nullptr;
    int m_cursor = 0;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
    QList<QWidget *> m_hidden;
};

} // namespace

QRect captureRect(bool minimapShown, bool abilitiesShown)
{
    // clang-format off
    struct Row { bool minimap; bool abilities; QRect clientRect; };
    static constexpr Row kRows[] = {
    //   minimap abilities    left  top  width height
        {true,  true,  QRect( -1, 176, 800, 170)},
        {true,  false, QRect( -1, 176, 617, 170)},
        {false, true,  QRect(211, 186, 587, 159)},
        {false, false, QRect(211, 186, 404, 159)},
    };
    // clang-format on
    for (const Row &row : kRows) {
        if (row.minimap == minimapShown && row.abilities == abilitiesShown)
            return row.clientRect;
    }
    Q_UNREACHABLE();
}

void capturePanel(QWidget &clientArea, const QRect &captured, const QList<QWidget *> &pointerOnly,
                  QImage &bitmap, int scale)
{
    Q_ASSERT(scale == 1 || scale == 2);
    if (bitmap.size() != captured.size() * scale)
        bitmap = QImage(captured.size() * scale, QImage::Format_RGB32);
    bitmap.setDevicePixelRatio(scale);
    bitmap.fill(look::clWindowFrame);

    const QRect source = captured & clientArea.rect();
    // A window never shown (the export without a display) has its elements'
    // sizes still to deliver, which its first render does: a field told its
    // size then shows its mark again. They are delivered before the panel
    // is put at rest.
    if (!clientArea.isVisible()) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        clientArea.render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
    }
    {
        const PanelAtRest atRest(clientArea, pointerOnly);
        QPainter painter(&bitmap);
        clientArea.render(&painter, source.topLeft() - captured.topLeft(), QRegion(source),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // Its pixels are the picture's: no reader scales them back.
    bitmap.setDevicePixelRatio(1);
}

} // namespace vantrel
