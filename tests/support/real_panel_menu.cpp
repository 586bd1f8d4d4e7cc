/*
 * Picks a menu item in a separately running program, whose menu cannot be inspected from here: the
 * Down presses are counted on a form built in the test and then sent to the real window through
 * xdotool.
 */
#include "support/real_panel_menu.h"

#include "support/form_fixture.h"
#include "support/x_session.h"
#include "ui/parts/panel_menu.h"

#include <QApplication>

namespace {

// How many Down keys pick the item; 0 when the menu did not open.
int downsTo(FormFixture &reference, QAction *item)
{
    vantrel::PanelMenu *menu = &reference.form.panelMenu();
    QApplication::setActiveWindow(&reference.form);
    reference.el("CheckBox1")->setFocus();
    QTest::keyClick(reference.el("CheckBox1"), Qt::Key_F10, Qt::ShiftModifier);
    if (!menu->isVisible())
        return 0;
    int downs = 0;
    for (QAction *action : menu->actions()) {
        // Down passes over these, so counting them would overshoot: with an enabled item, a
        // separator, a greyed item and another enabled one, the last is 2 presses away.
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        ++downs;
        if (action == item)
            break;
    }
    menu->close();
    return downs;
}

} // namespace

QString pickInRealPanelMenu(XSession &x, FormFixture &reference, QAction *item)
{
    const int downs = downsTo(reference, item);
    if (downs == 0)
        return QStringLiteral("the panel menu of the window built here did not open from the keyboard");
    x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift+F10")});
    // The menu is the second window; the keys must wait until it is there.
    if (!x.waitForWindowCount(2))
        return QStringLiteral("the panel menu did not open");
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")};
    for (int i = 0; i < downs; ++i)
        keys << QStringLiteral("Down");
    x.run(QStringLiteral("xdotool"), keys);
    return {};
}
