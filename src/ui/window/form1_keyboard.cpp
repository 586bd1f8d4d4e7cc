#include "ui/window/form1.h"

#include "base/error_box.h"
#include "ui/parts/item_slots.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/portrait_commands.h"
#include "ui/transfer/clipboard_offer.h"
#include "ui/widgets/keyboard_frame.h"
#include "ui/window/menu_bar_keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QShortcut>

// The keyboard's way to what the mouse reaches on the panel: the panel's
// context menu (and through it the item slots, the picker and the portrait),
// the "Проект" menu, and a focus ring that shows on the black panel.

namespace vantrel {

void TForm1::bindKeyboard()
{
    for (const QKeySequence &keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
                [this] { runGuarded(m_prompts, [this] { openMenuAtFocus(); }); });
    }
    auto *barKeyboard = new MenuBarKeyboard(*menuBar());
    auto *projectKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(projectKey, &QShortcut::activated, this, [this, barKeyboard] {
        barKeyboard->takeKeyboard(findChild<QMenu *>(QStringLiteral("N1"))->menuAction());
    });

    new FocusFrame(*m_clientArea, this, {element(QStringLiteral("Panel1"))});

    // An edit field takes these keys for its own undo and redo first.
    const std::pair<QKeySequence, void (TForm1::*)()> history[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::undo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::redo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::redo},
    };
    // clang 14 captures no structured binding in a lambda.
    for (const auto &entry : history) {
        const auto step = entry.second;
        auto *shortcut = new QShortcut(entry.first, this);
        connect(shortcut, &QShortcut::activated, this,
                [this, step] { runGuarded(m_prompts, [this, step] { (this->*step)(); }); });
    }
}

void TForm1::undo()
{
    m_panelState->recordTyping();
    m_document.history().undo();
}

void TForm1::redo()
{
    m_panelState->recordTyping();
    m_document.history().redo();
}

// An edit field (the faction box's text too) keeps its own text menu; anywhere else the whole panel menu
// opens where the keyboard is, with no item highlighted.
void TForm1::openMenuAtFocus()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) &&
        (qobject_cast<QLineEdit *>(focused) || qobject_cast<QComboBox *>(focused))) {
        const QPoint inside = focused->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, inside, focused->mapToGlobal(inside));
        QCoreApplication::sendEvent(focused, &request);
        return;
    }
    const QPoint at = focused && m_clientArea->isAncestorOf(focused)
                          ? focused->mapToGlobal(focused->rect().center())
                          : m_clientArea->mapToGlobal(m_picture->pictureRect().center());
    panelMenu().showItemSlots(*m_itemSlots, *m_abilityCells);
    const bool clipboardPicture = clipboardHoldsPortraitPicture();
    m_panelMenu->showClipboardPicture(clipboardPicture);
    showHistoryInMenu();
    m_panelMenu->openAt(at, true, clipboardPicture, m_portrait->canReduce(), m_portrait->canTurn());
}

} // namespace vantrel
