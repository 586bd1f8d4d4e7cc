#include "assets/picture_manifest.h"
#include "support/ctest_environment.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QRegularExpression>
#include <QTest>

using namespace vantrel;

// What a screen reader finds through the desktop's accessibility bus
// (AT-SPI): the program on a real display with a session bus of its own, read
// by tests/support/accessibility_probe.py with the AT-SPI client library.
class RealAccessibilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuPickerAndPortraitThroughAtSpi()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FETCH_CTEST_VARIABLE(source, "SOURCE_DIR");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb or its bus did not start");
        // Qt serves the bus at once, as when a screen reader runs.
        QCOMPARE(x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {},
                                {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")}),
                 QString());
        const QStringList found =
            x.run(QStringLiteral("/usr/bin/python3"),
                  {source + QLatin1String("/tests/support/accessibility_probe.py")}, 60000)
                .split(u'\n', Qt::SkipEmptyParts);

        // The menu opened over the portrait joins the window's children, as
        // the window tells, with its items as shown and greyed.
        QVERIFY2(found.contains(QStringLiteral("added popup menu")), qPrintable(found.join(u'\n')));
        QStringList menu = found.filter(QRegularExpression(QStringLiteral("^menu ")));
        const QStringList expected{
            "menu Копировать картинку enabled",     "menu Сохранить jpg… enabled",
            "menu Сохранить png… enabled",          "menu Загрузить портрет… enabled",
            "menu Вставить портрет disabled",       "menu Вписать портрет disabled",
            "menu Заполнить портрет disabled",      "menu Кадрировать портрет… disabled",
            "menu Повернуть портрет влево enabled", "menu Повернуть портрет вправо enabled",
            "menu Выбрать предмет enabled",         "menu Убрать предмет disabled",
            "menu Сохранить панель… enabled",       "menu Открыть панель… enabled"};
        // Items that other commands add keep these in their order.
        menu.removeIf([&](const QString &line) { return !expected.contains(line); });
        QVERIFY2(menu == expected, qPrintable(found.join(u'\n')));

        // The picker's own focus, then each icon the ring comes to.
        QVERIFY(kItemGrid[0][0] && kItemGrid[0][1] && kItemGrid[1][1]);
        const QStringList focus = found.filter(QRegularExpression(QStringLiteral("^focus ")));
        QCOMPARE(focus.mid(qMax(0, focus.size() - 4)),
                 (QStringList{"focus Выбор предмета", "focus " + itemName(QLatin1String(kItemGrid[0][0])),
                              "focus " + itemName(QLatin1String(kItemGrid[0][1])),
                              "focus " + itemName(QLatin1String(kItemGrid[1][1]))}));

        // The portrait's press returns at once; its dialog opens after.
        QVERIFY2(found.contains(QStringLiteral("press-returned")), qPrintable(found.join(u'\n')));
        QVERIFY2(found.contains(QStringLiteral("dialog")), qPrintable(found.join(u'\n')));
    }
};

VANTREL_TEST_MAIN(RealAccessibilityTest)
#include "tst_real_accessibility.moc"
