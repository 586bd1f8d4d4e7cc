#include "ui/portrait_commands.h"

#include "base/error.h"
#include "base/error_box.h"
#include "base/thread_pool.h"
#include "files/file_read.h"
#include "files/picture_file.h"
#include "ui/file_dialog.h"
#include "ui/image_box.h"
#include "ui/transfer_data.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPromise>
#include <QTimer>

#include <utility>

namespace vantrel {

namespace {

// A JPEG file up to this size is kept as read, so that the whole picture can
// be read again although only a part of it was decoded; a larger one is read
// again from its file.
constexpr qint64 kMaxKeptStream = 64 * 1024 * 1024;

PortraitChange changeTo(const LoadedPicture &loaded)
{
    PortraitChange change;
    change.replaces = true;
    change.picture = loaded.picture;
    if (loaded.dataFault)
        change.fault = std::make_exception_ptr(*loaded.dataFault);
    return change;
}

// A picture read from bytes in memory, which are kept when only a part of
// the picture was decoded.
PortraitChange readPortraitBytes(PictureKind kind, const QByteArray &bytes, const VisiblePart &visible,
                                 const std::atomic<bool> &stop)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PortraitChange change = changeTo(readPicture(kind, buffer, visible, &stop));
    if (!change.picture.isWhole())
        change.stream = bytes;
    return change;
}

PortraitChange readPortraitFile(const QString &fileName, PictureNames names, const VisiblePart &visible,
                                const std::atomic<bool> &stop)
{
    const PictureKind kind = pictureKindOf(fileName, names);
    if (kind == PictureKind::Jpeg && QFileInfo(fileName).size() <= kMaxKeptStream)
        return readPortraitBytes(kind, readRegularFile(fileName, kMaxKeptStream + 1), visible, stop);
    PortraitChange change = changeTo(loadPictureFile(fileName, visible, &stop, names));
    if (!change.picture.isWhole())
        change.fileName = fileName;
    return change;
}

QImage reducedImage(const Picture &picture, const QByteArray &stream, const QString &fileName, QSize box,
                    Reduction how, const std::atomic<bool> &stop)
{
    if (picture.isWhole())
        return reducePicture(picture.image(), box, how);
    if (!stream.isEmpty()) {
        QBuffer buffer;
        buffer.setData(stream);
        buffer.open(QIODevice::ReadOnly);
        return reduceJpeg(buffer, picture.size(), box, how, &stop);
    }
    QFile file(fileName);
    openRegularFile(file);
    return reduceJpeg(file, picture.size(), box, how, &stop);
}

} // namespace

PortraitCommands::PortraitCommands(ImageBox &portrait, FileDialog &openDialog, Prompts &prompts)
    : m_portrait(portrait), m_openDialog(openDialog), m_prompts(prompts)
{
    connect(&m_work, &QFutureWatcher<PortraitChange>::finished, this, &PortraitCommands::finishWork);
    // The thread pool waits for its tasks when the program ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PortraitCommands::stopForGood);
}

PortraitCommands::~PortraitCommands()
{
    stopForGood();
}

void PortraitCommands::openPortrait()
{
    if (isBusy()) {
        m_dialogWanted = true;
        return;
    }
    if (m_openDialog.Execute(m_prompts))
        loadPortrait(m_openDialog.FileName);
    else
        takeNext();
}

void PortraitCommands::loadPortrait(const QString &fileName, PictureNames names, PanelChange change)
{
    startLoad([fileName, names, change, visible = m_portrait.visiblePart()](const std::atomic<bool> &stop) {
        PortraitChange read = readPortraitFile(fileName, names, visible, stop);
        read.change = change;
        return read;
    });
}

