/*
 * Drives the panel menu with simulated mouse and keyboard input, then fetches what the chosen
 * command produced. chooseInPanelMenu reports a failure as text instead of asserting, and
 * menuPicture looks in the clipboard or in the file whose name menuPictureFile fixes.
 */
#include "support/panel_menu_choice.h"

#include "ui/parts/panel_menu.h"

#include "support/test_files.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTest>

QString chooseInPanelMenu(QWindow *window, QPoint point, const QString &item)
{
    QTest::mouseClick(window, Qt::RightButton, {}, point);
    auto *menu = qobject_cast<vantrel::PanelMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return QStringLiteral("no panel menu opened");
    const auto onItem = [&] { return menu->activeAction() && menu->activeAction()->text() == item; };
    // Sends at most one Down for each action, so a missing item ends the walk instead of circling
    // the menu forever.
    for (int i = 0; i < menu->actions().size() && !onItem(); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    if (!onItem())
        return QStringLiteral("the panel menu has no item \"%1\"").arg(item);
    QTest::keyClick(menu, Qt::Key_Return);
    return menu->isVisible() ? QStringLiteral("the panel menu stayed open") : QString();
}

void closePopups()
{
    // Asked anew each time, as closing a popup makes the one beneath it active.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

QString menuPictureFile(const QString &folder, const QString &item)
{
    return QDir(folder).filePath(item == kSavePng ? QStringLiteral("menu.png") : QStringLiteral("menu.jpg"));
}

QByteArray menuPicture(const QString &folder, const QString &item)
{
    if (item != kCopy)
        return readTestFile(menuPictureFile(folder, item));
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    return copied ? copied->data(QStringLiteral("image/jpeg")) : QByteArray();
}
