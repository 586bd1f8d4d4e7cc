/*
 * Filters the drag and drop events of a window and of its children that accept drops, and reports
 * a single dropped local file by one of three signals. Data naming no local files goes on to the
 * widget untouched; the rest is accepted or refused here, by the same test on enter, move and
 * drop.
 */
#include "ui/file_drop_target.h"

#include "files/panel_file.h"
#include "files/project_file.h"
#include "ui/transfer_data.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace vantrel {

FileDropTarget::FileDropTarget(QWidget *window, QWidget *portrait)
    : QObject(window), m_window(window), m_portrait(portrait)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Such a child gets the drag itself instead of the window, so it needs the filter too.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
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
    const bool project = file && isProjectFileName(*file);
    const bool panel = file && isPanelFileName(*file);
    // The position is in the watched widget's coordinates, so it can be looked up only when that
    // is the window.
    const bool overPortrait =
        watched == m_window && m_window->childAt(drag->position().toPoint()) == m_portrait;
    if (!file || !(project || panel || overPortrait) || !(drag->possibleActions() & Qt::CopyAction)) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop) {
        // The name goes before the place: a project file dropped on the portrait is still a
        // project.
        if (project)
            Q_EMIT projectDropped(*file);
        else if (panel)
            Q_EMIT panelDropped(*file);
        else
            Q_EMIT portraitDropped(*file);
    }
    return true;
}

} // namespace vantrel