void PortraitCommands::pastePortrait(const QMimeData *data)
{
    const std::optional<QString> file = data ? singlePictureFile(*data) : std::nullopt;
    if (file) {
        loadPortrait(*file, PictureNames::DropOrPaste, PanelChange::PortraitPasted);
        return;
    }
    const std::optional<OfferedPicture> offered = data ? offeredPicture(*data) : std::nullopt;
    if (!offered)
        throw Error(QStringLiteral("The clipboard holds no picture that can be read"));
    // The bytes are read by the program's own readers on the worker thread,
    // as a file of that kind is: never decoded by the toolkit here.
    startLoad([kind = offered->kind, bytes = data->data(offered->type),
               visible = m_portrait.visiblePart()](const std::atomic<bool> &stop) {
        PortraitChange pasted = readPortraitBytes(kind, bytes, visible, stop);
        pasted.change = PanelChange::PortraitPasted;
        return pasted;
    });
}

void PortraitCommands::pastePortrait()
{
    pastePortrait(QGuiApplication::clipboard()->mimeData());
}

void PortraitCommands::reducePortrait(Reduction how)
{
    m_waiting.push_back(how);
    takeNext();
}

PortraitContent PortraitCommands::current() const
{
    return PortraitContent{m_portrait.picture(), m_stream, m_fileName, {}};
}

void PortraitCommands::showPortrait(const PortraitContent &portrait)
{
    m_waiting.clear();
    if (m_working) {
        m_stop->store(true);
        m_dropResult = true;
    }
    m_portrait.setPicture(portrait.picture);
    m_stream = portrait.stream;
    m_fileName = portrait.fileName;
}

bool PortraitCommands::canReduce() const
{
    const QSize picture = m_portrait.picture().size();
    return picture.width() > m_portrait.width() || picture.height() > m_portrait.height();
}

bool PortraitCommands::isBusy() const
{
    return m_working || !m_waiting.empty() || m_dialogWanted;
}

void PortraitCommands::startLoad(Work work)
{
    m_waiting.clear();
    if (m_stop)
        m_stop->store(true);
    start(std::move(work));
}

void PortraitCommands::start(Work work)
{
    if (m_ending)
        return;
    m_working = true;
    m_dropResult = false;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    auto promise = std::make_shared<QPromise<PortraitChange>>();
    // A future replaced here drops the result of the work it stood for.
    m_work.setFuture(promise->future());
    startOnThreadPool(*QThreadPool::globalInstance(), [promise, stop = m_stop, work = std::move(work)] {
        promise->start();
        PortraitChange change;
        try {
            change = work(*stop);
        } catch (...) {
            change = PortraitChange{};
            change.fault = std::current_exception();
        }
        promise->addResult(std::move(change));
        promise->finish();
    });
}

void PortraitCommands::finishWork()
{
    if (m_ending)
        return;
    m_working = false;
    const PortraitChange change = m_work.result();
    if (std::exchange(m_dropResult, false)) {
        takeNext();
        return;
    }
    if (change.replaces) {
        m_portrait.setPicture(change.picture);
        m_stream = change.stream;
        m_fileName = change.fileName;
        Q_EMIT replaced(change.change);
    }
    if (change.fault) {
        try {
            std::rethrow_exception(change.fault);
        } catch (...) {
            showCurrentException(m_prompts);
        }
    }
    takeNext();
}

void PortraitCommands::takeNext()
{
    while (!m_working && !m_waiting.empty()) {
        const Reduction how = m_waiting.front();
        m_waiting.pop_front();
        if (!canReduce())
            continue;
        start([how, picture = m_portrait.picture(), stream = m_stream, fileName = m_fileName,
               box = m_portrait.size()](const std::atomic<bool> &stop) {
            const QImage reduced = reducedImage(picture, stream, fileName, box, how, stop);
            PortraitChange change;
            change.replaces = true;
            change.picture = Picture(picture.kind(), reduced);
            change.change = how == Reduction::Fit ? PanelChange::PortraitFitted : PanelChange::PortraitFilled;
            return change;
        });
    }
    if (m_working || m_ending)
        return;
    if (m_dialogWanted) {
        m_dialogWanted = false;
        QTimer::singleShot(0, this, [this] { runGuarded(m_prompts, [this] { openPortrait(); }); });
        return;
    }
    Q_EMIT settled();
}

void PortraitCommands::stopForGood()
{
    m_ending = true;
    m_waiting.clear();
    if (m_stop)
        m_stop->store(true);
}

} // namespace vantrel
