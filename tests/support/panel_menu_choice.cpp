#include "support/panel_menu_choice.h"

#include "ui/parts/panel_menu.h"

#include <QApplication>
#include <QTest>

QString chooseInPanelMenu(QWindow *window, QPoint point, const QString &item)
{
    QTest::mouseClick(window, Qt::RightButton, {}, point);
    auto *menu = qobject_cast<vantrel::PanelMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return QStringLiteral("no panel menu opened");
    const auto onItem = [&] { return menu->activeAction() && menu->activeAction()->text() == item; };
    for (int i = 0; i < menu->actions().size() && !onItem(); ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    if (!onItem())
        return QStringLiteral("the panel menu has no item \"%1\"").arg(item);
    QTest::keyClick(menu, Qt::Key_Return);
    return menu->isVisible() ? QStringLiteral("the panel menu stayed open") : QString();
}

void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}
