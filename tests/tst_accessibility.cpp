/*
 * Checks the window's accessible tree by asking Qt's interfaces directly, in the test's own
 * process. A fresh form is built and shown for each test function and each data row, and is taken
 * down afterwards, so what one test does to the form does not reach the next. Small helpers turn
 * widgets into interfaces and walk or search the tree below them; the tests compare the names,
 * roles, states and actions found there with literal texts or with the manifest's tables. A press
 * done through the tree takes effect after doAction() has returned, so a test must deliver posted
 * events or wait before it looks at the result. The clipboard belongs to the application and not
 * to the form, so the tests that depend on it clear it first.
 */
#include "assets/picture_manifest.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_main.h"
#include "ui/parts/panel_elements.h"
#include "ui/parts/panel_menu.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace vantrel;

// What assistive technology reads of the window, through Qt's own
// accessibility interfaces (the tree the desktop's screen readers are given),
// and the tooltips.
class AccessibilityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    // The interface belongs to Qt's cache, which drops it when the widget is destroyed. Callers
    // must neither delete it nor keep it beyond the form's life.
    static QAccessibleInterface *accessible(QWidget *widget)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        Q_ASSERT(face);
        return face;
    }
    // Presses, then lets the press take effect: it does once the action has
    // returned.
    static void press(QWidget *widget)
    {
        // A failed QVERIFY in a helper returns from the helper only: the test is marked as failed,
        // but its caller still goes on with the next line.
        QAccessibleActionInterface *actions = accessible(widget)->actionInterface();
        QVERIFY(actions);
        // The action must be listed before it is done: assistive technology offers the user what
        // actionNames() tells, so a press that works without being listed would be out of reach.
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Delivers what is already posted and returns, so the caller can check the outcome on its
        // next line without waiting.
        QCoreApplication::sendPostedEvents();
    }
    // The child of the interface with that role and name.
    static QAccessibleInterface *childNamed(QAccessibleInterface *parent, QAccessible::Role role,
                                            const QString &name)
    {
        // A null parent ends the loop before it starts, so the result of panelMenuInTree() can be
        // passed in unchecked; a closed menu then gives null, like a name that is not found.
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            QAccessibleInterface *child = parent->child(i);
            // The whole name has to match, including the ellipsis of items such as "Сохранить
            // jpg…". The name carries no mark for a greyed item: the "(disabled)" in this test's
            // lists is added by shownItems().
            if (child && child->role() == role && child->text(QAccessible::Name) == name)
                return child;
        }
        return nullptr;
    }
    // The open context menu as the application's tree holds it: a child of
    // the main window.
    QAccessibleInterface *panelMenuInTree() const
    {
        QAccessibleInterface *window = accessible(&f->form);
        // The window itself must hang from the application's interface. Otherwise a client that
        // starts at the root could not reach the menu, however well the menu is linked to the
        // window.
        if (QAccessible::queryAccessibleInterface(qApp)->indexOfChild(window) < 0)
            return nullptr;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface *child = window->child(i);
            if (child && child->role() == QAccessible::PopupMenu) {
                // The link has to hold both ways: the menu names the form as its parent, and the
                // form finds the menu at the index it was read from. Clients walk up as well as
                // down, so a menu linked one way counts as absent.
                if (child->parent()->object() != &f->form || window->indexOfChild(child) != i)
                    return nullptr;
                return child;
            }
        }
        return nullptr;
    }
    // The shown items of a menu in the tree: name, and whether enabled.
    static QStringList shownItems(QAccessibleInterface *menu)
    {
        QStringList items;
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface *item = menu->child(i);
            // Children of other roles, and items the tree holds but marks invisible, are left out,
            // so the list is what a user sees. A greyed item gets a suffix: "Вставить портрет"
            // becomes "Вставить портрет (disabled)", which lets one string comparison check text,
            // order and state together.
            if (item->role() == QAccessible::MenuItem && !item->state().invisible)
                items << item->text(QAccessible::Name) + (item->state().disabled ? " (disabled)" : "");
        }
        return items;
    }
    // Clicks the window and not the widget, so that Qt finds the widget under the point itself, as
    // it does for a real mouse. The point is the part's centre in form coordinates: for a part of
    // 64 x 64 at (100, 20) it is (131, 51), since the centre of such a rectangle is (31, 31).
    void openPanelMenuOver(const char *element)
    {
        QWidget *part = f->el(element);
        QTest::mouseClick(f->form.windowHandle(), Qt::RightButton, {},
                          part->mapTo(&f->form, part->rect().center()));
    }
    // Every interface under this one, whatever it shows now.
    static void collect(QAccessibleInterface *face, QList<QAccessibleInterface *> &all)
    {
        // Goes depth first and adds each interface before its own children, so a container is
        // followed at once by what it holds. Comparing two walks, or a run of entries within one,
        // depends on this order. The starting interface is not added.
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface *child = face->child(i);
            all.append(child);
            collect(child, all);
        }
    }

