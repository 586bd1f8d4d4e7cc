/*
 * Checks that decoding one part of a JPEG, or a reduced preview, agrees with a decode of the whole
 * picture, for sound and damaged streams alike. The `_data` functions build streams in memory,
 * with helpers that fill them with pixels or damage their scan data, and hand them over as test
 * rows. Most tests then write the bytes to the shared temporary directory, load them without a
 * part and again with one, and compare the partial image with the same rectangle cut from the
 * whole one. The whole decode is thus the reference, so its own size or validity is checked as
 * well, lest two empty results count as a match. Faults met in the data have to agree too.
 */
#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "support/image_comparison.h"
#include "support/jpeg_segments.h"
#include "support/libjpeg_stream.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <jerror.h>

using namespace vantrel;

namespace {

// The samples are made for settings.components, so a grey or CMYK stream needs both the colour
// space and the component count set, or samples and stream would not fit each other.
QByteArray busyJpeg(QSize size, LibjpegSettings settings = {})
{
    return libjpegStream(size, busySamples(size, settings.components), settings);
}

QImage busyImage(QSize size)
{
    // QImage only wraps the buffer it is given, so the deep copy must be taken before the samples
    // go out of scope. The row length is passed because the rows are packed: 301 pixels take 903
    // bytes, while QImage would otherwise expect rows padded to 4 bytes.
    const QByteArray samples = busySamples(size, 3);
    return QImage(reinterpret_cast<const uchar *>(samples.constData()), size.width(), size.height(),
                  size.width() * 3, QImage::Format_RGB888)
        .copy();
}

// The portrait box's part of a picture: 64 x 64 from the centre, the offset
// truncated toward zero.
QRect portraitPart(QSize picture)
{
    // For 301 x 203 the offsets are -237 / 2 = -118 and -139 / 2 = -69, so the part is 64 x 64 at
    // (118, 69). A picture narrower than the box is trimmed by the intersection: 16 x 267 gives x
    // = 24, y = -101 and the part (0, 101) of 16 x 64.
    const QRect drawn(QPoint((64 - picture.width()) / 2, (64 - picture.height()) / 2), picture);
    return QRect(0, 0, 64, 64).translated(-drawn.topLeft()) & QRect(QPoint(), picture);
}

qsizetype scanDataStart(const QByteArray &stream)
{
    const JpegLayout layout = parseJpeg(stream);
    const JpegSegment *scan = layout.first(0xDA);
    if (!scan)
        qFatal("fixture has no scan");
    // The 4 bytes are the marker and the segment's length field, which come before the payload.
    // The result is the first byte of entropy-coded data of the first scan.
    return scan->offset + 4 + scan->payload.size();
}

// An unknown marker put into the entropy-coded data at that fraction of it:
// libjpeg stops decoding blocks there and raises the fault after the scan.
QByteArray withMarkerInData(QByteArray stream, double fraction)
{
    const qsizetype start = scanDataStart(stream);
    // The 2 bytes left out at the end are the end-of-image marker, so a fraction below 1 falls
    // within the data.
    qsizetype at = start + qsizetype((stream.size() - 2 - start) * fraction);
    // In scan data a 0xFF byte is followed by a stuffed zero or a marker code. Inserting right
    // after the 0xFF would split that pair and damage the stream in a second way.
    while (uchar(stream.at(at - 1)) == 0xFF || uchar(stream.at(at)) == 0x00)
        ++at; // not inside a stuffed byte pair
    stream.insert(at, QByteArray("\xFF\x02", 2));
    return stream;
}

// The stream with its restart marker of that index (from 0) given another
// number, or taken out when it is negative.
QByteArray withRestartMarker(QByteArray stream, int index, int number)
{
    // The mask accepts 0xD0 to 0xD7, the eight restart markers. The count stands last in the
    // condition, so it goes up only at a restart marker; a 0xFF data byte is followed by zero and
    // does not match. The stream must hold more than index restart markers.
    qsizetype at = scanDataStart(stream);
    for (int seen = 0;; ++at) {
        if (uchar(stream.at(at)) == 0xFF && (uchar(stream.at(at + 1)) & 0xF8) == 0xD0 && seen++ == index)
            break;
    }
    if (number < 0)
        return stream.remove(at, 2);
    // The number must be 0 to 7 for the result to remain a restart marker. With index 3 and number
    // 7, 0xD3 becomes 0xD7.
    stream[at + 1] = char(0xD0 + number);
    return stream;
}

// The callback ignores the picture size it is handed, so the caller must choose a rectangle that
// lies inside the picture. It holds its own copy of the rectangle.
VisiblePart fixedPart(QRect part)
{
    return [part](QSize) { return part; };
}

} // namespace

