/*
 * Drives the form by mouse clicks, exports the panel as a JPEG and checks the captured bitmap, the
 * encoded stream and the file on disk. setSections() puts the two check boxes in the wanted state;
 * exportTo() then queues the file dialog's answer and clicks the button, after which the results
 * can be read. Qt Test calls init() before each test function and data row, so each starts with a
 * new folder and form, while exports within one test share them.
 */
#include "assets/builtin_pictures.h"
#include "files/jpeg_codec.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/jpeg_segments.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/widgets/look.h"
#include "ui/window/window_description.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// Natural-order positions 0..7 (the first row) of a zigzag-ordered table.
constexpr int kFirstRowInZigzag[8] = {0, 1, 5, 6, 14, 15, 27, 28};

// Reads the first row of a quantisation table back into natural order. Payload byte 0 holds
// precision and table number, so entry i lies at 1 + i: the row's third value is zigzag entry 5,
// byte 6. The payload must reach byte 29. The cast keeps entries above 127 from turning negative
// where char is signed.
QList<int> firstQuantRow(const JpegSegment &dqt)
{
    QList<int> row;
    for (int i : kFirstRowInZigzag)
        row << quint8(dqt.payload[1 + i]);
    return row;
}

QByteArray ppm(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    // Rows are copied one at a time because QImage pads scan lines to a multiple of four bytes and
    // PPM has no padding: at width 617, a line of 1852 bytes holds 1851 of pixels.
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

// Averages the absolute difference over all pixels and the three channels: images that differ by 6
// in red alone everywhere give 2. The size is taken from a, so b must be at least as large.
double meanDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

class ExportTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;
    // Replaced by init(), so a test that compares the folder's whole file list starts from an
    // empty one.
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    void setSections(bool minimap, bool abilities)
    {
        for (auto [name, on] : {std::pair{"CheckBox1", minimap}, std::pair{"CheckBox2", abilities}}) {
            // A click toggles the box, so one already in the wanted state must be left alone.
            auto *box = f->el<QCheckBox>(name);
            if (box->isChecked() != on)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
        }
    }
    void exportTo(const std::optional<QString> &answer)
    {
        // Set before the click, since the dialog is asked for while the click is handled. The new
        // list replaces any answer left over; std::nullopt stands for a cancelled dialog.
        f->prompts.answers = {answer};
        QTest::mouseClick(f->el("Button1"), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    void cleanup() { f.reset(); }

    void sizeFollowsTheSectionSwitches_data()
    {
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("clientOrigin");
        // The widths add up from the 404 of the last row: the minimap adds 213 and the abilities
        // 183, which makes 800. clientOrigin is the picture's top left corner in client
        // coordinates; x = -1 puts its first column just outside the client area.
        QTest::newRow("both") << true << true << QSize(800, 170) << QPoint(-1, 176);
        QTest::newRow("minimap only") << true << false << QSize(617, 170) << QPoint(-1, 176);
        QTest::newRow("abilities only") << false << true << QSize(587, 159) << QPoint(211, 186);
        QTest::newRow("neither") << false << false << QSize(404, 159) << QPoint(211, 186);
    }

    // Also run on a screen scaled by two: the picture keeps its pixel size.
    void sizeFollowsTheSectionSwitches()
    {
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QSize, size);
        setSections(minimap, abilities);
        exportTo(path("panel.jpg"));
        QCOMPARE(f->prompts.errors, QStringList());

        const QByteArray file = readTestFile(path("panel.jpg"));
        const JpegLayout layout = parseJpeg(file);
        QVERIFY(layout.valid);
        const JpegFrame frame = parseFrame(*layout.first(0xC0));
        QCOMPARE(QSize(frame.width, frame.height), size);
        QCOMPARE(file, f->exportJpeg().stream());
        QCOMPARE(decodeJpeg(file).image.size(), size);
    }

    void pictureIsThePanelAsRendered_data() { sizeFollowsTheSectionSwitches_data(); }

    void pictureIsThePanelAsRendered()
    {
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QSize, size);
        QFETCH(QPoint, clientOrigin);
        setSections(minimap, abilities);
        exportTo(path("panel.jpg"));

        // What the client area shows there, with the frame's colour left of it.
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(look::clWindowFrame);
        // Cut to what the client area can show: with both sections the picture starts at x = -1,
        // so this starts at 0 and nothing is grabbed for the picture's first column.
        const QRect client = QRect(clientOrigin, size) & f->form.clientArea()->rect();
        const QImage rendered = f->form.clientArea()->grab(client).toImage();
        // Moves client to picture coordinates: with origin (-1, 176) the first grabbed column
        // lands at 0 + 1 = 1, and column 0 keeps the fill colour.
        for (int y = 0; y < rendered.height(); ++y)
            for (int x = 0; x < rendered.width(); ++x)
                expected.setPixel(client.left() - clientOrigin.x() + x, client.top() - clientOrigin.y() + y,
                                  rendered.pixel(x, y));
        COMPARE_IMAGES(f->captureBitmap(), expected.convertToFormat(f->captureBitmap().format()));
        // JPEG loses detail, so the decoded file is held to a small average difference, not to
        // equality.
        const double difference = meanDifference(decodeJpeg(readTestFile(path("panel.jpg"))).image, expected);
        QVERIFY2(difference < 4.0, qPrintable(QString::number(difference)));
    }

    // Pictures decoded as their boxes are first drawn export the very bytes
    // of pictures decoded and given to every box before the window shows.
    void decodingWhenDrawnKeepsTheExportBytes_data()
    {
        QTest::addColumn<int>("faction");
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::newRow("first faction, both sections") << 0 << true << true;
        QTest::newRow("first faction, centre alone") << 0 << false << false;
        QTest::newRow("second faction, both sections") << 1 << true << true;
        QTest::newRow("second faction, minimap") << 1 << true << false;
    }

    void decodingWhenDrawnKeepsTheExportBytes()
    {
        QFETCH(int, faction);
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        const auto exportBytes = [&] {
            auto *box = f->el<QComboBox>("ComboBox1");
            box->setCurrentIndex(faction);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so
            // the test emits it itself.
            Q_EMIT box->activated(faction);
            setSections(minimap, abilities);
            exportTo(path("panel.jpg"));
            return readTestFile(path("panel.jpg"));
        };
        const QByteArray drawnFirst = exportBytes();

        // This form's boxes get their pictures before show(). The first result is already in
        // memory, so the second export may overwrite the same file.
        f = std::make_unique<FormFixture>();
        for (const ElementSpec &row : windowElements()) {
            if (!row.picture.isEmpty())
                f->image(row.name)->setPicture(loadBuiltInPicture(row.picture));
        }
        QVERIFY(f->show());
        QCOMPARE(exportBytes(), drawnFirst);
    }

    // The picture is the panel's, whatever the window's size.
    void maximisedWindowGivesTheSamePicture()
    {
        exportTo(path("designed.jpg"));
        f->form.setWindowState(Qt::WindowMaximized);
        // The resize may arrive later through the event loop; without the wait the second export
        // could run at the old size and prove nothing.
        QTRY_VERIFY(f->form.clientArea()->height() > 346);
        exportTo(path("maximised.jpg"));
        QCOMPARE(f->prompts.errors, QStringList());
        QCOMPARE(readTestFile(path("maximised.jpg")), readTestFile(path("designed.jpg")));
    }

    void streamLayoutAndTables()
    {
        exportTo(path("panel.jpg"));
        const QByteArray file = readTestFile(path("panel.jpg"));
        const JpegLayout layout = parseJpeg(file);
        QVERIFY(layout.valid);
        QVERIFY(layout.endsWithEoi);
        // Checked before the contents, since the checks below find segments by position: 1 and 2
        // are quantisation tables, 3 the frame, 4 to 7 Huffman tables and 8 the scan.
        QCOMPARE(layout.markers(),
                 (QList<quint8>{0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));

        // The length is given because the literal holds zero bytes, and QByteArray would otherwise
        // stop at the first.
        QCOMPARE(layout.segments[0].payload, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
        QCOMPARE(layout.segments[1].payload.size(), 65);
        QCOMPARE(quint8(layout.segments[1].payload[0]), quint8(0x00));
        // These fit the JPEG standard's example tables at quality 90, which libjpeg scales to 20
        // percent: 16 becomes (16 * 20 + 50) / 100 = 3, and 61 becomes 12.
        QCOMPARE(firstQuantRow(layout.segments[1]), (QList<int>{3, 2, 2, 3, 5, 8, 10, 12}));
        QCOMPARE(quint8(layout.segments[2].payload[0]), quint8(0x01));
        QCOMPARE(firstQuantRow(layout.segments[2]), (QList<int>{3, 4, 5, 9, 20, 20, 20, 20}));

        const JpegFrame frame = parseFrame(layout.segments[3]);
        QCOMPARE(layout.segments[3].payload.size(), 15);
        QCOMPARE(frame.precision, 8);
        QCOMPARE(frame.components.size(), 3);
        const int expected[3][4] = {{1, 2, 2, 0}, {2, 1, 1, 1}, {3, 1, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            const auto &c = frame.components[i];
            QCOMPARE((QList<int>{c.id, c.horizontal, c.vertical, c.table}),
                     (QList<int>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}));
        }
        // The first byte's high half is the class, 0 for DC and 1 for AC, its low half the table
        // number. With 16 code-length counts, 12 symbols make 1 + 16 + 12 = 29 bytes and 162 make
        // 179.
        const QList<std::pair<quint8, int>> tables{{0x00, 29}, {0x10, 179}, {0x01, 29}, {0x11, 179}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(quint8(layout.segments[4 + i].payload[0]), tables[i].first);
            QCOMPARE(layout.segments[4 + i].payload.size(), tables[i].second);
        }
        // Component 1 uses Huffman tables 0, components 2 and 3 tables 1. The range 0 to 0x3F puts
        // all 64 coefficients in this one scan.
        QCOMPARE(layout.segments[8].payload, QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
    }

    void sameBytesAsTheReferenceEncoder()
    {
        const QString cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
        if (cjpeg.isEmpty())
            QSKIP("cjpeg (libjpeg-turbo-progs) is not installed");
        // Gives 617 by 170. Neither is a multiple of 16, the block size under 2 by 2 sampling, so
        // the filling of partial blocks at the right and bottom edges is compared too.
        setSections(true, false);
        exportTo(path("panel.jpg"));
        QVERIFY(writeTestFile(path("capture.ppm"), ppm(f->exportJpeg().bitmap())));

        QProcess process;
        process.start(cjpeg, {QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-dct"),
                              QStringLiteral("float"), QStringLiteral("-baseline"), path("capture.ppm")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(readTestFile(path("panel.jpg")), process.readAllStandardOutput());
    }

    void captureIsMadeBeforeTheDialogAndKeptWhenCancelled()
    {
        exportTo(path("first.jpg"));
        const QByteArray first = f->exportJpeg().stream();
        setSections(false, true);
        exportTo(std::nullopt);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"first.jpg"});
        // The size with abilities alone, though no file was saved: the cancelled export has
        // already replaced the capture.
        QCOMPARE(f->captureBitmap().size(), QSize(587, 159));
        QCOMPARE(f->exportJpeg().bitmap().size(), QSize(587, 159));
        QVERIFY(f->exportJpeg().stream() != first);
        QCOMPARE(parseFrame(*parseJpeg(f->exportJpeg().stream()).first(0xC0)).width, 587);
    }

    void dialogSettingsAndNames()
    {
        exportTo(path("panel"));
        exportTo(std::nullopt);
        QCOMPARE(f->prompts.dialogs.size(), 2);
        QCOMPARE(f->prompts.dialogs[0].mode, FileDialogRequest::Mode::Save);
        QCOMPARE(f->prompts.dialogs[0].filter, QStringLiteral("JPEG Image File (*.jpg)|*.jpg"));
        QCOMPARE(f->prompts.dialogs[0].fileName, QString());
        QVERIFY(f->prompts.dialogs[0].preview);
        QCOMPARE(f->prompts.dialogs[1].fileName, path("panel"));
        // No extension is added to a typed name.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"panel"});
    }

    void replacesAnExistingFileAndReportsOneThatCannotBeCreated()
    {
        QVERIFY(writeTestFile(path("old.jpg"), "old content"));
        exportTo(path("old.jpg"));
        QCOMPARE(readTestFile(path("old.jpg")), f->exportJpeg().stream());

        const QString missing = path("missing folder/panel.jpg");
        exportTo(missing);
        QCOMPARE(f->prompts.errors, QStringList{QStringLiteral("Cannot create file %1.").arg(missing)});
        QVERIFY(!f->exportJpeg().stream().isEmpty());
    }

    void whatTheUserComposedIsInThePicture()
    {
        // A filled slot shows in the export at the slot's place.
        QTest::mouseClick(f->el("Image5"), Qt::LeftButton);
        QTest::mouseClick(f->el("Image23"), Qt::LeftButton);
        QTest::mouseClick(f->el("Image28"), Qt::LeftButton);
        exportTo(path("panel.jpg"));
        // The offsets below come from the picture's origin (-1, 176): 518 + 1 = 519 and 236 - 176
        // = 60.
        const QImage capture = f->captureBitmap();
        // Slot Image5 at client (518, 236) is capture (519, 60) with both sections shown.
        const QImage slot = capture.copy(519, 60, 32, 32);
        const QImage expectedSlot = f->image("Image23")->picture().image().scaled(32, 32);
        COMPARE_IMAGES(slot.convertToFormat(QImage::Format_RGB32),
                       expectedSlot.convertToFormat(QImage::Format_RGB32));
    }
};

VANTREL_TEST_MAIN(ExportTest)
#include "tst_export.moc"
