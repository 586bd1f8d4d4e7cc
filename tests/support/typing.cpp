/*
 * Sends one key click per UTF-16 unit, with the unit as its text.
 */
#include "support/typing.h"

#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
