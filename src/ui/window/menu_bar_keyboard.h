#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QMenuBar;

namespace vantrel {

// The menu bar held by the keyboard. Opened with takeKeyboard(), it keeps
// every key while an item of the bar is highlighted and no drop-down is
// open (once the arrow keys have moved past "Проект" onto an item with no
// drop-down): Left and Right move along the bar (opening a drop-down they
// reach), Return, Enter and Space act as a click on the item, Up and Down
// open the item's drop-down if it has one, Escape and F10 leave the bar;
// no other key, nor a shortcut, reaches the window meanwhile. A click
// anywhere, or the bar losing its highlight, gives the keyboard back.
class MenuBarKeyboard : public QObject
{
public:
    explicit MenuBarKeyboard(QMenuBar &bar);

    // Highlights the item (opening its drop-down) and takes the keyboard.
    void takeKeyboard(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool holdsKeyboard();
    void handleKey(const QKeyEvent &event);
    void move(int step);
    void leave();

    QMenuBar &m_bar;
    bool m_fromKeyboard = false;
    bool m_leaving = false;
};

} // namespace vantrel
