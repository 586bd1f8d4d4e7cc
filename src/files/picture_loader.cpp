/*
 * Builds the work that reads, reduces and turns pictures, runs it on the thread pool, and hands
 * the results still wanted back on the loader's own thread. The static functions make closures
 * that hold copies of their input and never touch the loader, so a task can outlive it. load puts
 * new work in place of what runs, while follow queues a step; both come to start, whose result
 * finish takes before takeNext asks the waiting steps for more. Work has a stop flag of its own,
 * and what it throws comes back as the load's fault. view stands outside that queue and gives its
 * caller a future instead.
 */
#include "files/picture_loader.h"

#include "base/error.h"
#include "base/thread_pool.h"
#include "files/exif_thumbnail.h"
#include "files/file_read.h"
#include "files/jpeg_codec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

namespace vantrel {

namespace {

// A JPEG file of exactly this size, 67108864 bytes, is still kept in memory; one byte more and
// only its name is remembered. Bytes handed to readBytes are kept whatever their size.
constexpr qint64 kMaxKeptStream = 64 * 1024 * 1024;

// A fault in the image data does not stop the picture from being replaced: the load carries both,
// unlike failed work, whose load has a fault and replaces false.
PictureLoad loadOf(const LoadedPicture &loaded)
{
    PictureLoad load;
    load.replaces = true;
    load.picture = loaded.picture;
    if (loaded.dataFault)
        load.fault = std::make_exception_ptr(*loaded.dataFault);
    return load;
}

PictureLoad readBytesNow(PictureKind kind, const QByteArray &bytes, const VisiblePart &visible,
                         const std::atomic<bool> &stop)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PictureLoad load = loadOf(readPicture(kind, buffer, visible, &stop));
    // A picture decoded in part must be read again for a later reduction or turn, so its source
    // goes with it. QByteArray shares its data, so this copies no bytes.
    if (!load.picture.isWhole())
        load.stream = bytes;
    return load;
}

// The orientation that the JPEG stream's Exif block gives, the stream read
// again from its start afterwards; 1 when its header cannot be read, which
// the decode then reports.
int exifOrientationOf(QIODevice &stream)
{
    int orientation = 1;
    try {
        orientation = readExif(readJpegHeader(stream).exif).orientation;
    } catch (const Error &) {
        // Left to the decode, which reports it.
    }
    // Needed after a failed header read as well, since that too can leave the stream past its
    // start.
    stream.seek(0);
    return orientation;
}

// Gives the use the stream in memory, or else the file, opened.
void withStream(const QByteArray &stream, const QString &fileName,
                const std::function<void(QIODevice &)> &use)
{
    // The device lives only as long as the call: the use must not keep a reference to it.
    if (!stream.isEmpty()) {
        QBuffer buffer;
        buffer.setData(stream);
        buffer.open(QIODevice::ReadOnly);
        use(buffer);
        return;
    }
    QFile file(fileName);
    openRegularFile(file);
    use(file);
}

// The whole picture on the device reduced to fit the room and, when one is
// given, read again from its start to fit the larger room.
PictureLoad readWhole(PictureKind kind, QIODevice &device, QSize room, QSize largerRoom,
                      const std::atomic<bool> &stop)
{
    PictureLoad load;
    load.picture = Picture(kind, readWholePictureToFit(kind, device, room, &stop));
    if (!largerRoom.isEmpty()) {
        // The first read has moved the device on, and the second decode needs the stream from its
        // first byte.
        if (!device.seek(0))
            throw Error(QStringLiteral("The picture cannot be read again: %1").arg(device.errorString()));
        load.larger = Picture(kind, readWholePictureToFit(kind, device, largerRoom, &stop));
    }
    // Reached only when every read asked for succeeded: a fault in the second one throws, and the
    // first picture is lost with it.
    load.replaces = true;
    return load;
}

} // namespace

PictureLoader::PictureLoader(QObject *parent) : QObject(parent)
{
    connect(&m_work, &QFutureWatcher<PictureLoad>::finished, this, &PictureLoader::finish);
    // The thread pool waits for its tasks when the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PictureLoader::stopForGood);
}

