/*
 * Reads pictures on a single worker thread and shows the one last asked for. A request sets
 * m_wanted and starts a read, or, when another file is being read, sets that read's stop flag;
 * finishReading() then starts the wanted one. It runs on the pane's own thread, and the worker
 * gets copies of the name and size, so the atomic flag is what the two threads share while
 * reading.
 */
#include "ui/dialogs/preview_pane.h"

#include "base/thread_pool.h"
#include "files/dialog_preview.h"

#include <QCoreApplication>
#include <QPromise>

namespace vantrel {

PreviewPane::PreviewPane(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    setFixedSize(160, 160);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    connect(&m_reading, &QFutureWatcher<QImage>::finished, this, &PreviewPane::finishReading);
    // A read under way is stopped when the program ends; the pane waits for it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PreviewPane::stopForGood);
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    m_worker.start([] {}); // the thread starts now, while no file is chosen yet
}

PreviewPane::~PreviewPane()
{
    stopForGood();
}

void PreviewPane::showPictureOf(const QString &fileName)
{
    m_wanted = fileName;
    setPixmap(QPixmap());
    if (!m_reading.isRunning())
        readWanted();
    else if (m_readName != m_wanted)
        stopReading();
}

void PreviewPane::stopReading()
{
    if (m_stop)
        m_stop->store(true);
}

void PreviewPane::stopForGood()
{
    m_ending = true;
    stopReading();
}

void PreviewPane::readWanted()
{
    m_readName = m_wanted;
    // Each read has its own flag, as one that was set stays set.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    auto promise = std::make_shared<QPromise<QImage>>();
    m_reading.setFuture(promise->future());
    startOnThreadPool(m_worker,
                      [promise, stop = m_stop, fileName = m_readName, room = contentsRect().size()] {
                          promise->start();
                          QImage picture;
                          try {
                              // Whatever is thrown leaves the picture null, and the null is still
                              // added as the result: finishReading() needs one to take, and the
                              // pane then stays blank.
                              picture = loadDialogPreview(fileName, room, stop.get());
                          } catch (...) {
                          }
                          promise->addResult(std::move(picture));
                          promise->finish();
                      });
}

void PreviewPane::finishReading()
{
    if (m_ending)
        return;
    // A stopped read's file may have been chosen again meanwhile.
    if (m_readName != m_wanted || m_stop->load()) {
        readWanted();
        return;
    }
    setPixmap(QPixmap::fromImage(m_reading.result()));
    Q_EMIT shown();
}

} // namespace vantrel
