#pragma once

#include <QLabel>

namespace vantrel {

// The picture pane beside the file list of a picture dialog.
class PreviewPane : public QLabel
{
    Q_OBJECT

public:
    explicit PreviewPane(QWidget *parent);

    // Shows the picture in the file, shrunk to fit the pane; nothing when it
    // cannot be read.
    void showPictureOf(const QString &fileName);

Q_SIGNALS:
    // The pane shows what it last was asked for.
    void shown();
};

} // namespace vantrel