// The tests share the temporary directory. Rows of one test mostly reuse a file name, so each row
// writes its bytes before it loads anything.
class PicturePartsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        // This helper returns a value, which the bare return inside QVERIFY does not allow, so a
        // failed write ends the run with qFatal.
        if (!writeTestFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Turns a refused file into an empty LoadedPicture and logs the reason, so callers must check
    // the picture or its size. A fault in the image data is different: it comes back in dataFault
    // beside the picture. Leaving out the part asks for the whole picture.
    static LoadedPicture load(const QString &path, const VisiblePart &part = {})
    {
        try {
            return loadPictureFile(path, part);
        } catch (const Error &error) {
            qWarning("%s", error.what());
            return {};
        }
    }

private Q_SLOTS:
    // Qt Test runs this first and skips the other tests if it fails.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The portrait decodes only what its box shows; every pixel of that part
    // must be the one a whole decode gives, whatever the sampling and coding.
    void partIsWhatAWholeDecodeShows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRect>("part");

        // Neither side is a multiple of 8 or 16, so the blocks at the right and bottom edges are
        // only partly inside the picture: with 16 x 16 MCUs the last column has 13 pixels and the
        // last row 11.
        const QSize size(301, 203);
        const QRect centre = portraitPart(size);
        const QByteArray subsampled = encodeJpeg(busyImage(size), {}); // the program's own 4:2:0
        QTest::newRow("4:2:0, the portrait's centre") << subsampled << centre;
        QTest::newRow("4:2:0, top-left corner") << subsampled << QRect(0, 0, 64, 64);
        // 237 + 64 = 301 and 139 + 64 = 203, so this part touches both far edges.
        QTest::newRow("4:2:0, bottom-right corner") << subsampled << QRect(237, 139, 64, 64);
        // Both offsets are odd, so the part starts in the middle of a 2 x 2 group of pixels that
        // share a chroma sample.
        QTest::newRow("4:2:0, odd place off the blocks") << subsampled << QRect(101, 37, 63, 61);
        QTest::newRow("4:2:0, one column") << subsampled << QRect(150, 0, 1, 203);
        QTest::newRow("4:2:0, one row") << subsampled << QRect(0, 100, 301, 1);
        QTest::newRow("4:2:2") << busyJpeg(size, {.hSampling = 2, .vSampling = 1}) << centre;
        QTest::newRow("4:4:0") << busyJpeg(size, {.hSampling = 1, .vSampling = 2}) << centre;
        QTest::newRow("4:4:4") << busyJpeg(size, {.hSampling = 1, .vSampling = 1}) << centre;
        QTest::newRow("restart marker on every row")
            << busyJpeg(size, {.hSampling = 2, .vSampling = 2, .restartRows = 1}) << centre;
        // Only the restart intervals the part's rows need are decoded.
        QTest::newRow("restart marker every 5 MCUs, off the rows")
            << busyJpeg(size, {.restartMcus = 5}) << centre;
        // A row of 301 pixels has 19 MCUs of 16 pixels. With 5 MCUs to an interval, the intervals
        // run across row ends and begin at a different column on the next row.
        QTest::newRow("restart marker every 5 MCUs, the part at the top")
            << busyJpeg(size, {.restartMcus = 5}) << QRect(100, 0, 64, 20);
        // 190 + 13 = 203, so the part reaches the last row, in an MCU row that has only 11 of its
        // 16 pixel rows in the picture.
        QTest::newRow("restart marker every 5 MCUs, the part at the bottom")
            << busyJpeg(size, {.restartMcus = 5}) << QRect(100, 190, 64, 13);
        // An MCU is 8 rows high here, so an interval covers 24 rows. The part starts at row 69,
        // inside the interval of rows 48 to 71.
        QTest::newRow("restart marker every 3 rows, 4:4:4")
            << busyJpeg(size, {.hSampling = 1, .vSampling = 1, .restartRows = 3}) << centre;
        // A grey scan has one 8 x 8 block per MCU, 38 to a row, so an interval of 40 is longer
        // than a row and each starts 2 blocks further along.
        QTest::newRow("restart marker every 40 MCUs, grey")
            << busyJpeg(size, {.space = JCS_GRAYSCALE, .components = 1, .restartMcus = 40}) << centre;
        QTest::newRow("restart marker on every row, arithmetic-coded")
            << busyJpeg(size, {.arithmetic = true, .restartRows = 1}) << centre;
        QTest::newRow("progressive 4:2:0") << busyJpeg(size, {.progressive = true}) << centre;
        QTest::newRow("grayscale") << busyJpeg(size, {.space = JCS_GRAYSCALE, .components = 1}) << centre;
        QTest::newRow("CMYK") << busyJpeg(size, {.space = JCS_CMYK, .components = 4}) << centre;
        QTest::newRow("arithmetic-coded") << busyJpeg(size, {.arithmetic = true}) << centre;
        const QSize photo(1203, 901);
        QTest::newRow("larger photo, 4:2:0") << busyJpeg(photo) << portraitPart(photo);
        QTest::newRow("larger photo, progressive")
            << busyJpeg(photo, {.progressive = true}) << portraitPart(photo);
    }

    void partIsWhatAWholeDecodeShows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRect, part);
        const QString path = write(QStringLiteral("part.jpg"), bytes);

        const LoadedPicture whole = load(path);
        // The part given here is the one whose pixels are compared below, so decodedRect must
        // equal it exactly, not a larger rectangle rounded out to blocks.
        const LoadedPicture partial = load(path, fixedPart(part));
        QVERIFY(!whole.picture.isNull());
        QVERIFY(!whole.dataFault && !partial.dataFault);
        QVERIFY(whole.picture.isWhole());
        // The size is that of the full picture even when a part was decoded; only image() is
        // limited to the part.
        QCOMPARE(partial.picture.size(), whole.picture.size());
        QCOMPARE(partial.picture.decodedRect(), part);
        QVERIFY(partial.picture.kind() == PictureKind::Jpeg);
        COMPARE_IMAGES(partial.picture.image(), whole.picture.image().copy(part));
    }

    // A progressive stream whose coefficients are incomplete is decoded with
    // libjpeg's block smoothing, which looks blocks away: the part is still
    // what a whole decode shows, at every edge, and the fault the same.
    void damagedProgressivePartIsWhatAWholeDecodeShows_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QSize size(301, 203);
        const struct
        {
            const char *name;
            QByteArray stream;
        } pictures[] = {
            {"4:2:0", busyJpeg(size, {.progressive = true})},
            {"4:4:4", busyJpeg(size, {.hSampling = 1, .vSampling = 1, .progressive = true})},
            {"grey", busyJpeg(size, {.space = JCS_GRAYSCALE, .components = 1, .progressive = true})},
            {"arithmetic 4:2:0", busyJpeg(size, {.progressive = true, .arithmetic = true})},
        };
        for (const auto &picture : pictures) {
            const QByteArray &stream = picture.stream;
            const JpegLayout layout = parseJpeg(stream);
            // Scans are counted from 0. The lookups here go up to index 4, so each stream needs at
            // least five scans.
            const qsizetype secondScan = layout.first(0xDA, 1)->offset;
            const QByteArray eoi = QByteArray::fromHex("FFD9");
            // The first scan of these progressive streams carries DC coefficients only, so cutting
            // at the second leaves each block with just its mean.
            QTest::addRow("%s, DC only", picture.name) << stream.left(secondScan) + eoi;
            const qsizetype fifthScan = layout.first(0xDA, 4)->offset;
            // The later scans stay in the file behind the inserted marker, so the bytes do not run
            // out where the picture ends.
            QTest::addRow("%s, end of image inserted after four scans", picture.name)
                << stream.left(fifthScan) + eoi + stream.mid(fifthScan);
            for (const double kept : {0.3, 0.6, 0.9})
                QTest::addRow("%s, cut short at %d%%", picture.name, int(kept * 100))
                    << stream.left(qsizetype(stream.size() * kept));
            QByteArray badMarker = stream;
            // Halfway between the start of the second scan and the start of the third, so the
            // first scan stays intact and the second breaks off.
            badMarker.insert(secondScan + (layout.first(0xDA, 2)->offset - secondScan) / 2,
                             QByteArray("\xFF\x02", 2));
            QTest::addRow("%s, unknown marker in the second scan", picture.name) << badMarker;
        }
    }

    void damagedProgressivePartIsWhatAWholeDecodeShows()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write(QStringLiteral("damaged.jpg"), bytes);
        // Decoded once, as the reference for every part below. The size check stops the test if
        // the file was refused.
        const LoadedPicture whole = load(path);
        QCOMPARE(whole.picture.size(), QSize(301, 203));
        // The corners vary in how they sit on the grid: (8, 8) is on a block edge but not on a
        // 16-pixel MCU edge, (16, 40) is on an MCU edge across only, and (37, 21) is on neither.
        // Others touch the picture's edges, where smoothing has no neighbour on one side.
        for (const QRect part :
             {portraitPart(QSize(301, 203)), QRect(0, 0, 64, 64), QRect(8, 8, 64, 64), QRect(16, 40, 64, 64),
              QRect(37, 21, 63, 61), QRect(237, 139, 64, 64), QRect(150, 0, 1, 203)}) {
            const LoadedPicture partial = load(path, fixedPart(part));
            // Compared first, so that the messages are read only when both faults exist.
            QCOMPARE(partial.dataFault.has_value(), whole.dataFault.has_value());
            if (whole.dataFault)
                QCOMPARE(partial.dataFault->message(), whole.dataFault->message());
            QCOMPARE(partial.picture.decodedRect(), part);
            COMPARE_IMAGES(partial.picture.image(), whole.picture.image().copy(part));
        }
    }

    // Components sampled unlike each other (luma 2 x 2, one chroma 1 x 4)
    // take a part's rows from several MCU rows at once; a part ending at any
    // row, the last of an MCU row among them, is what a whole decode shows.
    void partOfOddlySampledStreamIsWhatAWholeDecodeShows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRect>("part");

        // The largest factors are 2 across and 4 down, so an MCU is 16 x 32 pixels: one MCU to a
        // row, and 9 MCU rows, of which the last has 11 pixel rows in the picture.
        const QSize size(16, 267);
        const QList<QSize> sampling{{2, 2}, {1, 4}, {1, 1}};
        const struct
        {
            const char *name;
            QByteArray stream;
        } pictures[] = {
            {"progressive", busyJpeg(size, {.sampling = sampling, .progressive = true})},
            {"progressive arithmetic",
             busyJpeg(size, {.sampling = sampling, .progressive = true, .arithmetic = true})},
            {"baseline", busyJpeg(size, {.sampling = sampling})},
        };
        for (const auto &picture : pictures) {
            QTest::addRow("%s, portrait", picture.name) << picture.stream << portraitPart(size);
            // Rows 31 and 95 are the last of an MCU row and 32 is the first of the next; the
            // others end a little before an MCU row does.
            for (const int bottom : {28, 29, 30, 31, 32, 61, 62, 95})
                QTest::addRow("%s, rows 0-%d", picture.name, bottom)
                    << picture.stream << QRect(0, 0, size.width(), bottom + 1);
            // Rows 23 to 92 cross the MCU row edges at 32 and 64.
            QTest::addRow("%s, narrow in the middle", picture.name) << picture.stream << QRect(2, 23, 3, 70);
        }
    }

    void partOfOddlySampledStreamIsWhatAWholeDecodeShows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRect, part);
        const QString path = write(QStringLiteral("oddly-sampled.jpg"), bytes);
        const LoadedPicture whole = load(path);
        QCOMPARE(whole.picture.size(), QSize(16, 267));
        QVERIFY(!whole.dataFault);
        const LoadedPicture partial = load(path, fixedPart(part));
        // The message is chosen by a condition because what() can be asked only of a fault that
        // exists.
        QVERIFY2(!partial.dataFault, partial.dataFault ? partial.dataFault->what() : "");
        QCOMPARE(partial.picture.decodedRect(), part);
        COMPARE_IMAGES(partial.picture.image(), whole.picture.image().copy(part));
    }

    // A fault is still found wherever it lies, and the part shows what a
    // whole decode shows: nothing when the fault comes before the first row,
    // else the rows decoded before it is raised.
    void faultIsFoundWhereverItLies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("partShown");

        const QSize size(320, 480);
        // The part looked at is 64 x 64 at (128, 208). A fault at 0.1 of the data lies near row
        // 48, above it, and one at 0.9 near row 432, below it.
        const QByteArray jpeg = busyJpeg(size);

        // All scans of a progressive stream are read before the first row.
        // (The first scan naming an undefined table is refused as
        // decompression starts, a fault of the header.)
        QByteArray undefinedTable = busyJpeg(size, {.progressive = true});
        // Counted from the scan marker, bytes 2 and 3 are the length, 4 the component count, 5 the
        // first component's id and 6 its table numbers. 0x33 names table 3 for both DC and AC.
        undefinedTable[undefinedTable.lastIndexOf("\xFF\xDA") + 6] = char(0x33);
        QTest::newRow("last scan names an undefined table: before every row")
            << undefinedTable << int(JERR_NO_HUFF_TABLE) << false;
        QTest::newRow("marker in the data above the part")
            << withMarkerInData(jpeg, 0.1) << int(JERR_UNKNOWN_MARKER) << true;
        QTest::newRow("marker in the data below the part")
            << withMarkerInData(jpeg, 0.9) << int(JERR_UNKNOWN_MARKER) << true;
        QByteArray unknownMarkerAtEnd = jpeg;
        // The last byte belongs to the end-of-image marker, so 0xFF 0xD9 becomes 0xFF 0x02 and the
        // scan data stay whole.
        unknownMarkerAtEnd[unknownMarkerAtEnd.size() - 1] = char(0x02);
        QTest::newRow("unknown marker after the scan: after every row")
            << unknownMarkerAtEnd << int(JERR_UNKNOWN_MARKER) << true;

        // With restart markers libjpeg steps over a bad marker between them,
        // and stops at one after the last.
        const QByteArray restarts = busyJpeg(size, {.hSampling = 2, .vSampling = 2, .restartRows = 1});
        QTest::newRow("restart markers, bad marker above the part")
            << withMarkerInData(restarts, 0.1) << 0 << true;
        QTest::newRow("restart markers, bad marker below the part")
            << withMarkerInData(restarts, 0.9) << 0 << true;
        // A restart marker out of its order, or missing, is stepped over too;
        // the intervals after it hold the rows they would in a whole decode.
        QTest::newRow("restart markers, one out of its order above the part")
            << withRestartMarker(restarts, 3, 7) << 0 << true;
        // With one marker per 16-pixel MCU row, marker 3 follows rows 48 to 63. Taking it out
        // joins two intervals, and the next marker found is numbered one higher than expected.
        QTest::newRow("restart markers, one missing above the part")
            << withRestartMarker(restarts, 3, -1) << 0 << true;
        // The innermost call runs first, so markers go from the highest index down and the lower
        // indices still mean the same markers. Markers 5, 7 and 9 stand before rows 96, 128 and
        // 160, all above row 208.
        QTest::newRow("restart markers, every other one missing just above the part")
            << withRestartMarker(withRestartMarker(withRestartMarker(restarts, 9, -1), 7, -1), 5, -1) << 0
            << true;
        QByteArray restartsMarkerAtEnd = restarts;
        restartsMarkerAtEnd[restartsMarkerAtEnd.size() - 1] = char(0x02);
        QTest::newRow("restart markers, unknown marker after the scan")
            << restartsMarkerAtEnd << int(JERR_UNKNOWN_MARKER) << true;
        // A well-formed comment of two bytes, then a Huffman table segment whose length of 3
        // leaves one byte, too few for the 16 code counts a table starts with. The size 11 is
        // given because the bytes include zeros, at which a plain C string would end.
        const QByteArray commentThenBrokenTable("\xFF\xFE\x00\x04zz\xFF\xC4\x00\x03\x00", 11);
        for (const double at : {0.1, 0.9}) {
            QByteArray bytes = jpeg;
            bytes.insert(scanDataStart(jpeg) + qsizetype((jpeg.size() - scanDataStart(jpeg)) * at),
                         commentThenBrokenTable);
            QTest::addRow("comment then a broken table in the data %s the part", at < 0.5 ? "above" : "below")
                << bytes << int(JERR_BAD_LENGTH) << true;
        }
    }

    void faultIsFoundWhereverItLies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QFETCH(bool, partShown);
        const QString path = write(QStringLiteral("fault.jpg"), bytes);
        const QRect part = portraitPart(QSize(320, 480));

        const LoadedPicture whole = load(path);
        const LoadedPicture partial = load(path, fixedPart(part));
        for (const LoadedPicture *loaded : {&whole, &partial}) {
            // A fault of 0 in the row means that none may be reported. Both decodes are held to
            // the same expectation.
            QCOMPARE(loaded->dataFault.has_value(), fault != 0);
            if (fault != 0)
                QCOMPARE(loaded->dataFault->message(), QStringLiteral("JPEG error #%1").arg(fault));
            QCOMPARE(loaded->picture.size(), QSize(320, 480));
        }
        const QImage shown = partial.picture.image();
        COMPARE_IMAGES(shown, whole.picture.image().copy(part));
        // The top byte is alpha: pixels that were decoded are opaque, and those never reached are
        // fully transparent. The first and last corners together show that the part was filled
        // from end to end, or not at all.
        QCOMPARE(shown.pixel(0, 0) >> 24, partShown ? 0xFFu : 0u);
        QCOMPARE(shown.pixel(63, 63) >> 24, partShown ? 0xFFu : 0u);
    }

    // Baseline pictures of any size libjpeg accepts load: only the part is
    // held in memory. A progressive picture needs all its coefficients held,
    // so the size limit stays for it.
    void sizeLimitHoldsOnlyWhereCoefficientsAreHeldWhole()
    {
        const QByteArray baseline = encodeJpeg(QImage(64, 64, QImage::Format_RGB32), {});
        // At 3 bytes a pixel the whole picture would take 10.8 GB, so this load depends on just
        // the part being held.
        const LoadedPicture huge =
            load(write(QStringLiteral("huge.jpg"), withFrameSize(baseline, 60000, 60000)),
                 [](QSize size) { return portraitPart(size); });
        QCOMPARE(huge.picture.size(), QSize(60000, 60000));
        // (64 - 60000) / 2 = -29968, which puts the part at 29968 on both axes.
        QCOMPARE(huge.picture.decodedRect(), QRect(29968, 29968, 64, 64));
        QVERIFY(!huge.dataFault); // libjpeg only warns of the missing data

        JpegEncoding progressive;
        progressive.progressive = true;
        // 9000 is over the program's limit of 8192 but well under libjpeg's own of 65500, so the
        // refusal has to come from the program.
        const QString hugeProgressive =
            write(QStringLiteral("huge_progressive.jpg"),
                  withFrameSize(encodeJpeg(QImage(64, 64, QImage::Format_RGB32), progressive), 9000, 9000));
        try {
            // Called directly, because load() would catch the error and its message could not be
            // compared.
            loadPictureFile(hugeProgressive, [](QSize size) { return portraitPart(size); });
            QFAIL("the picture was loaded");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("JPEG image is too large (9000 x 9000 pixels, more than 8192 x 8192)"));
        }
    }

    // The preview decodes at a reduced scale: the same picture, in the room.
    void previewFitsTheRoom_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");

        // Red on the left and blue on the right, so a preview that is cropped, mirrored or turned
        // shows the wrong colour at one end. The 2:1 shape fits a room of 158 x 158 as 158 x 79.
        QImage halves(1600, 800, QImage::Format_RGB32);
        halves.fill(QColor(200, 30, 30));
        for (int y = 0; y < 800; ++y)
            for (int x = 800; x < 1600; ++x)
                halves.setPixel(x, y, qRgb(30, 40, 210));
        JpegEncoding progressive;
        progressive.progressive = true;
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        halves.scaled(400, 200).save(&buffer, "BMP");

        QTest::newRow("large jpg") << "large.jpg" << encodeJpeg(halves, {}) << QSize(158, 79);
        QTest::newRow("large progressive jpg")
            << "large.jpg" << encodeJpeg(halves, progressive) << QSize(158, 79);
        // The rotation is clockwise, which brings the red half to the top, where the test looks
        // for it first.
        QTest::newRow("tall jpg") << "tall.jpg" << encodeJpeg(halves.transformed(QTransform().rotate(90)), {})
                                  << QSize(79, 158);
        // An eighth of this is 700 x 350, still more than four times the room, so libjpeg's
        // scaling alone is not enough.
        QImage hugeHalves(5600, 2800, QImage::Format_RGB32);
        hugeHalves.fill(QColor(200, 30, 30));
        // The painter is a temporary and ends with this statement, so the image is complete before
        // it is encoded.
        QPainter(&hugeHalves).fillRect(2800, 0, 2800, 2800, QColor(30, 40, 210));
        QTest::newRow("huge jpg, reduced as it is decoded")
            << "huge.jpg" << encodeJpeg(hugeHalves, {}) << QSize(158, 79);
        // A picture smaller than the room is not enlarged.
        QTest::newRow("small jpg kept as it is")
            << "small.jpg" << encodeJpeg(halves.scaled(48, 24), {}) << QSize(48, 24);
        QTest::newRow("bmp") << "wide.bmp" << bmp << QSize(158, 79);
    }

    // A picture many times the room even at an eighth is reduced as its rows
    // are decoded: each pixel the mean of those it covers.
    void previewOfHugePictureIsReducedWhileDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("shown");

        // Their data end after the first block: libjpeg decodes the rest grey.
        const QByteArray small = libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 3, '\x50'), {});
        QTest::newRow("65500x65500 baseline")
            << withFrameSize(small, 65500, 65500) << QSize(158, 158) << QSize(158, 158);
        // In proportion the height would be 8 * 158 / 65500, about 0.02 of a row; it is held at
        // one row.
        QTest::newRow("65500x8, one row shown")
            << withFrameSize(small, 65500, 8) << QSize(158, 158) << QSize(158, 1);
        QTest::newRow("CMYK") << libjpegStream(QSize(1600, 800), QByteArray(1600 * 800 * 4, '\x30'),
                                               {.space = JCS_CMYK, .components = 4})
                              << QSize(20, 20) << QSize(20, 10);
    }

    void previewOfHugePictureIsReducedWhileDecoded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, room);
        QFETCH(QSize, shown);
        // Calls the decoder itself, so the room can differ from row to row and the fault code can
        // be read.
        const JpegDecoding preview = decodeJpeg(bytes, JpegRequest{.fitInto = room});
        QCOMPARE(preview.faultCode, 0);
        QCOMPARE(preview.image.size(), shown);
        // Past the first block, every pixel of these pictures is alike: so is
        // every mean.
        const auto lastBlock = [](QSize size) { return QRect(size.width() - 8, size.height() - 1, 8, 1); };
        // Decodes just the last 8 pixels of the bottom row as the reference colour, which avoids
        // holding a picture of 65500 x 65500. Pixel (3, 0) is counted from the corner of that
        // part.
        const QImage whole = decodeJpeg(bytes, JpegRequest{.part = lastBlock}).image;
        // The middle and the last pixel are far from the first block, whose colour differs from
        // the rest in the streams that end early.
        for (const QPoint at :
             {QPoint(shown.width() / 2, shown.height() / 2), QPoint(shown.width() - 1, shown.height() - 1)}) {
            const QRgb expected = whole.pixel(3, 0), got = preview.image.pixel(at);
            // One step per channel is allowed for rounding in the mean.
            QVERIFY2(qAbs(qRed(got) - qRed(expected)) <= 1 && qAbs(qGreen(got) - qGreen(expected)) <= 1 &&
                         qAbs(qBlue(got) - qBlue(expected)) <= 1 && qAlpha(got) == 255,
                     qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 16).arg(expected, 0, 16)));
        }
    }

    void previewFitsTheRoom()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        const QImage preview = loadPicturePreview(write(name, bytes), QSize(158, 158));
        QCOMPARE(preview.size(), shown);
        const bool wide = shown.width() > shown.height();
        const QRgb first = preview.pixel(2, 2);
        // The far end lies to the right in a wide picture and at the bottom in a tall one. Looking
        // a few pixels in from the ends keeps clear of the seam where the colours mix.
        const QRgb second = wide ? preview.pixel(shown.width() - 3, 2) : preview.pixel(2, shown.height() - 3);
        // The halves were painted with red 200 against blue 30, and blue 210 against red 30, so
        // the limits of 170 and 60 leave room for JPEG loss and scaling.
        QVERIFY2(qRed(first) > 170 && qBlue(first) < 60, qPrintable(QString::number(first, 16)));
        QVERIFY2(qBlue(second) > 170 && qRed(second) < 60, qPrintable(QString::number(second, 16)));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc code has to be included here, after the
// class.
QTEST_MAIN(PicturePartsTest)
#include "tst_picture_parts.moc"
