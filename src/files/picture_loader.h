#pragma once

#include "files/picture.h"
#include "files/picture_file.h"
#include "files/picture_reduction.h"
#include "files/picture_view.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vantrel {

// What an image box's picture comes to once read or reduced: the picture,
// what it was read from, and a fault to report after showing it.
struct PictureLoad
{
    // Whether the picture changes: not when the work failed.
    bool replaces = false;
    Picture picture;
    // The JPEG stream of a picture of which only a part was decoded, or the
    // file's name when the file was too large to keep; empty otherwise.
    QByteArray stream;
    QString fileName;
    // How a fit, fill or turn turned the picture as loaded, as Exif numbers
    // it; none for a load.
    std::optional<int> orientation;
    // The part of the picture as turned that a fit, fill or framing brought
    // to the box; none for a load or a turn at the picture's own size.
    std::optional<QRect> part;
    // A whole read's picture reduced to fit its larger room as well, where one
    // was asked for; a null picture otherwise.
    Picture larger;
    std::exception_ptr fault;
};

// Reads, decodes (only the part the box shows, within the readers' bounds)
// and reduces the pictures of one image box on the thread pool, one piece
// of work at a time, in the order asked. A load stops the work under way,
// whose result is dropped, and drops what waits; a step waits for all asked
// before it and is made only when its turn comes, so that it works on what
// they left. The program's end stops the work for good.
class PictureLoader : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<PictureLoad(const std::atomic<bool> &stop)>;
    // What to do with the result, on the thread that asked.
    using Done = std::function<void(const PictureLoad &)>;
    // A step's work and its use, made when its turn comes; nothing when
    // there is nothing to do then.
    using Step = std::function<std::optional<std::pair<Work, Done>>()>;

    explicit PictureLoader(QObject *parent = nullptr);
    ~PictureLoader() override;

    void load(Work work, Done done);
    void follow(Step step);
    // The work under way and waiting is dropped: none of it is used.
    void drop();
    // Whether work is under way or waiting.
    bool isBusy() const { return m_working || !m_waiting.empty(); }

    // Reading a picture file as the box shows it. A JPEG file up to 64 MiB
    // is kept as read when only a part of it was decoded, so that the whole
    // picture can be read again; a larger one is read again from its file.
    // The names rule says how its kind is told.
    static Work readFile(const QString &fileName, PictureNames names, VisiblePart visible);
    // Reading bytes in memory of that kind, kept when only a part was decoded.
    static Work readBytes(PictureKind kind, const QByteArray &bytes, VisiblePart visible);
    // Reading a whole picture file, or bytes of that kind, reduced to fit the
    // room as readWholePictureToFit does: a damaged picture is refused. A
    // larger room, when given, gives the load's larger picture, read again
    // from the same bytes to fit it.
    static Work readWholeFile(const QString &fileName, PictureNames names, QSize room, QSize largerRoom = {});
    static Work readWholeBytes(PictureKind kind, const QByteArray &bytes, QSize room, QSize largerRoom = {});
    // Reducing the whole picture as loaded to the box as the reduction says,
    // read again from what it was read from when only a part was decoded;
    // first turned as the orientation says, or else as a JPEG stream's Exif
    // block says.
    static Work reduce(const Picture &picture, const QByteArray &stream, const QString &fileName, QSize box,
                       Reduction how, std::optional<int> orientation = {});
    // The same for a part of the picture as turned, brought to the size.
    static Work reduce(const Picture &picture, const QByteArray &stream, const QString &fileName, QRect part,
                       QSize size, std::optional<int> orientation = {});
    // The whole picture as loaded, turned as reduce turns it, reduced to fit
    // the bound (of a progressive JPEG at least half of it, from its DC
    // scans, where a larger decode would hold all of its coefficients).
    // Its turn is read at once, from the stream's header when none is given;
    // throws Error when that cannot be read again. A copy that fails holds
    // what it threw.
    static PictureView view(const Picture &picture, const QByteArray &stream, const QString &fileName,
                            QSize bound, std::optional<int> orientation = {});
    // The same copy made on the calling thread, turned as given; throws
    // Error where the decode does, and once the stop flag is set.
    static QImage viewCopy(const Picture &picture, const QByteArray &stream, const QString &fileName,
                           QSize bound, int turn, const std::atomic<bool> *stop = nullptr);
    // The picture as loaded turned as the orientation says, at its own size:
    // of one decoded in part, the part the box shows of it turned is read
    // again. A fault in its data, reported when it was loaded, is not again.
    static Work turn(const Picture &picture, const QByteArray &stream, const QString &fileName,
                     int orientation, VisiblePart visible);

Q_SIGNALS:
    // Nothing is under way or waiting any more.
    void settled();

private:
    // The part of the picture as turned and the size it is brought to, by
    // the picture's size as turned.
    using PartOf = std::function<std::pair<QRect, QSize>(QSize)>;
    static Work reduceParts(const Picture &picture, const QByteArray &stream, const QString &fileName,
                            std::optional<int> orientation, PartOf partOf);

    void start(Work work, Done done);
    void finish();
    void takeNext();
    void stopForGood();

    QFutureWatcher<PictureLoad> m_work;
    std::shared_ptr<std::atomic<bool>> m_stop; // of the work under way
    Done m_done;                               // of the work under way
    std::deque<Step> m_waiting;
    bool m_working = false;    // from the start of work until its result is taken
    bool m_dropResult = false; // the work under way was dropped
    bool m_ending = false;
};

} // namespace vantrel
