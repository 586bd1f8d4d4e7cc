#include "files/jpeg_codec.h"
#include "support/ctest_environment.h"
#include "support/jpeg_segments.h"
#include "support/libjpeg_dc_only.h"
#include "support/libjpeg_stream.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

using namespace vantrel;

namespace {

QByteArray busyJpeg(QSize size, LibjpegSettings settings)
{
    settings.progressive = true;
    return libjpegStream(size, busySamples(size, settings.components), settings);
}

// The stream with comments of 60,000 bytes before its scan of that index.
QByteArray withCommentsBefore(QByteArray stream, int scan, int comments)
{
    const JpegLayout layout = parseJpeg(stream);
    const JpegSegment *sos = layout.first(0xDA, scan);
    if (!sos)
        qFatal("fixture has no scan %d", scan);
    const QByteArray comment = QByteArray::fromHex("FFFEEA62") + QByteArray(60000, 'c');
    stream.insert(sos->offset, comment.repeated(comments));
    return stream;
}

jpeg_scan_info scan(int components, int first, int ss, int se, int ah, int al)
{
    jpeg_scan_info info{};
    info.comps_in_scan = components;
    for (int i = 0; i < components; ++i)
        info.component_index[i] = first + i;
    info.Ss = ss;
    info.Se = se;
    info.Ah = ah;
    info.Al = al;
    return info;
}

} // namespace

class JpegDcScansTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A progressive stream decoded at an eighth is read as far as its first
    // DC scans by the program's own reader; libjpeg's pixels are the same
    // within a level. Streams that reader leaves to libjpeg, once it has read
    // some of them, are read on by libjpeg, and those it never reads
    // (another coding) are libjpeg's from the start: either gives libjpeg's
    // pixels exactly.
    void eighthIsLibjpegsDcOnlyDecode_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("ownReader");

        const QSize size(301, 203);
        QTest::newRow("4:2:0") << busyJpeg(size, {}) << true;
        QTest::newRow("4:4:4") << busyJpeg(size, {.hSampling = 1, .vSampling = 1}) << true;
        QTest::newRow("4:2:2") << busyJpeg(size, {.hSampling = 2, .vSampling = 1}) << true;
        QTest::newRow("4:4:0") << busyJpeg(size, {.hSampling = 1, .vSampling = 2}) << true;
        QTest::newRow("chroma sampled 1x2 and 2x1")
            << busyJpeg(size, {.sampling = {QSize(2, 2), QSize(1, 2), QSize(2, 1)}}) << true;
        QTest::newRow("grey") << busyJpeg(size, {.space = JCS_GRAYSCALE, .components = 1}) << true;
        QTest::newRow("grey, 3 x 8 pixels")
            << busyJpeg(QSize(3, 8), {.space = JCS_GRAYSCALE, .components = 1}) << true;
        QTest::newRow("restart marker every 3 MCUs") << busyJpeg(size, {.restartMcus = 3}) << true;
        QTest::newRow("DC scan of each component, then AC")
            << busyJpeg(size, {.scans = {scan(1, 0, 0, 0, 0, 0), scan(1, 1, 0, 0, 0, 0),
                                         scan(1, 2, 0, 0, 0, 0), scan(1, 0, 1, 63, 0, 0),
                                         scan(1, 1, 1, 63, 0, 0), scan(1, 2, 1, 63, 0, 0)}})
            << true;
        QTest::newRow("DC of two components, luma's AC, the third's DC")
            << busyJpeg(size,
                        {.scans = {scan(2, 0, 0, 0, 0, 2), scan(1, 0, 1, 63, 0, 0), scan(1, 2, 0, 0, 0, 2),
                                   scan(1, 1, 1, 63, 0, 0), scan(1, 2, 1, 63, 0, 0), scan(3, 0, 0, 0, 2, 1),
                                   scan(3, 0, 0, 0, 1, 0)}})
            << false;
        QTest::newRow("DC refined before the third component's DC")
            << busyJpeg(size, {.scans = {scan(2, 0, 0, 0, 0, 1), scan(2, 0, 0, 0, 1, 0),
                                         scan(1, 2, 0, 0, 0, 0), scan(1, 0, 1, 63, 0, 0),
                                         scan(1, 1, 1, 63, 0, 0), scan(1, 2, 1, 63, 0, 0)}})
            << false;
        // Left to libjpeg after the reader has read past libjpeg's first
        // block: libjpeg reads on from its own.
        QTest::newRow("DC refined after long comments")
            << withCommentsBefore(
                   busyJpeg(size, {.scans = {scan(2, 0, 0, 0, 0, 1), scan(2, 0, 0, 0, 1, 0),
                                             scan(1, 2, 0, 0, 0, 0), scan(1, 0, 1, 63, 0, 0),
                                             scan(1, 1, 1, 63, 0, 0), scan(1, 2, 1, 63, 0, 0)}}),
                   1, 3)
            << false;
        QTest::newRow("arithmetic-coded") << busyJpeg(size, {.arithmetic = true}) << false;
        const QSize photo(1203, 901);
        {
            // Chroma blocks far out of range, which libjpeg's scaled inverse
            // DCTs give in different forms: left to it.
            FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
            QFile finding(sourceDir + "/tests/fuzz/corpus/fuzz_jpeg_dc_scans/chroma_far_out_of_range.jpg");
            QVERIFY(finding.open(QIODevice::ReadOnly));
            QTest::newRow("chroma far out of range") << finding.readAll() << false;
        }
        QTest::newRow("larger photo") << busyJpeg(photo, {}) << true;
    }

    void eighthIsLibjpegsDcOnlyDecode()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, ownReader);
        const QImage expected = libjpegDcOnly(stream);
        QVERIFY(!expected.isNull());

        const JpegDecoding decoded = decodeJpeg(stream, JpegRequest{{}, expected.size(), nullptr});
        QCOMPARE(decoded.faultCode, 0);
        QCOMPARE(decoded.size, expected.size());
        QCOMPARE(decoded.image.size(), expected.size());
        int largest = 0;
        QPoint where;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = decoded.image.pixel(x, y), b = expected.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b))});
                if (difference > largest) {
                    largest = difference;
                    where = QPoint(x, y);
                }
            }
        }
        QVERIFY2(
            largest <= (ownReader ? 1 : 0),
            qPrintable(
                QStringLiteral("%1 levels apart at (%2, %3)").arg(largest).arg(where.x()).arg(where.y())));
    }

    // The preview of a large progressive picture holds a DC value for each
    // block, not every coefficient: libjpeg would need 384 MiB for these.
    void largeProgressivePictureIsPreviewedInLittleMemory()
    {
        const QByteArray stream = coefficientStream(
            8192, 3, false, {scan(3, 0, 0, 0, 0, 0)}, [](JCOEF *block, int column, int row) {
                block[0] = JCOEF(column < 512 ? 100 : row < 512 ? -100 : 0);
            });
        const JpegDecoding decoded = decodeJpeg(stream, JpegRequest{{}, QSize(158, 158), nullptr});
        QCOMPARE(decoded.faultCode, 0);
        QCOMPARE(decoded.image.size(), QSize(158, 158));
        // Every component's DC 0 is the middle grey; the left and top stripes
        // are blocks of another DC, where the reduction sees them.
        QCOMPARE(decoded.image.pixel(100, 100), qRgb(128, 128, 128));
        QCOMPARE(decoded.image.pixel(3, 150), decoded.image.pixel(5, 20));
        QVERIFY(decoded.image.pixel(3, 150) != qRgb(128, 128, 128));
        QVERIFY(decoded.image.pixel(100, 3) != qRgb(128, 128, 128));
        QVERIFY(decoded.image.pixel(100, 3) != decoded.image.pixel(3, 150));
    }
};

QTEST_GUILESS_MAIN(JpegDcScansTest)
#include "tst_jpeg_dc_scans.moc"
