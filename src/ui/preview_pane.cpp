/*
 * Shows a reduced picture of a chosen file, read on a pool thread. showPictureOf() blanks the pane
 * and notes the name, readWanted() starts a read, and finishReading() shows the result or starts
 * over when the name has changed.
 */
#include "ui/preview_pane.h"

#include "files/picture_file.h"

#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace vantrel {

PreviewPane::PreviewPane(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    setFixedSize(160, 160);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    connect(&m_reading, &QFutureWatcher<QImage>::finished, this, &PreviewPane::finishReading);
}

void PreviewPane::showPictureOf(const QString &fileName)
{
    m_wanted = fileName;
    setPixmap(QPixmap());
    if (!m_reading.isRunning())
        readWanted();
}

void PreviewPane::readWanted()
{
    m_readName = m_wanted;
    auto promise = std::make_shared<QPromise<QImage>>();
    m_reading.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, fileName = m_readName, room = contentsRect().size()] {
        promise->start();
        // Stays null when reading throws, and is still delivered, so finishReading() runs and the
        // pane stays blank.
        QImage picture;
        try {
            picture = loadPicturePreview(fileName, room);
        } catch (...) {
        }
        promise->addResult(std::move(picture));
        promise->finish();
    });
}

void PreviewPane::finishReading()
{
    // If B and then C are chosen while A is read, A's picture is discarded and C is read; B is
    // skipped.
    if (m_readName != m_wanted) {
        readWanted();
        return;
    }
    setPixmap(QPixmap::fromImage(m_reading.result()));
    Q_EMIT shown();
}

} // namespace vantrel
