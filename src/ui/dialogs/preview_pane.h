#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QLabel>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace vantrel {

// The picture pane beside the file list of a picture dialog. It reads the
// picture on a worker thread, so that a large file never holds the dialog
// up, one file at a time: of the files chosen meanwhile only the last one is
// read next. A read that is no longer wanted (another file was chosen, the
// pane is destroyed, the program is ending) is stopped, so that neither the
// next file nor the program's exit waits for it. The worker is started with
// the pane and kept while it lives, so that a chosen file is read at once.
class PreviewPane : public QLabel
{
    Q_OBJECT

public:
    explicit PreviewPane(QWidget *parent);
    ~PreviewPane() override;

    // Shows the picture in the file, reduced to fit the pane, once it is
    // read (as loadDialogPreview gives it: a photo from its thumbnail where
    // one is the same picture); the pane is blank meanwhile, and stays blank
    // when the file cannot be read.
    void showPictureOf(const QString &fileName);

Q_SIGNALS:
    // The pane shows what it was last asked for.
    void shown();

private:
    void readWanted();
    void finishReading();
    void stopReading();
    void stopForGood();

    QFutureWatcher<QImage> m_reading;
    // Set to stop the read under way; the worker holds it as long as it runs.
    std::shared_ptr<std::atomic<bool>> m_stop;
    QString m_readName;    // the file being read
    QString m_wanted;      // the file last asked for
    bool m_ending = false; // no further read once the pane or the program ends
    // Last: the pane's end waits here for a read still under way.
    QThreadPool m_worker;
};

} // namespace vantrel