// Does not wait for a running task: that task holds its own promise, flag and work, and ends by
// itself once it sees the flag.
PictureLoader::~PictureLoader()
{
    stopForGood();
}

PictureLoader::Work PictureLoader::readFile(const QString &fileName, PictureNames names, VisiblePart visible)
{
    return [fileName, names, visible](const std::atomic<bool> &stop) {
        // Told inside the work, so that an unknown extension reaches the user of the result as a
        // fault instead of being thrown at the caller of readFile.
        const PictureKind kind = pictureKindOf(fileName, names);
        if (kind == PictureKind::Jpeg && QFileInfo(fileName).size() <= kMaxKeptStream)
            return readBytesNow(kind, readRegularFile(fileName, kMaxKeptStream + 1), visible, stop);
        PictureLoad load = loadOf(loadPictureFile(fileName, visible, &stop, names));
        if (!load.picture.isWhole())
            load.fileName = fileName;
        return load;
    };
}

PictureLoader::Work PictureLoader::readBytes(PictureKind kind, const QByteArray &bytes, VisiblePart visible)
{
    return [kind, bytes, visible](const std::atomic<bool> &stop) {
        return readBytesNow(kind, bytes, visible, stop);
    };
}

PictureLoader::Work PictureLoader::readWholeFile(const QString &fileName, PictureNames names, QSize room,
                                                 QSize largerRoom)
{
    return [fileName, names, room, largerRoom](const std::atomic<bool> &stop) {
        const PictureKind kind = pictureKindOf(fileName, names);
        QFile file(fileName);
        openRegularFile(file);
        return readWhole(kind, file, room, largerRoom, stop);
    };
}

PictureLoader::Work PictureLoader::readWholeBytes(PictureKind kind, const QByteArray &bytes, QSize room,
                                                  QSize largerRoom)
{
    return [kind, bytes, room, largerRoom](const std::atomic<bool> &stop) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return readWhole(kind, buffer, room, largerRoom, stop);
    };
}

PictureLoader::Work PictureLoader::reduce(const Picture &picture, const QByteArray &stream,
                                          const QString &fileName, QSize box, Reduction how,
                                          std::optional<int> orientation)
{
    // The part and size depend on the picture's size as turned, which may be known only once the
    // Exif block is read on the pool, so they are passed as a function. To fit a box of 800 by
    // 600, a stored 4000 by 3000 picture gives 800 by 600 unturned, but with orientation 6 it
    // counts as 3000 by 4000 and gives 450 by 600.
    return reduceParts(picture, stream, fileName, orientation, [box, how](QSize turned) {
        return std::pair{reducedPart(turned, box, how), reducedSize(turned, box, how)};
    });
}

PictureLoader::Work PictureLoader::reduce(const Picture &picture, const QByteArray &stream,
                                          const QString &fileName, QRect part, QSize size,
                                          std::optional<int> orientation)
{
    // The part is already in the turned picture's coordinates, so the turned size is not needed.
    return reduceParts(picture, stream, fileName, orientation, [part, size](QSize) {
        return std::pair{part, size};
    });
}

PictureLoader::Work PictureLoader::reduceParts(const Picture &picture, const QByteArray &stream,
                                               const QString &fileName, std::optional<int> orientation,
                                               PartOf partOf)
{
    return [picture, stream, fileName, orientation, partOf](const std::atomic<bool> &stop) {
        PictureLoad load;
        QImage reduced;
        if (picture.isWhole()) {
            // Decoded pixels carry no Exif block here, so without a given orientation a whole
            // picture counts as unturned. The reduction below takes no stop flag and runs to its
            // end.
            load.orientation = orientation.value_or(1);
            const auto [part, size] = partOf(orientedSize(picture.size(), *load.orientation));
            reduced = reducePicture(picture.image(), part, size, *load.orientation);
            load.part = part;
        } else {
            withStream(stream, fileName, [&](QIODevice &device) {
                load.orientation = orientation ? *orientation : exifOrientationOf(device);
                const auto [part, size] = partOf(orientedSize(picture.size(), *load.orientation));
                reduced = reduceJpeg(device, picture.size(), part, size, &stop, *load.orientation);
                load.part = part;
            });
        }
        load.replaces = true;
        load.picture = Picture(picture.kind(), reduced);
        return load;
    };
}

