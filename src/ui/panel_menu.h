#pragma once

#include <QMenu>

namespace vantrel {

// The hero panel's context menu. The portrait's items show only when it
// opens over the portrait; the panel file's two end it, after a separator.
class PanelMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PanelMenu(QWidget *parent);

    QAction *const copyPicture;
    QAction *const savePicture;
    QAction *const loadPortrait;
    QAction *const pastePortrait;
    QAction *const fitPortrait;
    QAction *const fillPortrait;
    QAction *const savePanel;
    QAction *const openPanel;

    // Opens at a screen point and returns at once; the chosen item's
    // triggered signal does the work.
    void openAt(QPoint globalPos, bool overPortrait, bool canPastePortrait, bool canReducePortrait);
};

} // namespace vantrel
