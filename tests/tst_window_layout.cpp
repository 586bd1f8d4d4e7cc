/*
 * Checks the form's window against fixed expected values: element geometry, which element lies on
 * top at a point, mouse routing, tab order, menus, fonts and caption sizes. Each test works on a
 * new, already shown FormFixture, so it may show elements, switch faction or close the window
 * without affecting the next one. Points are written in client area coordinates; hit tests use
 * them directly, while mouse events are first translated to window coordinates and sent to the
 * native window, so that Qt itself picks the receiver. Several tests loop over the
 * windowElements() table, so new rows there are covered without edits here.
 */
#include "assets/picture_manifest.h"
#include "support/form_fixture.h"
#include "support/test_main.h"
#include "ui/widgets/label_box.h"
#include "ui/widgets/look.h"
#include "ui/window/window_description.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

using namespace vantrel;

// Qt Test runs the private slots as tests and pairs a slot with its "_data" namesake. The helpers
// stand above that section so that they are not run as tests themselves.
class WindowLayoutTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    // The named element that a point of the client area belongs to, or "" for
    // the client area itself.
    QString elementAt(QPoint point) const
    {
        // childAt gives the deepest visible child, which can be an inner part of a compound
        // widget, so the walk climbs the parents until a name from the table matches. Hidden
        // widgets are passed over, and a point on no child gives null and so the empty result.
        for (QWidget *w = f->form.clientArea()->childAt(point); w; w = w->parentWidget()) {
            for (const ElementSpec &row : windowElements()) {
                if (w->objectName() == QLatin1String(row.name))
                    return w->objectName();
            }
        }
        return {};
    }

    // The client area starts below the menu bar, so a client point lies lower in window
    // coordinates by the height of that bar.
    QPoint inWindow(QPoint clientPoint) const { return f->form.clientArea()->mapTo(&f->form, clientPoint); }
    // Sent to the window handle and not to a widget, so Qt's own dispatch decides who gets the
    // move. The handle exists only once the window has been created natively, which showing it in
    // init ensures.
    void moveTo(QPoint clientPoint) { QTest::mouseMove(f->form.windowHandle(), inWindow(clientPoint)); }
    void clickAt(QPoint clientPoint)
    {
        QTest::mouseClick(f->form.windowHandle(), Qt::LeftButton, {}, inWindow(clientPoint));
    }

    // Reads the element's own hidden flag, which does not depend on whether its parent is visible.
    bool isShown(const char *name) const { return !f->el(name)->isHidden(); }

