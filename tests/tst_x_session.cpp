#include "support/ctest_environment.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QTest>

// The real-display harness: a program that fails to show its window is
// reported with how it ended and what it wrote, as soon as it has ended.
class XSessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programThatShowsNoWindowIsReported_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("reported");

        // The harness waits for the window this long; a program's end seen
        // only then would be reported as a wait that ran out.
        const int minute = 60000;
        const QString before = QStringLiteral(" before showing a window titled exactly \"Never shown\", ");
        QTest::newRow("segmentation fault")
            << QStringList{"segfault"} << minute
            << "the program was killed by signal 11 (SIGSEGV)" + before +
                   "writing to its standard error:\nends_at_start: segfault\n";
        QTest::newRow("abort") << QStringList{"abort"} << minute
                               << "the program was killed by signal 6 (SIGABRT)" + before +
                                      "writing to its standard error:\nends_at_start: abort\n";
        QTest::newRow("exit code") << QStringList{"exit"} << minute
                                   << "the program ended with exit code 3" + before +
                                          "writing to its standard error:\nends_at_start: exit\n";
        QTest::newRow("quiet exit") << QStringList{"quiet"} << minute
                                    << "the program ended with exit code 0" + before +
                                           "writing nothing to its standard error";
        QTest::newRow("running without a window")
            << QStringList{"wait"} << 300
            << QStringLiteral("the program showed no window titled exactly \"Never shown\" within 300 ms");
    }

    void programThatShowsNoWindowIsReported()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, timeoutMs);
        QFETCH(QString, reported);
        FETCH_CTEST_VARIABLE(binary, "ENDS_AT_START_BINARY");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(x.startProgram(binary, QStringLiteral("Never shown"), arguments, {}, timeoutMs), reported);
    }

    void programThatCannotStartIsReported()
    {
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        const QString failure = x.startProgram(QStringLiteral("/nonexistent/vantrel"), QStringLiteral("Vantrel"));
        QVERIFY2(failure.startsWith(QLatin1String("the program did not start: ")), qPrintable(failure));
    }
};

VANTREL_TEST_MAIN(XSessionTest)
#include "tst_x_session.moc"