QImage PictureLoader::viewCopy(const Picture &picture, const QByteArray &stream, const QString &fileName,
                               QSize bound, int turn, const std::atomic<bool> *stop)
{
    const auto fitsBound = [bound](QSize size) {
        return size.width() <= bound.width() && size.height() <= bound.height();
    };
    if (picture.isWhole()) {
        // Reduced first, then turned: no turned copy of the whole is made.
        const QImage &stored = picture.image();
        if (fitsBound(stored.size()))
            return orientedImage(stored, turn);
        return orientedImage(
            stored.scaled(orientedSize(bound, turn), Qt::KeepAspectRatio, Qt::SmoothTransformation), turn);
    }
    QImage copy;
    withStream(stream, fileName, [&](QIODevice &device) {
        JpegRequest request;
        // The bound is of the turned picture but the decoder works on the stored one: with a
        // quarter turn, 800 by 600 is asked for as 600 by 800.
        request.fitInto = orientedSize(bound, turn);
        request.stop = stop;
        request.eighthOfProgressive = true;
        copy = orientedImage(decodeJpeg(device, request).image, turn);
    });
    // The decode may come out larger than the bound; the copy is turned by now, so it is compared
    // with the bound as given.
    if (!fitsBound(copy.size()))
        copy = copy.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return copy;
}