private Q_SLOTS:
    // Runs before each test and again before each data row, so elements shown for one row are
    // hidden again for the next. A failure here skips the test.
    void init()
    {
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    void cleanup() { f.reset(); }

    void windowProperties()
    {
        QCOMPARE(f->form.objectName(), QStringLiteral("Form1"));
        QCOMPARE(f->form.windowTitle(), QStringLiteral("Vantrel 0.5 Beta"));
        QCOMPARE(f->form.clientArea()->size(), QSize(799, 346));
        QCOMPARE(f->form.clientArea()->mapTo(&f->form, QPoint(0, 0)), QPoint(0, f->form.menuBar()->height()));
        QCOMPARE(f->form.clientArea()->palette().color(QPalette::Window), look::clBlack);
        // The window cannot be made smaller than its designed size; it can still grow, as the
        // maximising test needs.
        QCOMPARE(f->form.minimumSize(), f->form.size());
    }

    // Maximised, every element keeps its place at the client area's top-left
    // and the area added to the right and below is black; restored, the
    // window has its size again.
    void maximisingAddsBlackClientArea()
    {
        // Size and places are recorded before the state changes, since they are the reference for
        // both later comparisons.
        const QSize designed = f->form.size();
        QHash<QString, QRect> places;
        for (const ElementSpec &row : windowElements())
            places.insert(QLatin1String(row.name), f->el(row.name)->geometry());

        f->form.setWindowState(Qt::WindowMaximized);
        // The window system applies the state change asynchronously, so the check is retried.
        // Growth in one direction is enough to go on.
        QTRY_VERIFY(f->form.clientArea()->width() > 799 || f->form.clientArea()->height() > 346);
        QCOMPARE(f->form.clientArea()->mapTo(&f->form, QPoint(0, 0)), QPoint(0, f->form.menuBar()->height()));
        for (const ElementSpec &row : windowElements())
            QCOMPARE(f->el(row.name)->geometry(), places.value(QLatin1String(row.name)));
        const QImage client = f->form.clientArea()->grab().toImage();
        // The right strip has the full height and the lower strip the full width, so they overlap
        // in the corner. For a client area of 1280 by 1000 they are 481 by 1000 at x 799 and 1280
        // by 654 at y 346. If one direction did not grow, its strip is empty and its loops do not
        // run: with width 0, right() is 798, below left() at 799.
        for (const QRect &added : {QRect(799, 0, client.width() - 799, client.height()),
                                   QRect(0, 346, client.width(), client.height() - 346)}) {
            for (int y = added.top(); y <= added.bottom(); ++y)
                for (int x = added.left(); x <= added.right(); ++x)
                    QCOMPARE(client.pixel(x, y), QColor(look::clBlack).rgb());
        }

        f->form.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(f->form.size(), designed);
        QCOMPARE(f->form.clientArea()->size(), QSize(799, 346));
    }

    void everyElementExistsOnce()
    {
        // Every element once on the client area or the picker, an item icon in
        // each filled cell of the picker's grid, the menu with its six items,
        // and seven file dialogs.
        QSet<QString> names;
        for (const ElementSpec &row : windowElements()) {
            QVERIFY2(!names.contains(QLatin1String(row.name)), row.name);
            names.insert(QLatin1String(row.name));
            QCOMPARE(f->el(row.name)->objectName(), QLatin1String(row.name));
        }
        QCOMPARE(names.size(), qsizetype(windowElements().size()));
        QCOMPARE(menuItems().size(), size_t(6));
        QCOMPARE(fileDialogs().size(), size_t(8));
        // Item icons are counted by their shared click handler and not by name, so an icon wired
        // to another handler makes the count fall short.
        int icons = 0;
        for (const ElementSpec &row : windowElements())
            icons += row.onClick == &TForm1::Image4Click;
        QCOMPARE(icons, kItemIcons);
    }

    void lookingUpAnElementIsChecked()
    {
        // Three ways a lookup must throw: a name that does not exist, a name in the wrong case,
        // and a right name asked for as the wrong widget type. The last line shows that the
        // correct name and type succeed.
        QVERIFY_THROWS_EXCEPTION(Error, f->form.element(QStringLiteral("Image113")));
        QVERIFY_THROWS_EXCEPTION(Error, f->form.element(QStringLiteral("image5")));
        QVERIFY_THROWS_EXCEPTION(Error, f->form.element<QCheckBox>(QStringLiteral("Image5")));
        QCOMPARE(f->form.element<ImageBox>(QStringLiteral("Image5"))->objectName(), QStringLiteral("Image5"));
    }

    void panelGeometryTheExportReliesOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        // The two factions' pictures share the same rectangles, so only visibility and stacking
        // tell them apart. Each section ends at the client area's lower edge: 176 + 170, 187 + 159
        // and 189 + 157 are all 346.
        QTest::newRow("minimap, first faction") << "Image2" << QRect(0, 176, 213, 170);
        QTest::newRow("minimap, second faction") << "Image110" << QRect(0, 176, 213, 170);
        // Covers columns 213 to 616, and the abilities section starts at 616, so the two share one
        // column. Which of them shows there is checked by the hit tests below.
        QTest::newRow("centre, first faction") << "Image1" << QRect(213, 187, 404, 159);
        QTest::newRow("centre, second faction") << "Image111" << QRect(213, 187, 404, 159);
        QTest::newRow("abilities, first faction") << "Image3" << QRect(616, 189, 183, 157);
        QTest::newRow("abilities, second faction") << "Image112" << QRect(616, 189, 183, 157);
        QTest::newRow("portrait") << "Image108" << QRect(223, 248, 64, 64);
        QTest::newRow("item picker") << "Panel1" << QRect(176, 8, 617, 169);
        // The cells form four columns and three rows at a pitch of 42 pixels: 627 + 3 * 42 = 753
        // for the fourth column, 218 + 42 = 260 for the second row and 218 + 2 * 42 = 302 for the
        // third.
        QTest::newRow("first ability cell") << "AbilityCell1" << QRect(627, 218, 34, 34);
        QTest::newRow("end of the first row of cells") << "AbilityCell4" << QRect(753, 218, 34, 34);
        QTest::newRow("start of the second row of cells") << "AbilityCell5" << QRect(627, 260, 34, 34);
        QTest::newRow("last ability cell") << "AbilityCell12" << QRect(753, 302, 34, 34);
        // On its cell, in the cell's top right corner as a slot's is.
        QTest::newRow("remove button of a cell") << "AbilityCellRemove12" << QRect(22, 2, 10, 10);
    }

    void sectionsReachTheBottomOfTheClientArea()
    {
        // QRect::bottom() is top + height - 1, the last row inside the rectangle, hence the
        // comparison with 345 for a height of 346.
        for (const char *name : {"Image1", "Image2", "Image3", "Image110", "Image111", "Image112"})
            QCOMPARE(f->el(name)->geometry().bottom(), f->form.clientArea()->height() - 1);
    }

    void panelGeometryTheExportReliesOn()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        // geometry() is relative to the parent widget, so a remove button that is a child of its
        // cell is compared in the cell's coordinates, not the client area's.
        QCOMPARE(f->form.element(name)->geometry(), rect);
    }

    void removeButtonsSitInTheTopRightOfTheirSlots()
    {
        // The button numbers do not follow the slot numbers, so each pair is spelled out.
        const std::pair<const char *, const char *> pairs[] = {{"Image5", "Image11"}, {"Image8", "Image14"},
                                                               {"Image6", "Image12"}, {"Image9", "Image13"},
                                                               {"Image7", "Image16"}, {"Image10", "Image15"}};
        for (auto [slot, button] : pairs) {
            const QRect s = f->el(slot)->geometry(), b = f->el(button)->geometry();
            QCOMPARE(s.size(), QSize(32, 32));
            QCOMPARE(b.size(), QSize(10, 10));
            QVERIFY2(s.contains(b), button);
            QCOMPARE(b.top() - s.top(), 2);
            // At offset 20 a 10 pixel button leaves 2 pixels free to the right in a 32 pixel slot.
            // Image9 is the one exception, with its button a pixel further right.
            QCOMPARE(b.left() - s.left(), qstrcmp(slot, "Image9") == 0 ? 21 : 20);
        }
    }

    void itemPickerGrid()
    {
        for (int row = 0; row < kItemGridRows; ++row) {
            for (int column = 0; column < kItemGridColumns; ++column) {
                const char *name = kItemGrid[row][column];
                // A null entry is an empty cell of the grid.
                if (!name)
                    continue;
                const QRect r = f->el(name)->geometry();
                QCOMPARE(f->el(name)->parentWidget(), f->el("Panel1"));
                // Positions are relative to the picker, with a pitch of 32 from (8, 16): row 1,
                // column 2 is at (72, 48). Only the corner is compared, because the icons differ
                // slightly in size, as the checks below show.
                QCOMPARE(r.topLeft(), QPoint(8 + 32 * column, 16 + 32 * row));
            }
        }
        QCOMPARE(f->el("Image18")->size(), QSize(25, 24));
        QCOMPARE(f->el("Image109")->size(), QSize(24, 25));
        QCOMPARE(f->el("Image4")->size(), QSize(24, 24));
        QCOMPARE(f->el("Image28")->geometry(), QRect(606, 1, 10, 10));
    }

    void whatAPointShows_data()
    {
        QTest::addColumn<QPoint>("point");
        // Names to show before the hit test, for elements that start hidden.
        QTest::addColumn<QStringList>("shown"); // elements made visible first
        QTest::addColumn<QString>("element");

        // This row and the next use the same point, and only the button's visibility differs:
        // hidden, it must let the slot beneath be found.
        QTest::newRow("hidden remove button: the slot") << QPoint(540, 240) << QStringList{} << "Image5";
        QTest::newRow("shown remove button") << QPoint(540, 240) << QStringList{"Image11"} << "Image11";
        QTest::newRow("credit label over the centre") << QPoint(400, 190) << QStringList{} << "Label2";
        // With the next row this pins the bonus field's left edge, which must lie after x 381 and
        // no later than x 383.
        QTest::newRow("bonus field over its base field") << QPoint(383, 285) << QStringList{} << "Edit11";
        QTest::newRow("base field left of its bonus") << QPoint(381, 285) << QStringList{} << "Edit1";
        QTest::newRow("armour bonus over armour") << QPoint(368, 315) << QStringList{} << "Edit12";
        QTest::newRow("damage bonus over the attribute icon")
            << QPoint(409, 285) << QStringList{} << "Edit11";
        QTest::newRow("attribute icon") << QPoint(420, 300) << QStringList{} << "Image39";
        QTest::newRow("speed field over the third attribute") << QPoint(440, 328) << QStringList{} << "Edit6";
        QTest::newRow("abilities over centre at x 616") << QPoint(616, 250) << QStringList{} << "Image3";
        QTest::newRow("centre section") << QPoint(300, 200) << QStringList{} << "Image1";
        // The picker covers rows 8 to 176 and the minimap starts at row 176, so they share exactly
        // one row, and the picker must win it when shown.
        QTest::newRow("picker over the minimap's top row")
            << QPoint(200, 176) << QStringList{"Panel1"} << "Panel1";
        QTest::newRow("minimap's top row") << QPoint(200, 176) << QStringList{} << "Image2";
        QTest::newRow("bare window") << QPoint(400, 100) << QStringList{} << "";
        // One row above the centre section, which starts at y 187.
        QTest::newRow("above the centre section") << QPoint(300, 186) << QStringList{} << "";
    }

    void whatAPointShows()
    {
        QFETCH(QPoint, point);
        QFETCH(QStringList, shown);
        QFETCH(QString, element);
        for (const QString &name : shown)
            f->form.element(name)->show();
        QCOMPARE(elementAt(point), element);
    }

    void secondFactionShowsTheCentreAtColumn616()
    {
        // Selecting the second entry swaps the section pictures. At the shared column 616 the
        // centre now wins, the reverse of the first faction, where the abilities section does.
        f->el<QComboBox>("ComboBox1")->setCurrentIndex(1);
        QCOMPARE(elementAt({616, 250}), QStringLiteral("Image111"));
        QCOMPARE(elementAt({100, 300}), QStringLiteral("Image110"));
    }

    void mouseMovesStopAtTheElementUnderThePointer()
    {
        // Hovering over the slot shows its remove button, which gives the following moves
        // something to hide.
        moveTo({530, 250}); // slot Image5
        QVERIFY(isShown("Image11"));
        // These points all lie within the centre picture's rectangle. If one of these elements let
        // the move through to that picture, Image11 would be hidden, as the move to (300, 200)
        // shows.
        const QPoint noMoveHandler[] = {{350, 285}, {400, 190}, {250, 280}, {420, 300}, {543, 243}};
        for (QPoint p : noMoveHandler) { // edit field, label, portrait, attribute icon, the button
            moveTo(p);
            QVERIFY2(isShown("Image11"), qPrintable(elementAt(p)));
        }
        moveTo({300, 200}); // the centre section picture
        QVERIFY(!isShown("Image11"));

        // A second slot is hovered so that leaving to the bare window is tested as well as leaving
        // to the centre picture.
        moveTo({570, 330}); // slot Image10
        QVERIFY(isShown("Image15"));
        moveTo({400, 100}); // the bare window
        QVERIFY(!isShown("Image15"));
    }

    void clicksReachTheSlotOrItsRemoveButton()
    {
        // Moving onto the slot shows its remove button, so the button's square
        // takes the click there; the rest of the slot takes it for the slot.
        clickAt({525, 260});
        QCOMPARE(f->activeSlot(), 1);
        QVERIFY(isShown("Panel1"));
        QVERIFY(isShown("Image11"));

        // The slot is given a picture first, so that the button's clearing of it can be observed.
        f->image("Image5")->setPicture(f->image("Image4")->picture());
        // Another slot is made active before the click. If the click reached the slot instead of
        // its button, the active slot would become 1 and the last check would fail.
        f->form.itemSlots().chooseSlot(6);
        clickAt({542, 242});
        QVERIFY(f->image("Image5")->picture().isNull());
        QCOMPARE(f->activeSlot(), 6);
    }

    void tabCycle()
    {
        // Keyboard focus exists only in an active window, so the test waits for activation before
        // it reads the focus widget.
        f->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f->form));
        QStringList visited{QApplication::focusWidget()->objectName()};
        // There are 19 stops: 2 check boxes, 15 fields, the button and the combo box. The starting
        // element plus 19 Tab presses gives 20 names, the last being the first again, which proves
        // that the cycle closes.
        for (int i = 0; i < 19; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // Focus can land on a child widget inside the combo box; the combo's own name is
            // recorded instead.
            if (auto *combo = qobject_cast<QComboBox *>(focus->parentWidget()))
                focus = combo;
            visited << focus->objectName();
        }
        QStringList expected{"CheckBox1", "CheckBox2"};
        for (int n = 1; n <= 10; ++n)
            expected << QStringLiteral("Edit%1").arg(n);
        // The button comes between Edit10 and Edit11 in the tab order, so the fields are listed in
        // two runs.
        expected << "Button1";
        for (int n = 11; n <= 15; ++n)
            expected << QStringLiteral("Edit%1").arg(n);
        expected << "ComboBox1"
                 << "CheckBox1";
        QCOMPARE(visited, expected);
    }

    void tabIntoAFieldSelectsItsWholeText()
    {
        f->form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f->form));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // CheckBox2
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // Edit1
        QCOMPARE(QApplication::focusWidget(), f->edit(1));
        // Comparing with the field's full initial text fails both when nothing is selected and
        // when only part is.
        QCOMPARE(f->edit(1)->selectedText(), QStringLiteral("45-50"));
    }

    void menu()
    {
        QMenuBar *bar = f->form.menuBar();
        QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
        QStringList top;
        for (QAction *a : bar->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{"Проект", "О программе", "Выход"}));
        auto *project = f->form.findChild<QMenu *>(QStringLiteral("N1"));
        QVERIFY(project);
        QStringList items;
        // Joining the object name and the text checks both, and their order, in one comparison.
        for (QAction *a : project->actions())
            items << a->objectName() + u'=' + a->text();
        QCOMPARE(items, (QStringList{"N2=Новый", "N3=Сохранить", "N4=Загрузить"}));
        f->form.panelMenu(); // made when first needed; its items are checked too
        for (QAction *a : f->form.findChildren<QAction *>()) {
            // No action may have a shortcut, nor an ampersand in its text, which Qt would treat as
            // a mnemonic marker.
            QVERIFY(a->shortcut().isEmpty());
            QVERIFY(!a->text().contains(u'&'));
        }
    }

    void aboutDoesNothing()
    {
        f->form.findChild<QAction *>(QStringLiteral("N5"))->trigger();
        QVERIFY(f->prompts.errors.isEmpty());
        QVERIFY(f->prompts.dialogs.isEmpty());
        QVERIFY(f->form.isVisible());
    }

    void exitClosesTheWindow()
    {
        f->form.findChild<QAction *>(QStringLiteral("N6"))->trigger();
        QVERIFY(!f->form.isVisible());
    }

    void fontsAreTheInstalledSubstitutes_data()
    {
        QTest::addColumn<int>("role");
        // The loop runs up to Bonus, so it covers all roles only while Bonus is the last
        // enumerator.
        for (int role = 0; role <= int(look::FontRole::Bonus); ++role)
            QTest::newRow(qPrintable(QString::number(role))) << role;
    }

    void fontsAreTheInstalledSubstitutes()
    {
        QFETCH(int, role);
        const QFont font = look::font(look::FontRole(role));
        // QFontInfo reports the font that was actually matched, whereas QFont would only repeat
        // the family asked for.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
        const QFontMetrics metrics(font);
        for (QChar c : QStringLiteral("ЁЖЩЯёжщя№"))
            QVERIFY(metrics.inFont(c));
    }

    void captionsFitTheirBoxes()
    {
        for (const char *name : {"CheckBox1", "CheckBox2"}) {
            auto *box = f->el<QCheckBox>(name);
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            // The contents rectangle leaves out the indicator, so the caption is measured against
            // the room really left for it.
            const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= text.width(), name);
        }
        auto *button = f->el<QPushButton>("Button1");
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The caption must fit with two pixels to spare.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) + 2 <= contents.width());
        // Glyphs of every field stand inside its border.
        for (int n = 1; n <= 15; ++n)
            QVERIFY(f->edit(n)->fontMetrics().ascent() <= f->edit(n)->height() - 2);
    }

    void labelsSizeThemselvesToTheirCaptions()
    {
        const std::pair<const char *, const char *> labels[] = {
            {"Label1", "By Quellin"}, {"Label2", "By Vantrel 0.5 Beta"}, {"Label3", "Интерфейс:"}};
        for (auto [name, caption] : labels) {
            auto *label = f->el<LabelBox>(name);
            const QFontMetrics metrics(label->font());
            QCOMPARE(label->caption(), QString::fromUtf8(caption));
            // The expected size is computed from the label's own font, so it follows the metrics
            // of whichever font is in use.
            QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(label->caption()), metrics.height()));
        }
        QCOMPARE(f->el("Label2")->pos(), QPoint(326, 185));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VANTREL_TEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
