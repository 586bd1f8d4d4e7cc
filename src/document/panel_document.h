#pragma once

#include "document/panel_content.h"

#include <QObject>
#include <QUndoStack>

namespace vantrel {

// The changes a user makes to the panel, each one step of the history.
enum class PanelChange {
    SlotFilled,
    SlotEmptied,
    CellFilled,
    CellEmptied,
    PortraitLoaded,
    PortraitPasted,
    PortraitDropped,
    PortraitFitted,
    PortraitFilled,
    PortraitFramed,
    PortraitTurnedLeft,
    PortraitTurnedRight,
    FactionChosen,
    SwitchToggled,
    PanelOpened,
    ProjectCleared,
    ProjectLoaded,
    TextCentred,
    Typing,
};

// How the history names a change; the detail is the slot's or cell's number, the
// switch's caption or the field's name.
QString panelChangeName(PanelChange change, const QString &detail = {});

// The hero panel as one document: its content and the history of changes
// that made it. Each change is a command on the history, which undoes and
// redoes it; the widgets show whatever content the document takes.
class PanelDocument : public QObject
{
    Q_OBJECT

public:
    // The most changes the history keeps: each step holds the content
    // before and after it, portrait pictures included, so an endless
    // history would hold memory without end. The oldest steps go first.
    static constexpr int kHistoryLimit = 100;

    explicit PanelDocument(QObject *parent = nullptr);

    const PanelContent &content() const { return m_content; }
    QUndoStack &history() { return m_history; }

    // The content to start from, with no history.
    void reset(const PanelContent &content);
    // A change the widgets already show becomes the last step of the
    // history; content equal to the current one is no change.
    void record(PanelChange change, const QString &detail, const PanelContent &after);
    // A change the widgets are still to show: they are given the content.
    void apply(PanelChange change, const QString &detail, const PanelContent &after);
    // What was made of the content after its change (the portrait at twice
    // its size) joins it, as the widgets show it: no change of its own, and
    // the history's steps keep the content as they made it.
    void amend(const PanelContent &content);

    // Opens a panel file as a change. Throws Error, leaving the content as
    // it was, when the file cannot be read or names what this version lacks.
    void openPanelFile(const QString &path);
    // Writes the content to a panel file as writePanelFile does.
    void savePanelFile(const QString &path) const;

Q_SIGNALS:
    // The content changed by an undo, a redo or apply: the widgets follow it.
    void contentSet(const PanelContent &content);

private:
    class Step;
    void push(PanelChange change, const QString &detail, const PanelContent &after, bool shown);
    void set(const PanelContent &content);

    PanelContent m_content;
    QUndoStack m_history;
};

} // namespace vantrel
