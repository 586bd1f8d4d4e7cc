/*
 * Checks the message imageDifference() gives for two images, and that COMPARE_IMAGES and QCOMPARE
 * fail for the same pairs. One table of image pairs serves both tests: an empty text marks an
 * equal pair, and any other text is the message expected.
 */
#include "support/image_comparison.h"

#include <QTest>

// What a failed comparison of two images says, and that it fails exactly
// where QCOMPARE would.
class ImageComparisonTest : public QObject
{
    Q_OBJECT

    static QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
    {
        QImage image(size, format);
        image.fill(colour);
        return image;
    }

private Q_SLOTS:
    void saysWhereTheyDiffer_data()
    {
        QTest::addColumn<QImage>("actual");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<QString>("difference");

        const QImage grey = filled({4, 3}, QColor(0x80, 0x80, 0x80));
        // The changed pixels are (2, 1) and (0, 2). The message has to name (2, 1), which shows
        // that the search goes row by row and not column by column.
        QImage twoPixels = grey;
        twoPixels.setPixelColor(2, 1, QColor(0x80, 0x80, 0x81));
        twoPixels.setPixelColor(0, 2, Qt::red);
        // Same pixels, size and format, so the ratio alone tells this image from the grey one.
        QImage scaled = grey;
        scaled.setDevicePixelRatio(2);
        // clang-format off
        QTest::newRow("equal")               << grey << filled({4, 3}, QColor(0x80, 0x80, 0x80)) << QString();
        QTest::newRow("both null")           << QImage() << QImage() << QString();
        QTest::newRow("two pixels")          << twoPixels << grey
                                             << "2 of 12 pixels differ, the first at (2, 1): #ff808081 against #ff808080";
        QTest::newRow("actual null")         << QImage() << grey << "the actual image is null";
        QTest::newRow("expected null")       << grey << QImage() << "the expected image is null";
        QTest::newRow("sizes")               << filled({3, 4}, Qt::gray) << grey << "sizes 3x4 against 4x3";
        QTest::newRow("device pixel ratios") << scaled << grey << "device pixel ratios 2 against 1";
        QTest::newRow("formats alone")       << filled({4, 3}, QColor(0x80, 0x80, 0x80), QImage::Format_ARGB32) << grey
                                             << "formats Format_ARGB32 against Format_RGB32; no pixel differs in colour";
        // Both findings belong in one message: the formats differ, and the alpha of 7f against ff
        // makes all 4 * 3 = 12 pixels differ as well.
        QTest::newRow("formats and pixels")  << filled({4, 3}, QColor(0x80, 0x80, 0x80, 0x7f), QImage::Format_ARGB32) << grey
                                             << "formats Format_ARGB32 against Format_RGB32; "
                                                "12 of 12 pixels differ, the first at (0, 0): #7f808080 against #ff808080";
        // clang-format on
    }

    void saysWhereTheyDiffer()
    {
        QFETCH(QImage, actual);
        QFETCH(QImage, expected);
        QFETCH(QString, difference);
        QCOMPARE(imageDifference(actual, expected), difference);
    }

    // The comparison fails (an expected failure here) where QCOMPARE fails.
    void failsWhereQCompareFails_data() { saysWhereTheyDiffer_data(); }

    void failsWhereQCompareFails()
    {
        QFETCH(QImage, actual);
        QFETCH(QImage, expected);
        QFETCH(QString, difference);
        // An expected failure covers just the next check, so it is announced again before
        // QCOMPARE. A check that passes in spite of it counts as a failure of the test, which is
        // how a comparison that is too lenient is caught; Continue lets the second one run.
        if (!difference.isEmpty())
            QEXPECT_FAIL("", "the images differ", Continue);
        COMPARE_IMAGES(actual, expected);
        if (!difference.isEmpty())
            QEXPECT_FAIL("", "the images differ", Continue);
        QCOMPARE(actual, expected);
    }
};

// QImage works without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(ImageComparisonTest)
#include "tst_image_comparison.moc"
