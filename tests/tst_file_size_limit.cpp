#include "support/ctest_environment.h"
#include "support/test_files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program's own start-up in a process of its own under a file-size
// limit: a save that crosses the limit fails with the error box, the old file
// survives, and the program goes on to its normal end.
class FileSizeLimitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveOverTheLimitReportsAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::newRow("project save") << "project"
                                      << "hero.Vantrel";
        QTest::newRow("picture export") << "picture"
                                        << "panel.jpg";
    }

    void saveOverTheLimitReportsAndKeepsTheOldFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        FETCH_CTEST_VARIABLE(helper, "SAVE_UNDER_LIMIT_BINARY");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        const QByteArray old("old content\r\n");
        QVERIFY(writeTestFile(path, old));

        // 50 bytes: less than the design project (110 bytes) and any picture.
        QProcess process;
        process.start(QStringLiteral("prlimit"), {QStringLiteral("--fsize=50"), helper, command, path});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("Stream write error.\n"));
        QCOMPARE(readTestFile(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
};

QTEST_GUILESS_MAIN(FileSizeLimitTest)
#include "tst_file_size_limit.moc"
