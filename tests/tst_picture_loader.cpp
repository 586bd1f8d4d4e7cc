#include "files/exif_thumbnail.h"
#include "files/jpeg_codec.h"
#include "files/picture_loader.h"
#include "support/exif_block.h"
#include "support/image_comparison.h"
#include "support/jpeg_segments.h"
#include "support/libjpeg_dc_only.h"
#include "support/thrown_error.h"

#include <QBuffer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>

using namespace vantrel;

namespace {

QImage plain(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

PictureLoad loaded(const QImage &image)
{
    PictureLoad load;
    load.replaces = true;
    load.picture = Picture(PictureKind::Bitmap, image);
    return load;
}

const VisiblePart kWhole = [](QSize size) { return QRect(QPoint(), size); };

// Gradients that a reduction of any kind brings to the same colours.
QImage smoothImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(40 + 160 * x / size.width(), 30 + 180 * y / size.height(),
                                200 - 120 * (x + y) / (size.width() + size.height())));
    return image;
}

// The stream cut after its first scan, which ends it.
QByteArray firstScanOnly(const QByteArray &stream)
{
    const JpegLayout layout = parseJpeg(stream);
    const JpegSegment *second = layout.first(0xDA, 1);
    return second ? stream.left(second->offset) + QByteArray::fromHex("FFD9") : QByteArray();
}

// Keeps the global thread pool's one thread busy until released, so that
// work started meanwhile waits; the pool is as it was afterwards.
class BusyPool
{
public:
    BusyPool() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] {
            m_started.release();
            m_release.acquire();
        });
        m_started.acquire();
    }
    ~BusyPool()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    void release()
    {
        if (!m_released)
            m_release.release();
        m_released = true;
    }

private:
    int m_threads;
    QSemaphore m_started, m_release;
    bool m_released = false;
};

enum class Source { Whole, Baseline, Progressive };

} // namespace

Q_DECLARE_METATYPE(Source)

