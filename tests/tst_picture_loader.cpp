#include "files/picture_loader.h"
#include "support/thrown_error.h"

#include <QBuffer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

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
