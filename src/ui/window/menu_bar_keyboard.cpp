#include "ui/window/menu_bar_keyboard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace vantrel {

MenuBarKeyboard::MenuBarKeyboard(QMenuBar &bar) : QObject(&bar), m_bar(bar)
{
    // Before any widget: the key goes to the window's focused control.
    qApp->installEventFilter(this);
}

void MenuBarKeyboard::takeKeyboard(QAction *item)
{
    m_fromKeyboard = true;
    m_bar.setActiveAction(item);
}

bool MenuBarKeyboard::holdsKeyboard()
{
    // The toolkit's own keyboard mode (after Esc in a drop-down) gives the
    // bar the focus; it is held the same way.
    if (!m_bar.activeAction())
        m_fromKeyboard = false;
    return (m_fromKeyboard || m_bar.hasFocus()) && m_bar.activeAction() && m_bar.isActiveWindow() &&
           !QApplication::activePopupWidget();
}

bool MenuBarKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    // Left or Right in a drop-down of the bar, opened by a click too, may
    // move onto an item with no drop-down: the keyboard stays on the bar.
    auto *dropDown = event->type() == QEvent::KeyPress ? qobject_cast<QMenu *>(watched) : nullptr;
    if (dropDown) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && m_bar.actions().contains(dropDown->menuAction()))
            m_fromKeyboard = true;
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (m_leaving || !widget || widget->window() != m_bar.window())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!m_bar.isAncestorOf(widget) && widget != &m_bar && holdsKeyboard())
            leave();
        m_fromKeyboard = false;
        return false;
    case QEvent::ShortcutOverride:
        if (!holdsKeyboard())
            return false;
        // Taken as the focused widget's own key: no shortcut fires.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!holdsKeyboard())
            return false;
        handleKey(*static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::KeyRelease:
        return holdsKeyboard();
    default:
        return false;
    }
}

void MenuBarKeyboard::handleKey(const QKeyEvent &event)
{
    QAction *item = m_bar.activeAction();
    // Shift+Tab arrives as Backtab; other keys count with no modifier only.
    const int key = event.modifiers() & ~Qt::ShiftModifier ? Qt::Key_unknown
                    : event.key() == Qt::Key_Backtab       ? Qt::Key_Backtab
                    : event.modifiers()                    ? Qt::Key_unknown
                                                           : event.key();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        move(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        move(+1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (item->menu())
            takeKeyboard(item);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (item->menu()) {
            takeKeyboard(item);
        } else {
            leave();
            item->trigger();
        }
        break;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        leave();
        break;
    default:
        break;
    }
}

void MenuBarKeyboard::move(int step)
{
    QList<QAction *> items;
    for (QAction *action : m_bar.actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator())
            items << action;
    const qsizetype at = items.indexOf(m_bar.activeAction());
    if (at < 0 || items.size() < 2)
        return;
    QAction *next = items[(at + step + items.size()) % items.size()];
    // The bar highlights an item with no drop-down as it would a menu's title.
    takeKeyboard(next);
}

void MenuBarKeyboard::leave()
{
    m_fromKeyboard = false;
    // The bar's own Esc drops the highlight and gives the focus back to the
    // control that had it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    m_leaving = true;
    QCoreApplication::sendEvent(&m_bar, &escape);
    m_leaving = false;
}

} // namespace vantrel
