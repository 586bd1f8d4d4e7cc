#include "base/error.h"
#include "files/file_name.h"
#include "files/file_read.h"
#include "files/project_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace vantrel;

// File names as bytes: any name opens the file it names, and shows as well
// as it can.
class FileNameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesReadAndWrittenAgain_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QString bad(QChar::ReplacementCharacter);
        // clang-format off
        QTest::newRow("ASCII")                 << QByteArray("/tmp/hero.Vantrel")       << QStringLiteral("/tmp/hero.Vantrel");
        QTest::newRow("Cyrillic")              << QByteArray("/tmp/\xD0\xBB\xD0\xB8\xD1\x86\xD0\xBE.jpg") << QStringLiteral("/tmp/лицо.jpg");
        QTest::newRow("four-byte character")   << QByteArray("\xF0\x9F\x98\x80.png")   << QStringLiteral("😀.png");
        QTest::newRow("Latin-1 byte")          << QByteArray("caf\xE9.Vantrel")        << "caf" + bad + ".Vantrel";
        QTest::newRow("Latin-1 byte at end")   << QByteArray("caf\xE9")                << "caf" + bad;
        QTest::newRow("Latin-1 byte at start") << QByteArray("\xE9t\xE9")              << bad + "t" + bad;
        QTest::newRow("lone continuation")     << QByteArray("a\x80z")                 << "a" + bad + "z";
        QTest::newRow("overlong slash")        << QByteArray("a\xC0\xAFz")             << "a" + bad + bad + "z";
        QTest::newRow("encoded surrogate")     << QByteArray("\xED\xB3\xA9")           << bad + bad + bad;
        QTest::newRow("past U+10FFFF")         << QByteArray("\xF4\x90\x80\x80")       << bad + bad + bad + bad;
        QTest::newRow("cut sequence")          << QByteArray("\xE2\x82")               << bad + bad;
        QTest::newRow("cut before ASCII")      << QByteArray("\xE2\x82z")              << bad + bad + "z";
        QTest::newRow("empty")                 << QByteArray()                         << QString();
        // clang-format on
    }

    // A name is the same bytes once written again, whatever they are; valid
    // UTF-8 reads as the toolkit reads it.
    void namesReadAndWrittenAgain()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = decodeFileName(bytes);
        QCOMPARE(encodeFileName(name), bytes);
        QCOMPARE(displayedFileName(name), shown);
        if (!shown.contains(QChar::ReplacementCharacter))
            QCOMPARE(name, QFile::decodeName(bytes));
    }

    // Every name of one or two bytes, and of three where the first is a
    // lead byte, comes back as it was.
    void everyShortNameComesBack()
    {
        for (int first = 1; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                const int lastThird = first >= 0xE0 ? 255 : 0;
                for (int third = 0; third <= lastThird; third += 7) {
                    QByteArray bytes;
                    bytes.append(char(first));
                    if (second)
                        bytes.append(char(second));
                    if (third)
                        bytes.append(char(third));
                    if (encodeFileName(decodeFileName(bytes)) != bytes)
                        QFAIL(qPrintable(QStringLiteral("lost: ") + QString::fromLatin1(bytes.toHex(' '))));
                }
            }
        }
    }

    // A name that the toolkit's own reading would lose still opens its file.
    void fileOfANameThatIsNotUtf8Opens()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xE9.Vantrel";
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(descriptor >= 0);
        QCOMPARE(::write(descriptor, "name\r\n", 6), ssize_t(6));
        ::close(descriptor);

        const QString name = decodeFileName(path);
        QCOMPARE(readProjectFile(name), QByteArray("name\r\n"));
        QVERIFY(!namesNonRegularFile(name));
        QVERIFY(namesNonRegularFile(decodeFileName(QFile::encodeName(dir.path()))));

        // The toolkit's reading names another, missing file; a message shows
        // the name with the byte it could not read.
        const QString lossy = QFile::decodeName(path);
        QVERIFY(lossy != name);
        QVERIFY_THROWS_EXCEPTION(Error, readProjectFile(lossy));
        QVERIFY(::unlink(path.constData()) == 0);
        try {
            readProjectFile(name);
            QFAIL("a missing file was read");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Cannot open file ") + dir.path() + QStringLiteral("/caf\uFFFD.Vantrel"));
        }
    }
};

QTEST_GUILESS_MAIN(FileNameTest)
#include "tst_file_name.moc"
