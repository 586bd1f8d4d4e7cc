#include "files/exif_thumbnail.h"
#include "support/exif_block.h"
#include "support/form_fixture.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace vantrel;

namespace {

// Whether the process has libexif mapped.
bool libexifMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("/libexif.so");
}

} // namespace

// What the start-up leaves out of the system's libraries until it is needed.
class StartLibrariesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // libexif is opened when a photo's Exif block is first read, not as the
    // window is built, shown and drawn.
    void libexifIsOpenedWhenAnExifBlockIsFirstRead()
    {
        FormFixture f;
        QVERIFY(f.show());
        f.form.grab();
        QVERIFY(!libexifMapped());
        QCOMPARE(readExif(exifPayload(6, {})).orientation, 6);
        QVERIFY(libexifMapped());
        QCOMPARE(readExif(exifPayload(8, {})).orientation, 8);
    }
};

VANTREL_TEST_MAIN(StartLibrariesTest)
#include "tst_start_libraries.moc"
