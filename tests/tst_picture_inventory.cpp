/*
 * Checks the tables of built-in pictures, item icons and factions against one another and against
 * what the picture loader returns. Qt Test calls the private slots one by one; a slot ending in
 * _data fills a table first, and its namesake then runs once for each row. Uniqueness is tested
 * with sets, which swallow repeats, so a repeat shows as a size below the expected count. The
 * slots share no members, so each can run alone or in any order. A failed check returns from its
 * slot at once, and later checks there may rely on the earlier ones.
 */
#include "assets/builtin_pictures.h"
#include "assets/picture_manifest.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace vantrel;

// The inventory of built-in pictures against the pictures built in.
class PictureInventoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPictureReadsAsItsKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PictureKind>("kind");
        // The rows come from the inventory itself, so a picture added there is tested without a
        // change here.
        for (const BuiltInPictureFile &picture : builtInPictureFiles())
            QTest::newRow(qPrintable(picture.name)) << picture.name << picture.kind;
    }

    void everyPictureReadsAsItsKind()
    {
        QFETCH(QString, name);
        QFETCH(PictureKind, kind);
        const Picture picture = loadBuiltInPicture(name);
        // The kind is compared only for a picture that was read, so a failed load is reported as
        // such and not as a wrong kind.
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.kind(), kind);
    }

    void namesAreListedOnce()
    {
        QSet<QString> names;
        for (const BuiltInPictureFile &picture : builtInPictureFiles()) {
            // The look-up has to come before the insert, or each name would be found as its own
            // repeat.
            QVERIFY2(!names.contains(picture.name), qPrintable(picture.name));
            names.insert(picture.name);
        }
        QSet<QString> icons;
        for (const auto &row : kItemGrid) {
            for (const char *icon : row) {
                // A null cell is a gap in the grid and doesn't count as an icon.
                if (icon)
                    icons.insert(QLatin1String(icon));
            }
        }
        // Fails both for an icon placed twice and for a count left unchanged when the grid grows:
        // ten filled cells with one repeat give a set of nine.
        QCOMPARE(icons.size(), kItemIcons);
    }

    // Every icon has a short name of its own that reads as a caption.
    void everyItemIconHasItsOwnName()
    {
        QSet<QString> names;
        for (const auto &row : kItemGrid) {
            for (const char *icon : row) {
                if (!icon)
                    continue;
                const QString name = itemName(QLatin1String(icon));
                // Has to precede the check of the first letter, since front() may not be called on
                // an empty string.
                QVERIFY2(!name.isEmpty(), icon);
                QVERIFY2(!names.contains(name), qPrintable(name));
                names.insert(name);
                QVERIFY2(name.front().isUpper() && name == name.trimmed() && name.size() <= 48,
                         qPrintable(name));
                // A Cyrillic capital followed by a small letter, so a name starting with two
                // capitals fails. Ё and ё lie outside the ranges А-Я and а-я and are listed
                // separately. Only the start is anchored; the rest of the name is free.
                QVERIFY2(name.contains(QRegularExpression(QStringLiteral("^[А-ЯЁ][а-яё]"))),
                         qPrintable(name));
            }
        }
        QCOMPARE(names.size(), kItemIcons);
    }

    // The grid shows one kind a column in five looks, row by row as the
    // generator draws them; a name on the wrong icon shows here.
    void itemNamesFollowTheGrid_data()
    {
        // Row and column count from zero and index kItemGrid directly, with no bounds check, so a
        // new row here must name a cell that exists.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::newRow("first cell") << 0 << 0 << QStringLiteral("Длинный меч");
        QTest::newRow("last sword") << 4 << 0 << QStringLiteral("Пылающий меч");
        QTest::newRow("the wider box") << 3 << 1 << QStringLiteral("Тесак с отверстием");
        QTest::newRow("the higher box") << 2 << 1 << QStringLiteral("Бородовидный топор");
        QTest::newRow("crossbow") << 2 << 3 << QStringLiteral("Арбалет");
        QTest::newRow("crown") << 3 << 7 << QStringLiteral("Корона");
        QTest::newRow("last scroll") << 4 << 17 << QStringLiteral("Развёрнутая карта");
        QTest::newRow("the book alone in its column")
            << 4 << 18 << QStringLiteral("Книга в красном переплёте с самоцветом");
    }

    void itemNamesFollowTheGrid()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, name);
        QCOMPARE(itemName(QLatin1String(kItemGrid[row][column])), name);
    }

    void otherElementsHaveNoItemName_data()
    {
        QTest::addColumn<QString>("element");
        QTest::newRow("slot") << QStringLiteral("Image5");
        QTest::newRow("picker's close button") << QStringLiteral("Image28");
        QTest::newRow("a name the grid lacks") << QStringLiteral("Image110");
        // Catches a look-up that would accept the beginning of a longer name.
        QTest::newRow("a prefix of an icon's name") << QStringLiteral("Image10");
        QTest::newRow("empty") << QString();
    }

    void otherElementsHaveNoItemName()
    {
        QFETCH(QString, element);
        // QString compares null and empty as equal, so either result passes.
        QCOMPARE(itemName(element), QString());
    }
    // The catalogue holds each icon of the grid once, each under its own
    // stable identifier: "item" and the icon's element number.
    void catalogueHoldsTheGridsItems()
    {
        QSet<QString> elements, ids;
        for (const Item &item : itemCatalogue()) {
            QVERIFY2(!elements.contains(QLatin1String(item.element)), item.element);
            elements.insert(QLatin1String(item.element));
            ids.insert(QLatin1String(item.id));
            // sliced(5) cuts off the five letters of "Image", so the element "Image12" needs the
            // identifier "item12". An element name shorter than five characters would break the
            // call's precondition.
            QCOMPARE(QLatin1String(item.id), QLatin1String("item") + QLatin1String(item.element).sliced(5));
            // Addresses are compared, so the look-ups must return the catalogue's own entry; an
            // equal copy would fail. The element look-up is tried with both a C string and a
            // QString.
            QCOMPARE(itemOfId(QLatin1String(item.id)), &item);
            QCOMPARE(itemOfElement(item.element), &item);
            QCOMPARE(itemOfElement(QString::fromLatin1(item.element)), &item);
            QCOMPARE(itemIconPicture(item.element),
                     QStringLiteral("items/%1.bmp").arg(QLatin1String(item.element)));
        }
        QSet<QString> grid;
        for (const auto &row : kItemGrid) {
            for (const char *icon : row) {
                if (icon)
                    grid.insert(QLatin1String(icon));
            }
        }
        // Equality of the sets works both ways: no icon of the grid is missing from the catalogue,
        // and the catalogue has none that the grid lacks.
        QCOMPARE(elements, grid);
        QCOMPARE(ids.size(), kItemIcons);
        QCOMPARE(itemOfId(QStringLiteral("item5")), nullptr); // a slot, no item
        QCOMPARE(itemOfElement("Image5"), nullptr);
        QCOMPARE(itemOfElement(QStringLiteral("Image5")), nullptr);
        QCOMPARE(itemIconOfId(QStringLiteral("Image4")), nullptr);
    }

    // Each faction has its own identifier, name, pictures and elements.
    void factionsAreTheirOwn()
    {
        // The sets gather over all factions and sections, so a picture or element shared by two
        // factions, or by two sections of one, leaves its set too small.
        QSet<QString> ids, names, pictures, elements;
        for (const Faction &faction : kFactionCatalogue) {
            ids.insert(QLatin1String(faction.id));
            names.insert(QString::fromUtf8(faction.name));
            for (std::size_t s = 0; s < kPanelSectionCount; ++s) {
                pictures.insert(QLatin1String(faction.sectionPictures[s]));
                elements.insert(QLatin1String(faction.sectionElements[s]));
                QVERIFY(!loadBuiltInPicture(QLatin1String(faction.sectionPictures[s])).isNull());
            }
        }
        QCOMPARE(ids.size(), kFactions);
        QCOMPARE(names.size(), kFactions);
        QCOMPARE(pictures.size(), kFactions * int(kPanelSectionCount));
        QCOMPARE(elements.size(), kFactions * int(kPanelSectionCount));
        // The counts above would still hold with the factions swapped; these two lines fix which
        // index has which name.
        QCOMPARE(factionName(0), QStringLiteral("Ночные эльфы"));
        QCOMPARE(factionName(1), QStringLiteral("Нежить"));
    }
};

QTEST_MAIN(PictureInventoryTest)
#include "tst_picture_inventory.moc"
