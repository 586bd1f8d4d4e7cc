#include "assets/catalogue.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_main.h"
#include "support/typing.h"
#include "ui/parts/panel_elements.h"
#include "ui/parts/panel_menu.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vantrel;

// The panel with the keyboard alone: the panel's context menu from the
// keyboard, the item picker's keys, the "Проект" menu and the focus ring.
class KeyboardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    PanelMenu *panelMenu() const { return &f->form.panelMenu(); }
    QWidget *picker() const { return f->el("Panel1"); }
    const QWidget *ring() const { return f->form.findChild<QWidget *>(QStringLiteral("KeyboardFrame")); }
    const QWidget *highlight() const
    {
        return f->form.findChild<QWidget *>(QStringLiteral("PickerHighlight"));
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    static QStringList captions(const QMenu *menu)
    {
        QStringList list;
        for (const QAction *action : menu->actions())
            list << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return list;
    }
    // Opens the panel menu from the keyboard and picks the entry of a submenu.
    void chooseFromSubmenu(QAction *submenu, int number)
    {
        press(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(panelMenu()->isVisible());
        for (QAction *entry : submenu->menu()->actions()) {
            if (entry->data().toInt() == number) {
                entry->trigger();
                panelMenu()->close();
                return;
            }
        }
        QFAIL("no such entry");
    }
    const QLabel *searchBox() const { return f->form.findChild<QLabel *>(QStringLiteral("PickerSearch")); }
    QTimer *searchPause() const { return f->form.findChild<QTimer *>(QStringLiteral("PickerSearchPause")); }
    // The picker's icon of the catalogue's item of that name.
    ImageBox *iconNamed(const QString &name) const
    {
        for (const Item &item : itemCatalogue()) {
            if (QString::fromUtf8(item.name) == name)
                return f->image(item.element);
        }
        return nullptr;
    }
    // The highlight rings the icon, which is the one accessible focus among the icons.
    void verifyRinged(ImageBox *icon) const
    {
        QVERIFY(icon);
        QCOMPARE(f->form.itemSlots().highlightedIcon(), icon);
        QVERIFY(highlight()->isVisible());
        QCOMPARE(highlight()->geometry(),
                 QRect(icon->mapTo(&f->form, QPoint()), icon->size()).adjusted(-2, -2, 2, 2));
        for (const Item &item : itemCatalogue()) {
            ImageBox *other = f->image(item.element);
            QCOMPARE(QAccessible::queryAccessibleInterface(other)->state().focused, other == icon);
        }
    }
    // The picker for slot 4 from the keyboard, its ring moved off the first icon.
    void openPickerRingingTheSecondIcon()
    {
        f->form.itemSlots().chooseSlotFromKeyboard(4);
        QCOMPARE(QApplication::focusWidget(), picker());
        press(Qt::Key_Right);
        verifyRinged(f->image("Image23"));
    }
    bool isAllBlack(const QImage &image) const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                    return false;
        return true;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
        // Keys need a focus widget, and that needs an active window. The focus may arrive only
        // after further events, hence the retrying comparison below.
        QApplication::setActiveWindow(&f->form);
        QTRY_COMPARE(QApplication::focusWidget(), f->el("CheckBox1"));
    }
    void cleanup()
    {
        // A check that fails returns from its test at once and can leave a menu open. It is closed
        // while the form still exists.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        f.reset();
    }

    // Anywhere but in an edit field the whole menu opens at the focus, no item highlighted.
    void menuKeysOpenTheWholePanelMenuAtTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10 on a switch") << "CheckBox1" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key on a switch") << "CheckBox2" << int(Qt::Key_Menu) << 0;
        QTest::newRow("Shift+F10 on the button") << "Button1" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void menuKeysOpenTheWholePanelMenuAtTheFocus()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QWidget *focused = f->form.element(focus);
        focused->setFocus(Qt::TabFocusReason);
        press(key, Qt::KeyboardModifiers(modifiers));
        PanelMenu *menu = panelMenu();
        QVERIFY(menu->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QVERIFY(menu->loadPortrait->isVisible());
        QVERIFY(menu->pastePortrait->isVisible());
        QCOMPARE(menu->activeAction(), nullptr);
        // A popup's geometry is in screen coordinates, so the centre of the focused widget is
        // mapped to the screen before the two are compared.
        QVERIFY(menu->geometry().contains(focused->mapToGlobal(focused->rect().center())));
        const QStringList items = captions(menu);
        const qsizetype choose = items.indexOf(QStringLiteral("Выбрать предмет"));
        // indexOf() gives -1 for a missing entry, and 0 would leave nothing in front of it. Above
        // 0, choose - 1 is a valid start for the three entries compared next.
        QVERIFY(choose > 0);
        QCOMPARE(items.mid(choose - 1, 3),
                 (QStringList{QStringLiteral("—"), QStringLiteral("Выбрать предмет"),
                              QStringLiteral("Убрать предмет")}));
        QVERIFY(items.indexOf(QStringLiteral("Загрузить портрет…")) < choose);
    }

    // An edit field (and the faction box's text) keep their own text menu.
    void anEditFieldKeepsItsTextMenu_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("damage") << "Edit1";
        QTest::newRow("hero name") << "Edit10";
        QTest::newRow("faction box") << "ComboBox1";
    }

    void anEditFieldKeepsItsTextMenu()
    {
        QFETCH(QString, focus);
        f->form.element(focus)->setFocus(Qt::TabFocusReason);
        QWidget *opened = nullptr;
        // A null opened could mean that the timer has not run or that no menu came up; this flag
        // tells the two apart.
        bool looked = false;
        // A menu may run its own loop: what opened is looked at and closed from there.
        QTimer::singleShot(0, this, [&opened, &looked] {
            looked = true;
            opened = QApplication::activePopupWidget();
            if (opened)
                opened->close();
        });
        press(Qt::Key_F10, Qt::ShiftModifier);
        // If the key press returned without running a loop of its own, the timer is still pending,
        // and the retry processes events until it fires.
        QTRY_VERIFY(looked);
        QVERIFY(opened);
        // Only the address is compared, since a closed text menu may already have deleted itself.
        QVERIFY(opened != panelMenu());
        QVERIFY(!panelMenu()->isVisible());
    }

    void slotSubmenusFollowTheSlots()
    {
        PanelMenu *menu = panelMenu();
        press(Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(menu->chooseItem->menu()->actions().size(), kItemSlotCount);
        QCOMPARE(menu->chooseItem->menu()->actions().first()->text(), QStringLiteral("Слот 1"));
        QVERIFY(!menu->removeItem->isEnabled());
        QVERIFY(menu->removeItem->menu()->isEmpty());
        menu->close();

        // Choosing a slot and pressing an icon fills it. The menu is closed meanwhile and opened
        // again afterwards, so the checks read what a new opening shows.
        f->form.itemSlots().chooseSlot(3);
        f->image("Image4")->press();
        f->form.itemSlots().chooseSlot(6);
        f->image("Image107")->press();
        press(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(menu->removeItem->isEnabled());
        // This submenu lists filled slots only, so its first entry is slot 3. The other submenu
        // lists every slot, which puts slot 3 at index 2.
        QCOMPARE(captions(menu->removeItem->menu()),
                 (QStringList{QStringLiteral("Слот 3: Длинный меч"),
                              QStringLiteral("Слот 6: Книга в красном переплёте с самоцветом")}));
        QCOMPARE(captions(menu->chooseItem->menu()).at(2), QStringLiteral("Слот 3: Длинный меч"));
        menu->removeItem->menu()->actions().first()->trigger();
        QVERIFY(f->image("Image6")->picture().isNull());   // slot 3
        QVERIFY(!f->image("Image10")->picture().isNull()); // slot 6
    }

    // Each path of arrow keys from the first icon, and where the highlight ends.
    void arrowKeysMoveTheHighlight_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("icon");
        const int left = Qt::Key_Left, right = Qt::Key_Right, up = Qt::Key_Up, down = Qt::Key_Down;
        QTest::newRow("no key") << QList<int>{} << "Image4";
        QTest::newRow("right") << QList<int>{right} << "Image23";
        QTest::newRow("down") << QList<int>{down} << "Image22";
        QTest::newRow("right, down, left") << QList<int>{right, down, left} << "Image22";
        QTest::newRow("stops at the left edge") << QList<int>{left, up} << "Image4";
        // Round brackets make a list of six equal keys; braces would make a list of two numbers, 6
        // and the key code.
        QTest::newRow("stops at the bottom") << QList<int>(6, down) << "Image17";
        QTest::newRow("stops before the empty cells") << QList<int>(20, right) << "Image102";
        // The inner brackets join both lists into one value. Without them the second list would be
        // streamed into the row as its next column.
        QTest::newRow("the last column's only icon")
            << (QList<int>(4, down) << QList<int>(20, right)) << "Image107";
        QTest::newRow("up over the empty cells stays")
            << (QList<int>(4, down) << QList<int>(20, right) << up) << "Image107";
    }

    void arrowKeysMoveTheHighlight()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, icon);
        chooseFromSubmenu(panelMenu()->chooseItem, 2);
        QCOMPARE(f->activeSlot(), 2);
        QVERIFY(picker()->isVisible());
        QCOMPARE(QApplication::focusWidget(), picker());
        // In the "no key" row nothing is pressed, so the highlight must already sit on the first
        // icon once the picker opens from the keyboard.
        for (int key : keys)
            press(key);
        QCOMPARE(f->form.itemSlots().highlightedIcon(), f->image(qPrintable(icon)));
        QVERIFY(highlight()->isVisible());
        // The icon's rectangle is mapped to the form and then grown by 2 pixels on each side; an
        // icon of 38 by 38 would get a frame of 42 by 42.
        const QRect onIcon(f->image(qPrintable(icon))->mapTo(&f->form, QPoint()),
                           f->image(qPrintable(icon))->size());
        QCOMPARE(highlight()->geometry(), onIcon.adjusted(-2, -2, 2, 2));
    }

    // Enter fills the slot and the picker stays, as for clicks; Esc closes it
    // and gives the keyboard back.
    void enterFillsTheSlotEscCloses()
    {
        f->el("Button1")->setFocus(Qt::TabFocusReason);
        chooseFromSubmenu(panelMenu()->chooseItem, 5);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        ImageBox *slot = f->image("Image7"); // slot 5
        COMPARE_IMAGES(slot->picture().image(), f->image("Image23")->picture().image());
        QCOMPARE(f->form.itemSlots().cells().caption(5),
                 QStringLiteral("Слот 5: Боевой топор с шипом на обухе"));
        QVERIFY(picker()->isVisible());
        press(Qt::Key_Down);
        press(Qt::Key_Enter, Qt::KeypadModifier);
        COMPARE_IMAGES(slot->picture().image(), f->image("Image30")->picture().image());
        press(Qt::Key_Escape);
        QVERIFY(picker()->isHidden());
        QVERIFY(!highlight()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->el("Button1"));
    }

    // Typing rings the first item of the catalogue whose name holds what was
    // typed so far, in any case, "е" for "ё"; where nothing does, the ring
    // stays where it was (the second icon, or the last item found).
    void typedLettersRingTheFirstItemNamedSo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("item"); // empty: the ring stays on the second icon
        // clang-format off
        QTest::newRow("a word") << "меч" << "Длинный меч";
        QTest::newRow("capitals") << "МЕЧ" << "Длинный меч";
        QTest::newRow("mixed case") << "мЕч" << "Длинный меч";
        QTest::newRow("inside a name") << "сапфир" << "Широкий меч с сапфиром";
        QTest::newRow("a capital in the name") << "синее" << "Синее зелье в квадратной бутылке";
        QTest::newRow("the first of several") << "зелье" << "Красное зелье в круглой колбе";
        QTest::newRow("words with a space") << "лук с" << "Короткий лук с наложенной стрелой";
        QTest::newRow("е for ё") << "темный" << "Тёмный топор-полумесяц с ядовитым лезвием";
        QTest::newRow("ё as written") << "Тёмн" << "Тёмный топор-полумесяц с ядовитым лезвием";
        QTest::newRow("the last icon") << "книга" << "Книга в красном переплёте с самоцветом";
        QTest::newRow("a column further right") << "руной" << "Тёмный ростовой щит с шипами и руной";
        QTest::newRow("no such letter") << "ъ" << "";
        QTest::newRow("Latin letters, in no name") << "Sword" << "";
        QTest::newRow("a letter past a match") << "сапфирz" << "Широкий меч с сапфиром";
        QTest::newRow("a leading space is no search") << " меч" << "Длинный меч";
        // clang-format on
    }

    void typedLettersRingTheFirstItemNamedSo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, item);
        openPickerRingingTheSecondIcon();
        typeText(picker(), typed);
        verifyRinged(item.isEmpty() ? f->image("Image23") : iconNamed(item));
        QVERIFY(searchBox()->isVisible());
        QCOMPARE(searchBox()->text(), typed.trimmed());
        QCOMPARE(searchBox()->accessibleName(), QStringLiteral("Поиск предмета"));
        // At the picker's lower right, clear of the ring.
        const QRect box = searchBox()->geometry();
        const QRect pickerRect(picker()->mapTo(&f->form, QPoint()), picker()->size());
        QVERIFY(pickerRect.contains(box));
        QVERIFY(box.right() > pickerRect.right() - 8);
        QVERIFY(box.bottom() > pickerRect.center().y());
        QVERIFY(!box.intersects(highlight()->geometry()));
        QCOMPARE(f->activeSlot(), 4);
        QVERIFY(f->image("Image9")->picture().isNull()); // slot 4: typing fills nothing

        press(Qt::Key_Return);
        COMPARE_IMAGES(f->image("Image9")->picture().image(),
                       f->form.itemSlots().highlightedIcon()->picture().image());
    }

    // Backspace searches again for what is left; a pause of a second drops
    // the text, and the next letter starts anew; Esc drops it first, and
    // closes the picker the second time.
    void backspacePauseAndEscEditTheSearch()
    {
        QTimer *pause = searchPause();
        QVERIFY(pause);
        QCOMPARE(pause->interval(), 1000);
        openPickerRingingTheSecondIcon();
        QVERIFY(!searchBox()->isVisible());

        typeText(picker(), QStringLiteral("лук с"));
        verifyRinged(iconNamed(QStringLiteral("Короткий лук с наложенной стрелой")));
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        QCOMPARE(searchBox()->text(), QStringLiteral("лук"));
        verifyRinged(iconNamed(QStringLiteral("Длинный лук")));
        press(Qt::Key_Backspace);
        verifyRinged(iconNamed(QStringLiteral("Тёмный топор-полумесяц с ядовитым лезвием"))); // "лу"
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        QVERIFY(!searchBox()->isVisible()); // nothing left: the ring stays where "л" put it
        verifyRinged(iconNamed(QStringLiteral("Длинный меч")));

        // Each letter restarts the pause; once it runs out, a new search.
        pause->setInterval(50);
        typeText(picker(), QStringLiteral("щит"));
        QVERIFY(pause->isActive());
        verifyRinged(iconNamed(QStringLiteral("Круглый деревянный щит")));
        QTRY_VERIFY(!searchBox()->isVisible());
        typeText(picker(), QStringLiteral("плащ"));
        QCOMPARE(searchBox()->text(), QStringLiteral("плащ"));
        verifyRinged(iconNamed(QStringLiteral("Красный плащ с самоцветной застёжкой")));
        pause->setInterval(1000);

        press(Qt::Key_Escape);
        QVERIFY(picker()->isVisible());
        QVERIFY(!searchBox()->isVisible());
        verifyRinged(iconNamed(QStringLiteral("Красный плащ с самоцветной застёжкой")));
        typeText(picker(), QStringLiteral("кн")); // after Esc, a new search
        verifyRinged(iconNamed(QStringLiteral("Книга в красном переплёте с самоцветом")));
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QVERIFY(picker()->isHidden());
        QVERIFY(!searchBox()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->el("CheckBox1"));
    }

    // Mouse clicks on icons fill the slot as before, with a search typed.
    // The picker opened by a click takes the letters that the focused
    // control leaves (a switch, the button), and with them the keyboard
    // until Esc; an edit field keeps its typing.
    void clicksAndFieldsAreAsBefore_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("takesText");
        QTest::newRow("a switch") << "CheckBox2" << false;
        QTest::newRow("the button") << "Button1" << false;
        QTest::newRow("the hero's name") << "Edit10" << true;
        QTest::newRow("the faction box") << "ComboBox1" << true;
    }

    void clicksAndFieldsAreAsBefore()
    {
        QFETCH(QString, focus);
        QFETCH(bool, takesText);
        openPickerRingingTheSecondIcon();
        typeText(picker(), QStringLiteral("книга"));
        QTest::mouseClick(f->image("Image50"), Qt::LeftButton, {}, QPoint(5, 5));
        COMPARE_IMAGES(f->image("Image9")->picture().image(), f->image("Image50")->picture().image());
        QVERIFY(picker()->isVisible());
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QVERIFY(picker()->isHidden());

        QWidget *focused = f->el(qPrintable(focus));
        focused->setFocus(Qt::MouseFocusReason);
        if (auto *field = qobject_cast<QLineEdit *>(focused))
            field->end(false); // as a click after the text puts the cursor
        const auto typedText = [focused] {
            auto *combo = qobject_cast<QComboBox *>(focused);
            return combo ? combo->currentText() : focused->property("text").toString();
        };
        const QString before = typedText();
        QTest::mouseClick(f->image("Image8"), Qt::LeftButton, {}, QPoint(5, 5)); // slot 2
        QVERIFY(picker()->isVisible());
        for (const QChar letter : QStringLiteral("щит"))
            typeText(QApplication::focusWidget(), letter); // where the keyboard is, letter by letter
        if (takesText) {
            QCOMPARE(typedText(), before + QStringLiteral("щит"));
            QVERIFY(!searchBox()->isVisible());
            QCOMPARE(f->form.itemSlots().highlightedIcon(), nullptr);
            return;
        }
        QCOMPARE(typedText(), before);
        QCOMPARE(QApplication::focusWidget(), picker());
        QCOMPARE(searchBox()->text(), QStringLiteral("щит"));
        verifyRinged(iconNamed(QStringLiteral("Круглый деревянный щит")));
        press(Qt::Key_Return);
        COMPARE_IMAGES(f->image("Image8")->picture().image(), f->image("Image50")->picture().image());
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QVERIFY(picker()->isHidden());
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // A click on the close button ends the keyboard's turn too.
    void closingThePickerByMouseGivesTheKeyboardBack()
    {
        f->el("CheckBox2")->setFocus(Qt::TabFocusReason);
        chooseFromSubmenu(panelMenu()->chooseItem, 1);
        QTest::mouseClick(f->image("Image28"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(picker()->isHidden());
        // The focus returns to where it was when the menu was opened, though the mouse and not Esc
        // ended the picker.
        QCOMPARE(QApplication::focusWidget(), f->el("CheckBox2"));
        QVERIFY(!highlight()->isVisible());
    }

    void f10OpensTheProjectMenu()
    {
        press(Qt::Key_F10);
        auto *project = f->form.findChild<QMenu *>(QStringLiteral("N1"));
        // The menu may appear only after the key press has returned, so its visibility is polled.
        QTRY_VERIFY(project->isVisible());
        QCOMPARE(f->form.menuBar()->activeAction(), project->menuAction());
        press(Qt::Key_Escape);
    }

    // From F10 on, the menu bar keeps the keyboard until it is left: the
    // arrows reach "О программе" and "Выход", Return there acts as a click,
    // and no key nor shortcut reaches the focused control meanwhile.
    void menuBarKeepsTheKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");     // with their modifiers, each sent where the keyboard is
        QTest::addColumn<QString>("highlighted"); // the bar's item's caption, empty for none
        QTest::addColumn<bool>("dropDownOpen");
        QTest::addColumn<int>("faction"); // of the focused faction box
        QTest::addColumn<bool>("closed");
        const int f10 = Qt::Key_F10;
        const int right = Qt::Key_Right;
        QTest::newRow("Right onto О программе, then Down")
            << QList<int>{f10, right, Qt::Key_Down} << "О программе" << false << 0 << false;
        QTest::newRow("onto Выход, then letters and arrows")
            << QList<int>{f10, right, right, Qt::Key_N, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home} << "Выход"
            << false << 0 << false;
        QTest::newRow("Left from Проект onto Выход")
            << QList<int>{f10, Qt::Key_Left} << "Выход" << false << 0 << false;
        QTest::newRow("Right past Выход opens Проект")
            << QList<int>{f10, right, right, right} << "Проект" << true << 0 << false;
        QTest::newRow("no shortcut meanwhile")
            << QList<int>{f10, right, int(Qt::SHIFT | Qt::Key_F10), Qt::Key_Menu} << "О программе" << false
            << 0 << false;
        QTest::newRow("Escape gives the keyboard back")
            << QList<int>{f10, right, Qt::Key_Escape, Qt::Key_Down} << "" << false << 1 << false;
        QTest::newRow("F10 gives the keyboard back")
            << QList<int>{f10, right, f10, Qt::Key_Down} << "" << false << 1 << false;
        QTest::newRow("Return on О программе acts as its click")
            << QList<int>{f10, right, Qt::Key_Return, Qt::Key_Down} << "" << false << 1 << false;
        QTest::newRow("Return on Выход ends")
            << QList<int>{f10, right, right, Qt::Key_Return} << "" << false << 0 << true;
        QTest::newRow("Space on Выход ends")
            << QList<int>{f10, Qt::Key_Left, Qt::Key_Space} << "" << false << 0 << true;
    }

    void menuBarKeepsTheKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, highlighted);
        QFETCH(bool, dropDownOpen);
        QFETCH(int, faction);
        QFETCH(bool, closed);
        auto *factionBox = f->el("ComboBox1");
        factionBox->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), factionBox);
        for (const int key : keys) {
            QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        }
        QAction *active = f->form.menuBar()->activeAction();
        QCOMPARE(active ? active->text() : QString(), highlighted);
        QCOMPARE(QApplication::activePopupWidget() != nullptr, dropDownOpen);
        if (dropDownOpen)
            QCOMPARE(QApplication::activePopupWidget(), active->menu());
        QVERIFY(!panelMenu()->isVisible());
        QCOMPARE(qobject_cast<QComboBox *>(factionBox)->currentIndex(), faction);
        QCOMPARE(f->form.isVisible(), !closed);
    }

    // The ring shows after Tab, not after a click, and goes with the focus.
    void focusRingFollowsTheKeyboard()
    {
        QVERIFY(!ring()->isVisible()); // the start-up focus is no keyboard use
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        QWidget *edit2 = f->el("Edit2");
        QCOMPARE(QApplication::focusWidget(), edit2);
        QVERIFY(ring()->isVisible());
        QCOMPARE(ring()->geometry(),
                 QRect(edit2->mapTo(&f->form, QPoint()), edit2->size()).adjusted(-2, -2, 2, 2));
        press(Qt::Key_Tab);
        // Growing a rectangle equally on all sides leaves its centre in place, so the centres can
        // be compared without the 2-pixel margin.
        QCOMPARE(ring()->geometry().center(),
                 f->el("Edit3")->mapTo(&f->form, f->el("Edit3")->rect().center()));

        f->form.setAttribute(Qt::WA_KeyboardFocusChange, false); // as after the mouse
        f->edit(10)->setFocus(Qt::MouseFocusReason);
        QVERIFY(!ring()->isVisible());
    }

    // The ring and the picker's highlight are drawn on the window, but the
    // picture is the same as without them.
    void ringAndHighlightStayOutOfThePicture()
    {
        QWidget *edit8 = f->el("Edit8");
        edit8->setFocus(Qt::MouseFocusReason);
        f->form.pictureCommands().makePicture();
        const QImage withoutRing = f->captureBitmap().copy();
        const QImage screenWithout = f->form.grab().toImage();

        // As Tab leaves it, without the selection that Tab makes in a field.
        f->form.setAttribute(Qt::WA_KeyboardFocusChange, true);
        f->el("Edit9")->setFocus(Qt::OtherFocusReason);
        edit8->setFocus(Qt::OtherFocusReason);
        QVERIFY(ring()->isVisible());
        QVERIFY(f->form.grab().toImage() != screenWithout);
        f->form.pictureCommands().makePicture();
        COMPARE_IMAGES(f->captureBitmap(), withoutRing);

        f->el("CheckBox1")->setFocus(Qt::TabFocusReason);
        chooseFromSubmenu(panelMenu()->chooseItem, 1);
        // The bottom row's ring reaches the picture's top rows.
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Down);
        QVERIFY(highlight()->isVisible());
        const QRect picture = f->form.pictureCommands().pictureRect().translated(f->form.clientArea()->pos());
        QVERIFY(highlight()->geometry().intersects(picture));
        f->form.pictureCommands().makePicture();
        const QImage withHighlight = f->captureBitmap().copy();
        f->el("CheckBox1")->setFocus(Qt::MouseFocusReason); // the picker stays open, unhighlighted
        QVERIFY(picker()->isVisible());
        QVERIFY(!highlight()->isVisible());
        f->form.pictureCommands().makePicture();
        QVERIFY(!isAllBlack(withHighlight));
        COMPARE_IMAGES(withHighlight, f->captureBitmap());

        // Nor is the box of what was typed to find an item.
        picker()->setFocus(Qt::OtherFocusReason);
        typeText(picker(), QStringLiteral("щит"));
        QVERIFY(searchBox()->isVisible());
        f->form.pictureCommands().makePicture();
        COMPARE_IMAGES(withHighlight, f->captureBitmap());
    }
};

VANTREL_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
