/*
 * Builds the context menu's actions once and adjusts them each time the menu opens.
 */
#include "ui/panel_menu.h"

namespace vantrel {

// Members are initialised in the order the class declares them, and each addAction appends, so
// that order is also the menu's. The comma expression adds the separator just before the savePanel
// action.
PanelMenu::PanelMenu(QWidget *parent)
    : QMenu(parent), copyPicture(addAction(QStringLiteral("Копировать картинку"))),
      savePicture(addAction(QStringLiteral("Сохранить jpg…"))),
      loadPortrait(addAction(QStringLiteral("Загрузить портрет…"))),
      pastePortrait(addAction(QStringLiteral("Вставить портрет"))),
      fitPortrait(addAction(QStringLiteral("Вписать портрет"))),
      fillPortrait(addAction(QStringLiteral("Заполнить портрет"))),
      savePanel((addSeparator(), addAction(QStringLiteral("Сохранить панель…")))),
      openPanel(addAction(QStringLiteral("Открыть панель…")))
{
    setObjectName(QStringLiteral("PanelMenu"));
}

void PanelMenu::openAt(QPoint globalPos, bool overPortrait, bool canPastePortrait, bool canReducePortrait)
{
    // The actions keep their state between openings, so both visibility and enabling are set anew
    // each time.
    loadPortrait->setVisible(overPortrait);
    pastePortrait->setVisible(overPortrait);
    pastePortrait->setEnabled(canPastePortrait);
    for (QAction *reduce : {fitPortrait, fillPortrait}) {
        reduce->setVisible(overPortrait);
        reduce->setEnabled(canReducePortrait);
    }
    // popup does not wait for a choice, unlike exec.
    popup(globalPos);
}

} // namespace vantrel
