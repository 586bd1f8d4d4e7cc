/*
 * Supplies accessible interfaces that link the main window, its open context menus, their items
 * and submenus into one tree. A factory picks the interface by class name and by where the menu or
 * action belongs, leaving others to the toolkit. Parent, child and index answers have to mirror
 * each other, as clients walk the tree both ways. Open menus are looked up at each query, so a
 * separate event filter announces when that list changes.
 */
#include "ui/widgets/menu_accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace vantrel {

namespace {

// The main window's context menus that are open now.
QList<QMenu *> openMenus(const QWidget *window)
{
    QList<QMenu *> open;
    // Direct children only: a submenu whose parent is another menu is reached through its item
    // instead.
    for (QMenu *menu : window->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) {
        if (menu->isVisible())
            open.append(menu);
    }
    return open;
}

// The main window, its open context menus after its elements.
class AccessibleMainWindow : public QAccessibleWidget
{
public:
    explicit AccessibleMainWindow(QWidget *window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(openMenus(widget()).size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int elements = QAccessibleWidget::childCount();
        if (index < elements)
            return QAccessibleWidget::child(index);
        // Menus are numbered after the elements: with 3 elements, index 3 is the first open menu.
        // Past the last one value() gives nullptr, and so does the query.
        return QAccessible::queryAccessibleInterface(openMenus(widget()).value(index - elements));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A child that is not a menu casts to nullptr, which is not in the list, so the base class
        // answers for it.
        const qsizetype menu = openMenus(widget()).indexOf(qobject_cast<QMenu *>(child->object()));
        return menu >= 0 ? QAccessibleWidget::childCount() + int(menu)
                         : QAccessibleWidget::indexOfChild(child);
    }
};

// The main window whose context menu this is, or holds this submenu.
QMainWindow *windowOfContextMenu(const QMenu *menu)
{
    const QWidget *holder = menu;
    // Climbs from submenu to menu up to the first holder that is not a menu. If that is not a main
    // window, a menu bar for example, the cast gives nullptr and the menu is not treated as a
    // context menu.
    while (qobject_cast<const QMenu *>(holder))
        holder = holder->parentWidget();
    return qobject_cast<QMainWindow *>(const_cast<QWidget *>(holder));
}

// The context menu, or the submenu of one, that holds the action.
QMenu *contextMenuOf(const QAction *action)
{
    // An action can sit in several widgets; the first context menu found among them is taken.
    for (QObject *holder : action->associatedObjects()) {
        auto *menu = qobject_cast<QMenu *>(holder);
        if (menu && windowOfContextMenu(menu))
            return menu;
    }
    return nullptr;
}

// Such a menu: a child of the window, or of its item in the menu above.
class AccessibleContextMenu : public QAccessibleWidget
{
public:
    explicit AccessibleContextMenu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QAccessibleInterface *parent() const override
    {
        // A submenu hangs from the item that opens it, matching AccessibleMenuItem::child(), and a
        // top menu from the window that lists it.
        if (qobject_cast<QMenu *>(menu()->parentWidget()))
            return QAccessible::queryAccessibleInterface(menu()->menuAction());
        return QAccessible::queryAccessibleInterface(menu()->parentWidget());
    }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        return QAccessible::queryAccessibleInterface(menu()->actions().value(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(menu()->actions().indexOf(qobject_cast<QAction *>(child->object())));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point comes in screen coordinates, while actionAt() expects the menu's own.
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    }

private:
    QMenu *menu() const { return static_cast<QMenu *>(widget()); }
};

// An item of such a menu.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleMenuItem(QMenu *menu, QAction *action) : m_menu(menu), m_action(action) {}

    // Turns false once the menu or the action is destroyed. The other methods use both pointers
    // without a test, so this has to hold before they are called.
    bool isValid() const override { return m_menu && m_action; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return m_menu->windowHandle(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        // The submenu counts as the item's one child whether it is open or not.
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu())
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return m_action->text();
        if (kind == QAccessible::Accelerator)
            return m_action->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        return m_menu->actionGeometry(m_action).translated(m_menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_menu->isVisible() || !m_action->isVisible();
        // A separator is reported as disabled even if its action is enabled, which also keeps it
        // from being focusable below.
        state.disabled = !m_action->isEnabled() || m_action->isSeparator();
        state.focusable = !state.disabled;
        state.focused = m_menu->activeAction() == m_action;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = m_action->menu() != nullptr;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Clients find the press through this cast; without it the item would offer no actions.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override
    {
        // doAction() checks against this same list, so a separator or a disabled item can be
        // neither offered nor pressed.
        if (m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name))
            return;
        // An item with a submenu becomes the active one in its menu; no command is triggered and
        // the menus stay open.
        if (m_action->menu()) {
            m_menu->setActiveAction(m_action);
            return;
        }
        // Runs from the event loop, after this call has returned. The action is the timer's
        // context, so nothing happens if it is destroyed first, and the lambda holds the action
        // instead of this interface, which may be gone by then.
        QTimer::singleShot(0, m_action, [action = m_action] {
            // Closes the active popup again and again, so a submenu goes and then the menus that
            // opened it, before the command starts.
            while (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            action->activate(QAction::Trigger);
        });
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// Reports a menu as created when shown and as destroyed when hidden, though the QMenu itself lives
// on; the events describe its place among the window's children. The menu owns the filter.
class MenuOpening : public QObject
{
public:
    explicit MenuOpening(QMenu &menu) : QObject(&menu) { menu.installEventFilter(this); }

protected:
    bool eventFilter(QObject *menu, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            QAccessibleEvent change(menu, event->type() == QEvent::Show ? QAccessible::ObjectCreated
                                                                        : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&change);
        }
        // The event is only observed, so the menu still handles it.
        return false;
    }
};

// The choice rests on the parents and holders as they stand when the interface is made, so a menu
// needs its window, and an action its menu, by then. For other menus and actions nullptr lets the
// toolkit's own interface serve.
QAccessibleInterface *accessibleMenuParts(const QString &className, QObject *object)
{
    if (className == QLatin1String(QMainWindow::staticMetaObject.className()))
        return new AccessibleMainWindow(static_cast<QMainWindow *>(object));
    if (className == QLatin1String(QMenu::staticMetaObject.className())) {
        auto *menu = static_cast<QMenu *>(object);
        if (windowOfContextMenu(menu))
            return new AccessibleContextMenu(menu);
    }
    if (className == QLatin1String(QAction::staticMetaObject.className())) {
        auto *action = static_cast<QAction *>(object);
        if (QMenu *menu = contextMenuOf(action))
            return new AccessibleMenuItem(menu, action);
    }
    return nullptr;
}

} // namespace

void installMenuAccessibility()
{
    // The static is initialised once, and the comma expression installs the factory while giving
    // it a value.
    static const bool installed = (QAccessible::installFactory(accessibleMenuParts), true);
    Q_UNUSED(installed);
}

void announceOpening(QMenu &contextMenu)
{
    // The menu deletes the filter with itself. Each call adds another filter, so a second call for
    // the same menu would announce each opening twice.
    new MenuOpening(contextMenu);
}

} // namespace vantrel