// The asynchronous loader that an image box hands its pictures to.
class PictureLoaderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // A load stops the work under way, whose result is never used, and
    // drops the steps waiting.
    void loadOvertakesTheWorkUnderWay()
    {
        PictureLoader loader;
        QSignalSpy settled(&loader, &PictureLoader::settled);
        QSemaphore started;
        QStringList done;
        loader.load(
            [&](const std::atomic<bool> &stop) {
                started.release();
                while (!stop)
                    QThread::msleep(1);
                return loaded(plain({4, 4}, qRgb(1, 1, 1)));
            },
            [&](const PictureLoad &) { done << "first"; });
        loader.follow([&]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
            done << "dropped step";
            return std::nullopt;
        });
        QVERIFY(started.tryAcquire(1, 10000));
        loader.load(
            [](const std::atomic<bool> &) {
                return loaded(plain({4, 4}, qRgb(2, 2, 2)));
            },
            [&](const PictureLoad &load) {
                done << QString::number(load.picture.image().pixel(0, 0) & 0xFF);
            });
        QVERIFY(loader.isBusy());
        QVERIFY(settled.wait(10000));
        QCOMPARE(done, QStringList{"2"});
        QVERIFY(!loader.isBusy());
    }

    // Each step is made when its turn comes, after what was asked before
    // has been used; a step with nothing to do is passed over.
    void stepsTakeTurns()
    {
        PictureLoader loader;
        QSignalSpy settled(&loader, &PictureLoader::settled);
        QStringList order;
        const auto step = [&](const QString &name, bool hasWork) {
            return
                [&, name, hasWork]() -> std::optional<std::pair<PictureLoader::Work, PictureLoader::Done>> {
                    order << "make " + name;
                    if (!hasWork)
                        return std::nullopt;
                    return std::pair{
                        PictureLoader::Work([](const std::atomic<bool> &) { return PictureLoad{}; }),
                        PictureLoader::Done([&, name](const PictureLoad &) { order << "done " + name; })};
                };
        };
        loader.load([](const std::atomic<bool> &) { return PictureLoad{}; },
                    [&](const PictureLoad &) { order << "done load"; });
        loader.follow(step("fit", true));
        loader.follow(step("nothing", false));
        loader.follow(step("fill", true));
        QVERIFY(settled.wait(10000));
        QCOMPARE(order, (QStringList{"done load", "make fit", "done fit", "make nothing", "make fill",
                                     "done fill"}));
        QCOMPARE(settled.count(), 1);
    }

    void droppedWorkIsNotUsed()
    {
        PictureLoader loader;
        QSignalSpy settled(&loader, &PictureLoader::settled);
        bool used = false;
        loader.load([](const std::atomic<bool> &) { return PictureLoad{}; },
                    [&](const PictureLoad &) { used = true; });
        loader.drop();
        QVERIFY(settled.wait(10000));
        QVERIFY(!used);
    }

    // What the work throws reaches its use as the fault, with no picture.
    void faultIsHandedOver()
    {
        PictureLoader loader;
        QSignalSpy settled(&loader, &PictureLoader::settled);
        PictureLoad result;
        loader.load(PictureLoader::readFile(dir.filePath(QStringLiteral("missing.bmp")), PictureNames::Dialog,
                                            kWhole),
                    [&](const PictureLoad &load) { result = load; });
        QVERIFY(settled.wait(10000));
        QVERIFY(!result.replaces);
        QVERIFY(result.fault);
        QVERIFY(!errorOf([&] { std::rethrow_exception(result.fault); }).isEmpty());
    }

    // The framing's copy of the whole picture as loaded: fitted to the bound
    // and turned as the Exif block (or the turn given) says, the colours of
    // the whole picture reduced; a progressive JPEG's at an eighth, from its
    // DC scans alone, where libjpeg would decode it at a quarter. A whole
    // picture within the bound is its copy at once.
    void viewIsTheWholePictureReduced_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<int>("exifTurn");  // 0 for no Exif block
        QTest::addColumn<int>("givenTurn"); // 0 for none given
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("copy");
        QTest::addColumn<bool>("dcScans");
        // clang-format off
        QTest::newRow("baseline")                      << Source::Baseline    << QSize(640, 480) << 0 << 0 << QSize(200, 150) << QSize(200, 150) << false;
        QTest::newRow("baseline, a quarter would do")  << Source::Baseline    << QSize(640, 480) << 0 << 0 << QSize(128, 96)  << QSize(128, 96)  << false;
        QTest::newRow("progressive, a quarter would do") << Source::Progressive << QSize(640, 480) << 0 << 0 << QSize(128, 96) << QSize(80, 60) << true;
        QTest::newRow("progressive, an eighth is less than half")
                                                       << Source::Progressive << QSize(640, 480) << 0 << 0 << QSize(200, 150) << QSize(200, 150) << false;
        QTest::newRow("progressive, an eighth beyond the bound")
                                                       << Source::Progressive << QSize(1280, 960) << 0 << 0 << QSize(128, 96) << QSize(128, 96) << true;
        QTest::newRow("progressive, turned by its Exif") << Source::Progressive << QSize(480, 640) << 6 << 0 << QSize(128, 96) << QSize(80, 60) << true;
        QTest::newRow("baseline, turned as given")     << Source::Baseline    << QSize(480, 640) << 6 << 8 << QSize(200, 150) << QSize(200, 150) << false;
        QTest::newRow("whole, larger than the bound")  << Source::Whole       << QSize(640, 480) << 0 << 0 << QSize(200, 150) << QSize(200, 150) << false;
        QTest::newRow("whole, turned as given")        << Source::Whole       << QSize(480, 640) << 0 << 6 << QSize(200, 150) << QSize(200, 150) << false;
        QTest::newRow("whole, within the bound")       << Source::Whole       << QSize(120, 90)  << 0 << 0 << QSize(200, 150) << QSize(120, 90)  << false;
        // clang-format on
    }

    void viewIsTheWholePictureReduced()
    {
        QFETCH(Source, source);
        QFETCH(QSize, stored);
        QFETCH(int, exifTurn);
        QFETCH(int, givenTurn);
        QFETCH(QSize, bound);
        QFETCH(QSize, copy);
        QFETCH(bool, dcScans);

        const int turn = givenTurn != 0 ? givenTurn : std::max(exifTurn, 1);
        QImage pixels = smoothImage(stored);
        QByteArray stream;
        Picture picture(PictureKind::Png, pixels);
        if (source != Source::Whole) {
            stream = encodeJpeg(pixels, {.quality = 95, .progressive = source == Source::Progressive});
            pixels = decodeJpeg(stream).image;
            if (exifTurn != 0)
                stream = withApp1(stream, exifPayload(exifTurn, {}));
            // Only a part of it decoded, as a portrait's is.
            picture = Picture(PictureKind::Jpeg, stored, pixels.copy(0, 0, 8, 8), QPoint());
        }
        const std::optional<int> given = givenTurn != 0 ? std::optional(givenTurn) : std::nullopt;
        const PictureView view = PictureLoader::view(picture, stream, {}, bound, given);
        QCOMPARE(view.size, orientedSize(stored, turn));
        if (source == Source::Whole && copy == stored)
            QVERIFY(view.copy.isFinished());
        const PictureCopy madeCopy = view.copy.result();
        QVERIFY(!madeCopy.fault);
        const QImage made = madeCopy.image;
        QCOMPARE(made.size(), copy);
        const QImage upright = orientedImage(pixels, turn);
        const int difference = largestDifference(made, reducePicture(upright, upright.rect(), copy));
        QVERIFY2(difference <= 4, qPrintable(QStringLiteral("differs by %1").arg(difference)));
        if (!dcScans)
            return;
        // Nothing past the first DC scan is read: the stream cut there gives
        // the same copy, which is libjpeg's own decode of those scans.
        const QImage dcOnly = orientedImage(libjpegDcOnly(stream), turn);
        const QImage expected = dcOnly.size() == copy
                                    ? dcOnly
                                    : dcOnly.scaled(copy, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QVERIFY(largestDifference(made, expected) <= 1);
        const PictureView cut = PictureLoader::view(picture, firstScanOnly(stream), {}, bound, given);
        QCOMPARE(cut.copy.result().image, made);
    }

    // The copy's making stops once its view is dropped, and the copy then
    // says why; one kept is made. Its turn, read from the stream, and its
    // error when the file cannot be read again, come at once.
    void viewStopsOnceDropped()
    {
        const QSize size(640, 480);
        const QByteArray stream = encodeJpeg(smoothImage(size), {});
        const Picture picture(PictureKind::Jpeg, size, smoothImage({8, 8}), QPoint());
        QFuture<PictureCopy> dropped, kept;
        {
            BusyPool busy;
            PictureView view = PictureLoader::view(picture, stream, {}, QSize(100, 100));
            const PictureView keptView = PictureLoader::view(picture, stream, {}, QSize(100, 100));
            dropped = view.copy;
            kept = keptView.copy;
            view = PictureView{};
            QVERIFY(!dropped.isFinished());
            busy.release();
            kept.waitForFinished();
        }
        QCOMPARE(errorOf([&] { std::rethrow_exception(dropped.result().fault); }),
                 QStringLiteral("JPEG decoding stopped"));
        QVERIFY(!kept.result().fault);
        QCOMPARE(kept.result().image.size(), QSize(100, 75));

        const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
        QVERIFY(!errorOf([&] { PictureLoader::view(picture, {}, missing, QSize(100, 100)); }).isEmpty());
    }

    // The readers and the reduction as work.
    void readAndReduce()
    {
        const QString file = dir.filePath(QStringLiteral("wide.bmp"));
        QVERIFY(plain({200, 100}, qRgb(0, 100, 200)).save(file));
        PictureLoader loader;
        QSignalSpy settled(&loader, &PictureLoader::settled);
        PictureLoad read;
        loader.load(PictureLoader::readFile(file, PictureNames::Dialog, kWhole),
                    [&](const PictureLoad &load) { read = load; });
        QVERIFY(settled.wait(10000));
        QVERIFY(read.replaces && !read.fault);
        QCOMPARE(read.picture.size(), QSize(200, 100));
        QCOMPARE(read.picture.kind(), PictureKind::Bitmap);

        PictureLoad reduced;
        loader.load(PictureLoader::reduce(read.picture, {}, {}, QSize(64, 64), Reduction::Fit),
                    [&](const PictureLoad &load) { reduced = load; });
        QVERIFY(settled.wait(10000));
        QCOMPARE(reduced.picture.size(), QSize(64, 32));
        QCOMPARE(reduced.picture.image().pixel(10, 10), qRgb(0, 100, 200));

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(plain({8, 8}, qRgb(9, 9, 9)).save(&buffer, "PNG"));
        PictureLoad pasted;
        loader.load(PictureLoader::readBytes(PictureKind::Png, png, kWhole),
                    [&](const PictureLoad &load) { pasted = load; });
        QVERIFY(settled.wait(10000));
        QCOMPARE(pasted.picture.image().pixel(3, 3), qRgb(9, 9, 9));
        QVERIFY(pasted.stream.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PictureLoaderTest)
#include "tst_picture_loader.moc"
