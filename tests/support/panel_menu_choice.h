#pragma once

#include <QPoint>
#include <QString>

class QWindow;

// Right-clicks the window at the point and chooses the item of the panel
// menu that opens with the keyboard, as a user would. Returns what went
// wrong; empty once the item is chosen and the menu has closed.
[[nodiscard]] QString chooseInPanelMenu(QWindow *window, QPoint point, const QString &item);

// Closes the open popups, the innermost first.
void closePopups();