PictureView PictureLoader::view(const Picture &picture, const QByteArray &stream, const QString &fileName,
                                QSize bound, std::optional<int> orientation)
{
    int turn = orientation.value_or(1);
    if (!picture.isWhole() && !orientation)
        withStream(stream, fileName, [&](QIODevice &device) { turn = exifOrientationOf(device); });
    PictureView view;
    // The full size of the turned picture, not that of the reduced copy.
    view.size = orientedSize(picture.size(), turn);
    const QSize stored = picture.image().size();
    if (picture.isWhole() && stored.width() <= bound.width() && stored.height() <= bound.height()) {
        view.copy = QtFuture::makeReadyFuture(PictureCopy{viewCopy(picture, {}, {}, bound, turn), {}});
        return view;
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // The pointer owns nothing: its deleter sets the flag when the last holder lets go, which
    // stops the decode. The deleter and the task each share the flag, so it outlives whichever
    // ends first.
    view.stopWhenDropped = std::shared_ptr<void>(stop.get(), [stop](void *) { stop->store(true); });
    auto promise = std::make_shared<QPromise<PictureCopy>>();
    view.copy = promise->future();
    // Started here, so that one who waits for its result waits from now.
    promise->start();
    startOnThreadPool(*QThreadPool::globalInstance(), [promise, stop, picture, stream, fileName, bound,
                                                       turn] {
        try {
            promise->addResult(PictureCopy{viewCopy(picture, stream, fileName, bound, turn, stop.get()), {}});
        } catch (...) {
            // The exception travels as part of the result, so that taking the result does not
            // throw.
            promise->addResult(PictureCopy{{}, std::current_exception()});
        }
        promise->finish();
    });
    return view;
}

PictureLoader::Work PictureLoader::turn(const Picture &picture, const QByteArray &stream,
                                        const QString &fileName, int orientation, VisiblePart visible)
{
    return [picture, stream, fileName, orientation, visible](const std::atomic<bool> &stop) {
        PictureLoad load;
        load.orientation = orientation;
        const QSize stored = picture.size();
        const QSize turned = orientedSize(stored, orientation);
        // Only the part the box shows of the turned picture is turned: a
        // whole picture turned back as stored is itself again.
        const QRect storedPart = orientedRect(visible(turned), turned, inverseOrientation(orientation));
        Picture part;
        if (picture.isWhole()) {
            // Nothing to turn: the picture is given back whole, not cut to the visible part.
            if (orientation == 1) {
                load.picture = picture;
                load.replaces = true;
                return load;
            }
            part = Picture(picture.kind(), stored, picture.image().copy(storedPart), storedPart.topLeft());
        } else {
            withStream(stream, fileName, [&](QIODevice &device) {
                // The part is already settled, so the function ignores the size it is given. Only
                // the picture is taken; a data fault is left out.
                part = readPicture(
                           picture.kind(), device, [storedPart](QSize) { return storedPart; }, &stop)
                           .picture;
            });
        }
        // The place comes from what was really decoded, which may differ from the part asked for.
        // The whole rectangle is turned and its new corner taken: in a 400 by 300 picture turned
        // by 180 degrees, a 100 by 50 part at (0, 0) lands at (300, 250).
        load.picture = Picture(picture.kind(), turned, orientedImage(part.image(), orientation),
                               orientedRect(part.decodedRect(), stored, orientation).topLeft());
        load.replaces = true;
        return load;
    };
}

void PictureLoader::load(Work work, Done done)
{
    m_waiting.clear();
    // The old task may still be running when the new one starts; it keeps the old flag, so
    // stopping it does not touch its successor.
    if (m_stop)
        m_stop->store(true);
    start(std::move(work), std::move(done));
}

void PictureLoader::follow(Step step)
{
    m_waiting.push_back(std::move(step));
    takeNext();
}

void PictureLoader::drop()
{
    m_waiting.clear();
    if (m_working) {
        // The loader stays busy until the stopped task ends; finish then skips its use, and steps
        // asked for meanwhile wait for that.
        m_stop->store(true);
        m_dropResult = true;
    }
}

void PictureLoader::start(Work work, Done done)
{
    if (m_ending)
        return;
    m_working = true;
    // A drop applied to the earlier work must not swallow the result of this one.
    m_dropResult = false;
    m_done = std::move(done);
    m_stop = std::make_shared<std::atomic<bool>>(false);
    auto promise = std::make_shared<QPromise<PictureLoad>>();
    // A future replaced here drops the result of the work it stood for.
    m_work.setFuture(promise->future());
    startOnThreadPool(*QThreadPool::globalInstance(), [promise, stop = m_stop, work = std::move(work)] {
        promise->start();
        PictureLoad load;
        try {
            load = work(*stop);
        } catch (...) {
            // Starts from an empty load, so that replaces is false and the box keeps its picture.
            load = PictureLoad{};
            load.fault = std::current_exception();
        }
        // Added on failure too, because finish takes a result without asking whether there is one.
        promise->addResult(std::move(load));
        promise->finish();
    });
}

void PictureLoader::finish()
{
    if (m_ending)
        return;
    // Cleared before the use is called, so that a load started from there marks the loader busy
    // again and takeNext leaves the queue alone.
    m_working = false;
    const PictureLoad load = m_work.result();
    // What is done with it may start other work, which has its own use.
    const Done done = std::move(m_done);
    if (!std::exchange(m_dropResult, false))
        done(load);
    takeNext();
}

void PictureLoader::takeNext()
{
    while (!m_working && !m_waiting.empty() && !m_ending) {
        // Taken off the queue before it is called, so that the step may itself change the queue.
        const Step step = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A step that gives nothing is passed over and the next is asked at once; one that gives
        // work sets m_working, which ends the loop.
        if (std::optional<std::pair<Work, Done>> next = step())
            start(std::move(next->first), std::move(next->second));
    }
    // Can be emitted from within follow itself, when the loader is idle and the step has nothing
    // to do.
    if (!m_working && !m_ending)
        Q_EMIT settled();
}

void PictureLoader::stopForGood()
{
    // Never cleared again: from here on start, finish and takeNext do nothing, so no result is
    // used even if a task still completes.
    m_ending = true;
    m_waiting.clear();
    if (m_stop)
        m_stop->store(true);
}

} // namespace vantrel
