#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>

class QWindow;

// Right-clicks the window at the point and chooses the item of the panel
// menu that opens with the keyboard, as a user would. Returns what went
// wrong; empty once the item is chosen and the menu has closed.
[[nodiscard]] QString chooseInPanelMenu(QWindow *window, QPoint point, const QString &item);

// Closes the open popups, the innermost first.
void closePopups();

// The panel menu's picture commands, as the menu names them.
inline const QString kCopy = QStringLiteral("Копировать картинку");
inline const QString kSave = QStringLiteral("Сохранить jpg…");
inline const QString kSavePng = QStringLiteral("Сохранить png…");
inline const QString kTwiceSize = QStringLiteral("Крупнее вдвое");

// The file in the folder that a test gives the save command of the item
// ("menu.png" for kSavePng, else "menu.jpg").
QString menuPictureFile(const QString &folder, const QString &item);
// The picture a picture command made: the clipboard's JPEG stream for
// kCopy, else the file menuPictureFile names.
QByteArray menuPicture(const QString &folder, const QString &item);
