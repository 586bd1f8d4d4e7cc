#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QLabel>

namespace vantrel {

// The picture pane beside the file list of a picture dialog. It reads the
// picture on a worker thread, so that a large file never holds the dialog
// up, one file at a time: of the files chosen meanwhile only the last one is
// read next.
class PreviewPane : public QLabel
{
    Q_OBJECT

public:
    explicit PreviewPane(QWidget *parent);

    // Shows the picture in the file, reduced to fit the pane, once it is
    // read; the pane is blank meanwhile, and stays blank when the file cannot
    // be read.
    void showPictureOf(const QString &fileName);

Q_SIGNALS:
    // The pane shows what it was last asked for.
    void shown();

private:
    void readWanted();
    void finishReading();

    QFutureWatcher<QImage> m_reading;
    QString m_readName; // the file being read
    QString m_wanted;   // the file last asked for
};

} // namespace vantrel