private Q_SLOTS:
    // QtTest calls this before each data row too, not just once for a function with a table. If it
    // fails, the test function is not run.
    void init()
    {
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    void cleanup()
    {
        // Popups nest, and the active one is the innermost, so the loop closes a submenu before
        // the menu that opened it. It also clears up after a test that failed and returned with
        // its menu still open.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The tooltip is shared by the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
        f.reset();
    }

    void everyElementIsNamed_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("name");
        // A value streamed into a row must have exactly the type of its column. The roles are
        // therefore cast to int, or taken from the two int constants below; a bare enum value
        // would stop the test with a type mismatch. String literals are turned into QString by
        // QtTest itself.
        QTest::addColumn<int>("role");
        const int text = QAccessible::EditableText, button = QAccessible::Button;
        QTest::newRow("damage") << "Edit1"
                                << "Урон" << text;
        QTest::newRow("armour") << "Edit2"
                                << "Броня" << text;
        QTest::newRow("attribute 1") << "Edit3"
                                     << "Атрибут 1" << text;
        QTest::newRow("attribute 2") << "Edit4"
                                     << "Атрибут 2" << text;
        QTest::newRow("attribute 3") << "Edit5"
                                     << "Атрибут 3" << text;
        QTest::newRow("speed") << "Edit6"
                               << "Скорость передвижения" << text;
        QTest::newRow("level") << "Edit7"
                               << "Уровень" << text;
        QTest::newRow("hit points") << "Edit8"
                                    << "Здоровье" << text;
        QTest::newRow("mana") << "Edit9"
                              << "Мана" << text;
        QTest::newRow("hero name") << "Edit10"
                                   << "Имя героя" << text;
        QTest::newRow("damage bonus") << "Edit11"
                                      << "Бонус к урону" << text;
        QTest::newRow("armour bonus") << "Edit12"
                                      << "Бонус к броне" << text;
        QTest::newRow("attribute 1 bonus") << "Edit13"
                                           << "Бонус к атрибуту 1" << text;
        // The last two bonus fields are crossed: Edit15 belongs to attribute 2 and Edit14 to
        // attribute 3. Putting these rows in number order without swapping the names would break
        // them.
        QTest::newRow("attribute 2 bonus (Edit15)") << "Edit15"
                                                    << "Бонус к атрибуту 2" << text;
        QTest::newRow("attribute 3 bonus (Edit14)") << "Edit14"
                                                    << "Бонус к атрибуту 3" << text;
        QTest::newRow("minimap switch") << "CheckBox1"
                                        << "Мини карта" << int(QAccessible::CheckBox);
        QTest::newRow("abilities switch") << "CheckBox2"
                                          << "Способности" << int(QAccessible::CheckBox);
        QTest::newRow("export button") << "Button1"
                                       << "Сохранить jpg" << int(QAccessible::Button);
        QTest::newRow("portrait") << "Image108"
                                  << "Портрет" << button;
        // The user counts slots from 1 and the table from 0, so slot 1 is kItemSlots[0]. The
        // number goes into the row's name as well, which keeps the rows apart in the test's
        // output.
        for (int n = 1; n <= kItemSlotCount; ++n) {
            QTest::addRow("slot %d", n)
                << kItemSlots[n - 1].slot << QStringLiteral("Слот %1").arg(n) << button;
            QTest::addRow("remove button %d", n)
                << kItemSlots[n - 1].removeButton << QStringLiteral("Убрать предмет из слота %1").arg(n)
                << button;
        }
        // A cell is a graphic (a click does nothing); its cross a button.
        for (int n = 1; n <= kAbilityCells; ++n) {
            QTest::addRow("ability cell %d", n)
                << kAbilityCellElements[n - 1].cell << QStringLiteral("Способность %1").arg(n)
                << int(QAccessible::Graphic);
            QTest::addRow("remove button of ability cell %d", n)
                << kAbilityCellElements[n - 1].removeButton
                << QStringLiteral("Убрать картинку способности %1").arg(n) << button;
        }
        QTest::newRow("picker") << "Panel1"
                                << "Выбор предмета" << int(QAccessible::Client);
        QTest::newRow("picker's close button") << "Image28"
                                               << "Закрыть выбор предмета" << button;
        for (const auto &row : kItemGrid) {
            for (const char *icon : row) {
                // Empty places in the grid are null pointers. They have no element to look up, so
                // they get no row.
                if (icon)
                    QTest::addRow("icon %s", icon) << icon << itemName(QLatin1String(icon)) << button;
            }
        }
        QTest::newRow("attribute crest") << "Image39"
                                         << "Значок атрибутов" << int(QAccessible::Graphic);
        QTest::newRow("centre section") << "Image1"
                                        << "Центр панели" << int(QAccessible::Graphic);
        QTest::newRow("credit") << "Label1"
                                << "By Quellin" << int(QAccessible::StaticText);
        QTest::newRow("faction caption") << "Label3"
                                         << "Интерфейс:" << int(QAccessible::StaticText);
    }

    void everyElementIsNamed()
    {
        QFETCH(QString, element);
        QFETCH(QString, name);
        QFETCH(int, role);
        QAccessibleInterface *face = accessible(f->form.element(element));
        // These are the names on a fresh form. A slot's name grows by its item once it is filled,
        // which aSlotTellsWhatItHolds() checks.
        QCOMPARE(face->text(QAccessible::Name), name);
        QCOMPARE(int(face->role()), role);
    }

    // The faction box tells its item as its name, as combo boxes do here; a
    // screen reader names it by the caption that labels it.
    void theFactionBoxIsLabelledByItsCaption()
    {
        QAccessibleInterface *box = accessible(f->el("ComboBox1"));
        QCOMPARE(int(box->role()), int(QAccessible::ComboBox));
        // Gives pairs of an interface and its relation, here those that label the box. Exactly one
        // is expected, so that it is clear which caption a screen reader should take.
        const auto labels = box->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), f->el("Label3"));
        QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Интерфейс:"));
        // The box is editable and so contains a line edit, which has an interface of its own. That
        // inner field must carry the caption as well, or a reader that lands on it would have no
        // caption to tell.
        QCOMPARE(accessible(f->el<QComboBox>("ComboBox1")->lineEdit())->text(QAccessible::Name),
                 QStringLiteral("Интерфейс:"));
    }

    // No element in the window's tree is left unnamed, the picker's too.
    void nothingInTheTreeIsUnnamed()
    {
        // The loop below skips what is invisible, so the picker and one ability cell's remove
        // button are shown first; otherwise their names would go unchecked.
        f->form.itemSlots().chooseSlot(1);
        f->form.itemSlots().cells().showRemoveButton(1);
        QList<QAccessibleInterface *> all;
        collect(accessible(f->form.clientArea()), all);
        // Keeps the test from passing on an empty or cut-off walk. With six slots the tree must
        // hold more than the icons plus 12, the slots and their remove buttons.
        QVERIFY(all.size() > kItemIcons + 2 * kItemSlotCount);
        for (QAccessibleInterface *face : all) {
            if (face->state().invisible)
                continue;
            // An interface need not stand for a QObject, so the object can be null; the message
            // then gives the role alone.
            const QObject *object = face->object();
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("%1 (role %2)")
                                    .arg(object ? object->objectName() : QString())
                                    .arg(face->role())));
        }
    }

    // What the tree tells of each element: its object, name and role.
    static QStringList describeTree(QWidget *top)
    {
        // Leaves out the visible state on purpose of the comparison: hidden elements are listed
        // like shown ones, so opening or closing the picker does not by itself change the result.
        QList<QAccessibleInterface *> all;
        collect(accessible(top), all);
        QStringList described;
        for (QAccessibleInterface *face : all) {
            const QObject *object = face->object();
            // An entry reads, for instance, Image28 "Закрыть выбор предмета" 43, where 43 is the
            // number of QAccessible::Button. The same pattern is built by hand in
            // thePickerIsInTheTreeBeforeItOpens(), so the two must change together.
            described << QStringLiteral("%1 \"%2\" %3")
                             .arg(object ? object->objectName() : QString(), face->text(QAccessible::Name))
                             .arg(face->role());
        }
        return described;
    }

    // The picker's icons and close button are in the tree, named, before the
    // picker first opens, as they are once it has.
    void thePickerIsInTheTreeBeforeItOpens()
    {
        const QStringList before = describeTree(f->form.clientArea());
        QStringList picker;
        // The expected run starts with the close button and goes on through the grid row by row.
        // It is built from the manifest and not from the tree, so it does not repeat a mistake of
        // the tree.
        picker << QStringLiteral("Image28 \"Закрыть выбор предмета\" %1").arg(QAccessible::Button);
        for (const auto &row : kItemGrid) {
            for (const char *icon : row) {
                if (icon)
                    picker << QStringLiteral("%1 \"%2\" %3")
                                  .arg(QLatin1String(icon), itemName(QLatin1String(icon)))
                                  .arg(QAccessible::Button);
            }
        }
        const qsizetype at = before.indexOf(picker.first());
        QVERIFY(at >= 0);
        // Takes as many entries as are expected, from the close button on. The icons must
        // therefore follow it directly and in grid order; a stray element among them fails the
        // comparison.
        QCOMPARE(before.mid(at, picker.size()), picker);

        f->form.itemSlots().chooseSlot(1);
        f->form.itemSlots().closePicker();
        // No item is chosen between opening and closing, so the slot keeps its empty name and the
        // two descriptions must be equal from end to end. Icons added late, or added twice, would
        // show here.
        QCOMPARE(describeTree(f->form.clientArea()), before);
    }

    // The picture's buttons are pressed as a click presses them.
    void pressingThePicturesWorksAsAClick()
    {
        ItemSlots &slots = f->form.itemSlots();
        // Each press builds on the one before: the slot becomes active and opens the picker, the
        // icon fills that slot, the close button hides the picker, and the remove button empties
        // the slot. The order cannot be changed freely.
        press(f->image("Image8")); // slot 2
        QCOMPARE(slots.activeSlot(), 2);
        QVERIFY(f->el("Panel1")->isVisible());
        press(f->image("Image23"));
        COMPARE_IMAGES(f->image("Image8")->picture().image(), f->image("Image23")->picture().image());
        QCOMPARE(accessible(f->image("Image8"))->text(QAccessible::Name),
                 QStringLiteral("Слот 2: Боевой топор с шипом на обухе"));
        press(f->image("Image28"));
        QVERIFY(f->el("Panel1")->isHidden());
        press(f->image("Image14")); // slot 2's remove button
        QVERIFY(f->image("Image8")->picture().isNull());
        QCOMPARE(accessible(f->image("Image8"))->text(QAccessible::Name), QStringLiteral("Слот 2"));
        press(f->image("Image108"));
        QCOMPARE(f->prompts.dialogs.size(), 1); // the portrait's file dialog
    }

    // A press returns before the click's work: the portrait's modal file
    // dialog opens after it, as after a click.
    void portraitPressReturnsBeforeItsDialog()
    {
        // Calls the action itself and not press(), which would deliver the posted click at once
        // and hide the order that is tested here.
        accessible(f->image("Image108"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // Still no dialog, although doAction() has returned. A modal dialog run inside the action
        // would hold up the caller, here a screen reader's request, until the user closed it.
        QCOMPARE(f->prompts.dialogs.size(), 0);
        QTRY_COMPARE(f->prompts.dialogs.size(), 1);
    }

    // In the picker opened from the keyboard, the ringed icon is the
    // accessible focus, wherever the ring goes, and only while the picker
    // has the keyboard. (That each move is announced, after the picker's own
    // focus, takes a desktop's accessibility bus: tst_real_accessibility.)
    void theRingedIconIsTheAccessibleFocus()
    {
        ItemSlots &slots = f->form.itemSlots();
        const auto icon = [this](int row, int column) { return f->image(kItemGrid[row][column]); };
        // Looks through the whole grid instead of asking one icon. A result of one name thus also
        // shows that no second icon claims the focus, and an empty list that none does.
        const auto focusedIcons = [this] {
            QStringList focused;
            for (const auto &row : kItemGrid) {
                for (const char *name : row) {
                    if (name && accessible(f->el(name))->state().focused)
                        focused << QLatin1String(name);
                }
            }
            return focused;
        };
        slots.chooseSlot(3); // by a click: no ring
        QCOMPARE(focusedIcons(), QStringList());
        slots.chooseSlotFromKeyboard(3);
        QWidget *picker = f->el("Panel1");
        // The real keyboard focus is on the picker, and the keys below are sent to it. The ringed
        // icon just reports the focused state in the tree.
        QVERIFY(picker->hasFocus());
        QCOMPARE(focusedIcons(), QStringList{kItemGrid[0][0]});
        QCOMPARE(accessible(icon(0, 0))->text(QAccessible::Name), itemName(QLatin1String(kItemGrid[0][0])));

        QTest::keyClick(picker, Qt::Key_Right);
        QCOMPARE(focusedIcons(), QStringList{kItemGrid[0][1]});
        QTest::keyClick(picker, Qt::Key_Down);
        // From (0, 0), Right gives (0, 1) and Down gives (1, 1). The ring that ItemSlots keeps and
        // the focus that the tree tells must name the same icon.
        QCOMPARE(slots.highlightedIcon(), icon(1, 1));
        QCOMPARE(focusedIcons(), QStringList{kItemGrid[1][1]});

        // Enter fills the slot with the icon the focus named.
        QTest::keyClick(picker, Qt::Key_Return);
        QCOMPARE(accessible(f->image("Image6"))->text(QAccessible::Name),
                 QStringLiteral("Слот 3: ") + accessible(icon(1, 1))->text(QAccessible::Name));
        // Away from the picker, no icon is focused; back, the ringed one again.
        f->el("Edit1")->setFocus();
        QCOMPARE(focusedIcons(), QStringList());
        picker->setFocus();
        // The ring kept its place while Edit1 had the focus, so the picker comes back with (1, 1)
        // and not with the first icon.
        QTRY_COMPARE(focusedIcons(), QStringList{kItemGrid[1][1]});
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(focusedIcons(), QStringList());
    }

    // While the panel's menu is open, the window's tree holds it and its
    // items, named and greyed as shown; once it closes it is gone.
    void theOpenMenuIsInTheTree()
    {
        // The expected list below has the paste item greyed, so nothing may be left on the
        // clipboard from another test or from the desktop.
        QGuiApplication::clipboard()->clear();
        QVERIFY(!panelMenuInTree());
        openPanelMenuOver("Image108");
        QAccessibleInterface *menu = panelMenuInTree();
        QVERIFY(menu);
        // The menu found in the tree has to be the very popup on the screen, not another menu
        // object with the same items.
        QCOMPARE(menu->object(), QApplication::activePopupWidget());
        QStringList expected{"Копировать картинку",
                             "Сохранить jpg…",
                             "Сохранить png…",
                             "Загрузить портрет…",
                             "Вставить портрет (disabled)",
                             "Вписать портрет (disabled)",
                             "Заполнить портрет (disabled)",
                             "Кадрировать портрет… (disabled)",
                             "Повернуть портрет влево",
                             "Повернуть портрет вправо",
                             "Выбрать предмет",
                             "Убрать предмет (disabled)",
                             "Сохранить панель…",
                             "Открыть панель…"};
        // Items that other commands add keep these in their order.
        QStringList shown = shownItems(menu);
        // Runs from the end, so that a removal does not shift the entries still to be looked at.
        // An expected item whose state has changed is removed here too, as its text no longer
        // matches, and the comparison then fails because it is missing.
        for (qsizetype i = shown.size() - 1; i >= 0; --i) {
            if (!expected.contains(shown[i]))
                shown.removeAt(i);
        }
        QCOMPARE(shown, expected);
        // Includes the children that shownItems() leaves out: each must lead back to this menu.
        for (int i = 0; i < menu->childCount(); ++i)
            QCOMPARE(menu->child(i)->parent()->object(), menu->object());

        // A submenu opens through its item and lists the slots.
        QAccessibleInterface *choose =
            childNamed(menu, QAccessible::MenuItem, QStringLiteral("Выбрать предмет"));
        QVERIFY(choose);
        // An item with a submenu offers to show it and nothing else; there is no command behind it
        // to press.
        QCOMPARE(choose->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::showMenuAction()});
        choose->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        // The submenu opens some time after doAction() has returned. It is there when the item has
        // one child and that child is the active popup.
        QTRY_VERIFY(choose->childCount() == 1 &&
                    choose->child(0)->object() == QApplication::activePopupWidget());
        QCOMPARE(shownItems(choose->child(0)),
                 (QStringList{"Слот 1", "Слот 2", "Слот 3", "Слот 4", "Слот 5", "Слот 6"}));
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Both popups are closed by now, the submenu first. An interface that stayed behind in the
        // window's tree would be found here.
        QVERIFY(!panelMenuInTree());
    }

    // "Крупнее вдвое" is a check item there: checkable, off at start, and
    // checked once pressed, as its click checks it.
    void twiceSizeIsACheckItem()
    {
        // Looks the item up again at each call. The menu is closed and opened once more in the
        // middle of the test, so an interface from the first opening must not be kept.
        const auto item = [&] {
            return childNamed(panelMenuInTree(), QAccessible::MenuItem, QStringLiteral("Крупнее вдвое"));
        };
        openPanelMenuOver("Image1");
        QVERIFY(item());
        QVERIFY(item()->state().checkable);
        QVERIFY(!item()->state().checked);
        item()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Reads the action behind the item, not the tree, so the press is shown to have changed
        // the program's own state. The second opening then shows that the tree follows that state.
        QVERIFY(f->form.panelMenu().twiceSize->isChecked());
        openPanelMenuOver("Image1");
        QVERIFY(item()->state().checked);
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // An item pressed through the tree is chosen as a click chooses it, once
    // the press has returned: the menu closes, then the command runs.
    void aMenuItemIsPressedAsAClick()
    {
        openPanelMenuOver("Image1");
        QAccessibleInterface *save =
            childNamed(panelMenuInTree(), QAccessible::MenuItem, QStringLiteral("Сохранить jpg…"));
        QVERIFY(save);
        QCOMPARE(save->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f->prompts.dialogs.size(), 0);
        QTRY_COMPARE(f->prompts.dialogs.size(), 1);
        // When the dialog is asked for the menu is already gone, so the two are not open together.
        QVERIFY(!QApplication::activePopupWidget());

        // A greyed item does nothing.
        QGuiApplication::clipboard()->clear();
        openPanelMenuOver("Image108");
        QAccessibleInterface *paste =
            childNamed(panelMenuInTree(), QAccessible::MenuItem, QStringLiteral("Вставить портрет"));
        QVERIFY(paste);
        // A greyed item lists no action, but a caller is not held to that list, so the press is
        // done all the same and must have no effect.
        QVERIFY(paste->actionInterface()->actionNames().isEmpty());
        paste->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Gives a press that was wrongly posted its chance to run. Without this the checks below
        // would pass merely because nothing had been delivered yet.
        QCoreApplication::processEvents();
        // The menu is still open after the press that did nothing, and the copy item is taken from
        // this same menu.
        QVERIFY(QApplication::activePopupWidget());
        QVERIFY(f->prompts.errors.isEmpty());

        QAccessibleInterface *copy =
            childNamed(panelMenuInTree(), QAccessible::MenuItem, QStringLiteral("Копировать картинку"));
        QVERIFY(copy);
        const auto copied = [] {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            return data && data->hasFormat(QStringLiteral("image/jpeg"));
        };
        copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The clipboard was cleared above, so the JPEG format can appear there only once the copy
        // command has run, and that has to be after doAction().
        QVERIFY(!copied());
        QTRY_VERIFY(copied());
        QVERIFY(!QApplication::activePopupWidget());
    }

    // These pictures are scenery: they must list no action. Slots are numbered from 1, so an
    // active slot of 0 means that none was chosen.
    void decorationIsNoButton()
    {
        for (const char *name : {"Image39", "Image1", "Image2", "Image3"}) {
            QAccessibleInterface *face = accessible(f->form.element(QLatin1String(name)));
            QVERIFY(face->actionInterface()->actionNames().isEmpty());
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QVERIFY(f->prompts.dialogs.isEmpty());
        QCOMPARE(f->activeSlot(), 0);
    }

    void tooltips_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("tip");
        QTest::newRow("empty slot") << "Image5"
                                    << "Щёлкните, чтобы выбрать предмет для этого слота";
        QTest::newRow("remove button") << "Image11"
                                       << "Убрать предмет из слота";
        QTest::newRow("portrait")
            << "Image108"
            << "Щелчок: загрузить портрет из файла.\nПравый щелчок: меню с командами портрета.\n"
               "Перетащите сюда файл картинки, чтобы загрузить его.";
        QTest::newRow("icon") << "Image4"
                              << "Длинный меч";
        QTest::newRow("picker's close button") << "Image28"
                                               << "Закрыть выбор предмета";
    }

    void tooltips()
    {
        QFETCH(QString, element);
        QFETCH(QString, tip);
        // The text is compared whole, so the line breaks of the portrait's tip count as well.
        QCOMPARE(f->form.element(element)->toolTip(), tip);
    }

    // A filled slot tells its item, by name and tip; emptied, what a click does.
    void aSlotTellsWhatItHolds()
    {
        ItemSlots &slots = f->form.itemSlots();
        ImageBox *slot = f->image("Image9"); // slot 4
        // Remembered from the slot itself, so this test does not depend on the wording; tooltips()
        // holds that.
        const QString emptyTip = slot->toolTip();
        slots.chooseSlot(4);
        // Calls the box's own press(), not the accessible action, so the slot is filled by the
        // time the call returns and nothing has to be waited for.
        f->image("Image107")->press();
        QCOMPARE(slot->toolTip(), itemName(QStringLiteral("Image107")));
        QCOMPARE(accessible(slot)->text(QAccessible::Name),
                 QStringLiteral("Слот 4: ") + itemName(QStringLiteral("Image107")));
        f->form.projectCommands().clearFields(); // leaves the slots
        QCOMPARE(slot->toolTip(), itemName(QStringLiteral("Image107")));
        f->form.N2Click(nullptr); // "Новый" empties them
        QCOMPARE(slot->toolTip(), emptyTip);
        QCOMPARE(accessible(slot)->text(QAccessible::Name), QStringLiteral("Слот 4"));
    }

    // A tooltip is a window of its own above the panel: the picture is the
    // same with one shown over the portrait.
    void noTooltipInThePicture()
    {
        f->form.pictureCommands().makePicture();
        // A deep copy, so that the second makePicture() cannot alter the image it is compared
        // with.
        const QImage without = f->captureBitmap().copy();
        ImageBox *portrait = f->image("Image108");
        QToolTip::showText(portrait->mapToGlobal(QPoint(10, 10)), portrait->toolTip(), portrait);
        // Until the tip is really on the screen, a second picture would prove nothing.
        QTRY_VERIFY(QToolTip::isVisible());
        f->form.pictureCommands().makePicture();
        COMPARE_IMAGES(f->captureBitmap(), without);
    }
};

// The class with Q_OBJECT stands in a source file and not in a header, so moc's output has to be
// included after it; without that its meta-object would be undefined when linking.
VANTREL_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
