#include "assets/builtin_pictures.h"
#include "assets/picture_manifest.h"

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
        for (const BuiltInPictureFile &picture : builtInPictureFiles())
            QTest::newRow(qPrintable(picture.name)) << picture.name << picture.kind;
    }

    void everyPictureReadsAsItsKind()
    {
        QFETCH(QString, name);
        QFETCH(PictureKind, kind);
        const Picture picture = loadBuiltInPicture(name);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.kind(), kind);
    }

    void namesAreListedOnce()
    {
        QSet<QString> names;
        for (const BuiltInPictureFile &picture : builtInPictureFiles()) {
            QVERIFY2(!names.contains(picture.name), qPrintable(picture.name));
            names.insert(picture.name);
        }
        QSet<QString> icons;
        for (const auto &row : kItemGrid) {
            for (const char *icon : row) {
                if (icon)
                    icons.insert(QLatin1String(icon));
            }
        }
        QCOMPARE(icons.size(), kItemIcons);
    }
};

QTEST_MAIN(PictureInventoryTest)
#include "tst_picture_inventory.moc"
