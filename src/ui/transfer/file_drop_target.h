#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QDropEvent;
class QWidget;

namespace vantrel {

// Takes the file drags over a window: one picture file over the portrait
// or another box that takes pictures, one project or panel file anywhere. A drag of one local file is taken
// when it enters the window, wherever that is, since a real drag enters at the window's edge and only a taken
// drag hears of its moves; each move and the drop then decide by the file and the place, so the pointer shows
// where it can be dropped. What a drop could only turn into an error box (a folder, a file of another kind)
// is refused all the way. Drags of anything but files (text into an edit field) go on as before.
class FileDropTarget : public QObject
{
    Q_OBJECT

public:
    // Watches the window and every element of it that takes drops; the
    // portrait and the picture boxes (the item slots and the ability cells)
    // are the window's elements that take picture files.
    FileDropTarget(QWidget *window, QWidget *portrait, const QList<QWidget *> &pictureBoxes);

Q_SIGNALS:
    void portraitDropped(const QString &fileName);
    // On a picture box: its place in the list, from 1.
    void boxPictureDropped(int box, const QString &fileName);
    void projectDropped(const QString &fileName);
    void panelDropped(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the dragged file is to the window, judged once as its drag enters.
    enum class FileKind { Other, Picture, Project, Panel };
    static FileKind kindOf(const QString &fileName);

    // Whether the file can be dropped where the event is, on that element.
    bool takesAt(QObject *watched, const QDropEvent &drag) const;
    // The element of the window under the drag.
    QWidget *elementAt(QObject *watched, const QDropEvent &drag) const;

    QWidget *m_window;
    QWidget *m_portrait;
    QList<QWidget *> m_pictureBoxes;
    QString m_file;
    FileKind m_kind = FileKind::Other;
};

} // namespace vantrel
