#pragma once

#include <QObject>

class QWidget;

namespace vantrel {

// Takes the file drags over a window: one local file over the portrait, one
// project or panel file anywhere. Every other file drag is refused, so the pointer
// shows that nothing can be dropped there; drags of anything but files (text
// into an edit field) go on as before.
class FileDropTarget : public QObject
{
    Q_OBJECT

public:
    // Watches the window and every element of it that takes drops; the
    // portrait is the window's element that takes picture files.
    FileDropTarget(QWidget *window, QWidget *portrait);

Q_SIGNALS:
    void portraitDropped(const QString &fileName);
    void projectDropped(const QString &fileName);
    void panelDropped(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QWidget *m_portrait;
};

} // namespace vantrel
