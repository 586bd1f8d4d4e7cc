/*
 * Turns the drop of one local file on a window into a signal chosen by the file's kind and the
 * place. The filter judges the file when the drag enters and keeps the result in m_file and
 * m_kind; moves and the drop reuse it and test only the place. Drags it handles, refused ones
 * included, stop here, while other events go on to their widget.
 */
#include "ui/transfer/file_drop_target.h"

#include "base/error.h"
#include "files/file_read.h"
#include "files/panel_file.h"
#include "files/picture_file.h"
#include "files/project_file.h"
#include "ui/transfer/transfer_data.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace vantrel {

FileDropTarget::FileDropTarget(QWidget *window, QWidget *portrait, const QList<QWidget *> &pictureBoxes)
    : QObject(window), m_window(window), m_portrait(portrait), m_pictureBoxes(pictureBoxes)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Drag events go to the innermost widget that accepts drops, so the window's filter alone
    // would miss these. The children are looked up once: one that is added or starts accepting
    // drops later is not watched.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

FileDropTarget::FileKind FileDropTarget::kindOf(const QString &fileName)
{
    // A folder, or whatever else is there and is no regular file, loads as
    // nothing. A missing file is left to the load, which names it.
    if (namesNonRegularFile(fileName))
        return FileKind::Other;
    if (isProjectFileName(fileName))
        return FileKind::Project;
    if (isPanelFileName(fileName))
        return FileKind::Panel;
    // Called only for its exception: a name that is no picture's throws Error, and the kind
    // returned is not needed.
    try {
        pictureKindOf(fileName, PictureNames::DropOrPaste);
        return FileKind::Picture;
    } catch (const Error &) {
        return FileKind::Other;
    }
}

bool FileDropTarget::takesAt(QObject *watched, const QDropEvent &drag) const
{
    if (!(drag.possibleActions() & Qt::CopyAction))
        return false;
    switch (m_kind) {
    case FileKind::Project:
    case FileKind::Panel:
        return true;
    case FileKind::Picture: {
        QWidget *element = elementAt(watched, drag);
        return element == m_portrait || m_pictureBoxes.contains(element);
    }
    case FileKind::Other:
        break;
    }
    return false;
}

QWidget *FileDropTarget::elementAt(QObject *watched, const QDropEvent &drag) const
{
    // The event's position is relative to the watched widget, so it is mapped to the window first.
    // The result is null where no child lies under the pointer.
    return m_window->childAt(static_cast<QWidget *>(watched)->mapTo(m_window, drag.position().toPoint()));
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drag = static_cast<QDropEvent *>(event);
    const QMimeData &data = *drag->mimeData();
    if (!namesLocalFiles(data))
        return false;

    const std::optional<QString> file = singleLocalFile(data);
    if (!file) {
        drag->ignore();
        return true;
    }
    // Judging looks at the file itself, so it is not repeated for each move, only when a different
    // file turns up.
    if (type == QEvent::DragEnter || *file != m_file) {
        m_file = *file;
        m_kind = kindOf(m_file);
    }
    if (type == QEvent::DragEnter) {
        // Taken wherever it enters: the move that follows at once decides.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    if (!takesAt(watched, *drag)) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop) {
        // indexOf() gives -1 for an element outside the list, so adding 1 makes the first box 1
        // and no box 0. As takesAt() has already passed the place, 0 can only mean the portrait.
        if (m_kind == FileKind::Project)
            Q_EMIT projectDropped(m_file);
        else if (m_kind == FileKind::Panel)
            Q_EMIT panelDropped(m_file);
        else if (const int box = int(m_pictureBoxes.indexOf(elementAt(watched, *drag))) + 1; box > 0)
            Q_EMIT boxPictureDropped(box, m_file);
        else
            Q_EMIT portraitDropped(m_file);
    }
    return true;
}

} // namespace vantrel
