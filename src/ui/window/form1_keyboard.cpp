#include "ui/window/form1.h"

#include "base/error_box.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"
#include "ui/widgets/keyboard_frame.h"
#include "ui/window/menu_bar_keyboard.h"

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
        connect(shortcut, &QShortcut::activated, &m_handlerContext,
                [this] { runGuarded(m_prompts, [this] { m_menuOpener->openAtFocus(); }); });
    }
    auto *barKeyboard = new MenuBarKeyboard(*menuBar());
    auto *projectKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(projectKey, &QShortcut::activated, &m_handlerContext, [this, barKeyboard] {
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
        connect(shortcut, &QShortcut::activated, &m_handlerContext,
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

} // namespace vantrel
