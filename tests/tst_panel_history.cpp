/*
 * Drives a whole panel window as a user would, by clicks, typing, pastes and file loads, and
 * checks that its undo history brings back exactly what was there. A fresh window is built for
 * every test, so each history starts empty. The tests record the exported picture, the field texts
 * or the shown images, make changes, then walk the history back and forth and compare. Portraits
 * are read in the background, so the tests wait for them to settle before taking anything for
 * comparison. Answers to file and framing prompts are queued beforehand, and errors raised
 * meanwhile are collected and expected to be none.
 */
#include "assets/picture_manifest.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/typing.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>

using namespace vantrel;

// Each change of the panel through the window's handlers is one step of its
// history: undone, the window gives again the picture it gave before, redone
// the one after, byte for byte.
class PanelHistoryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Replaced before each test and data row, while dir lives as long as the test object. Files
    // written by one row are therefore still there in the next, so names must differ or be meant
    // to be overwritten.
    std::unique_ptr<FormFixture> f;

    // Makes the picture anew before exporting it, so that the bytes stand for the panel as it is
    // at the call and two results can be compared directly.
    QByteArray picture()
    {
        f->form.pictureCommands().makePicture();
        return f->exportJpeg().stream();
    }
    // Fields are numbered from 1 here, while PanelRecord::fields counts from 0: edit(1) shows
    // fields[0].
    QStringList texts() const
    {
        QStringList all;
        for (int n = 1; n <= PanelRecord::kFields; ++n)
            all << f->edit(n)->text();
        return all;
    }
    // Takes the same three clicks as a user: the slot to choose it, the icon to fill it, then
    // Image28 to close the picker. Slots are numbered from 1, so slot 3 is kItemSlots[2].
    void fillSlot(int number, const char *icon)
    {
        f->form.Image5Click(f->image(kItemSlots[number - 1].slot));
        f->form.Image4Click(f->image(icon));
        f->form.Image28Click(f->image("Image28"));
    }
    // Only starts the paste: the portrait is still being read on return, so callers wait with
    // settlePortrait() before they look at the result. The one test that undoes during the reading
    // relies on this.
    void pastePortrait(QRgb colour)
    {
        // Shaded across, so that a fill's centred square is not the part the box shows.
        QImage image(200, 100, QImage::Format_RGB32);
        // Adding x changes the low bits of the colour, so every column differs: from qRgb(0, 200,
        // 0) the blue part runs from 0 to 199. Turns, fits and framings would be hard to tell
        // apart on a plain colour.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(x, y, colour + x);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A QVERIFY that fails in a helper leaves only the helper: the test is marked as failed,
        // but its caller goes on without a pasted portrait.
        QVERIFY(image.save(&buffer, "PNG"));
        QMimeData data;
        data.setData(QStringLiteral("image/png"), png);
        f->form.portraitCommands().pastePortrait(&data);
    }
    // Refreshes the menu from the history first, since the captions are those of the last
    // showHistory(). A greyed item gives an empty string, which the tests read as nothing left to
    // undo.
    QString undoCaption()
    {
        PanelMenu &menu = f->form.panelMenu();
        menu.showHistory(f->form.document().history());
        return menu.undo->isEnabled() ? menu.undo->text() : QString();
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again for every data row, so no row sees
    // the steps of another.
    void init()
    {
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    void cleanup() { f.reset(); }

    // Each row pairs a key, which picks the branch in the test, with the full caption the undo
    // item must then show. The part after the first space is also what the history must give as
    // its redo text.
    void changeUndoneAndRedone_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("name");
        QTest::newRow("slot filled") << "fill"
                                     << "Отменить: предмет в слоте 3";
        QTest::newRow("slot emptied") << "empty"
                                      << "Отменить: пустой слот 2";
        QTest::newRow("faction chosen") << "faction"
                                        << "Отменить: выбор фракции";
        QTest::newRow("switch toggled") << "switch"
                                        << "Отменить: переключатель «Мини карта»";
        QTest::newRow("New") << "new"
                             << "Отменить: новый проект";
        QTest::newRow("Load") << "load"
                              << "Отменить: загрузка проекта";
        QTest::newRow("portrait pasted") << "paste"
                                         << "Отменить: вставка портрета";
        QTest::newRow("portrait filled") << "reduce"
                                         << "Отменить: заполненный портрет";
        QTest::newRow("portrait framed") << "frame"
                                         << "Отменить: кадрированный портрет";
        QTest::newRow("portrait turned left") << "left"
                                              << "Отменить: поворот портрета влево";
        QTest::newRow("portrait turned right") << "right"
                                               << "Отменить: поворот портрета вправо";
        QTest::newRow("panel opened") << "open"
                                      << "Отменить: открытие панели";
        QTest::newRow("typing") << "type"
                                << "Отменить: текст «Бонус к урону»";
    }

    // Takes the state before and after one change, then checks undo against the first and redo
    // against the second. The change must add exactly one step, whichever handler made it.
    void changeUndoneAndRedone()
    {
        QFETCH(QString, change);
        QFETCH(QString, name);
        // A few changes first, so that an undo has more than the start to go back to.
        fillSlot(2, "Image23");
        pastePortrait(qRgb(0, 200, 0));
        // Without this wait the picture taken as the one before could still lack the pasted
        // portrait, and the undo would be compared with the wrong state.
        QVERIFY(f->settlePortrait());
        const QByteArray before = picture();
        const QStringList textsBefore = texts();
        const int steps = f->form.document().history().count();

        if (change == "fill") {
            fillSlot(3, "Image107");
        } else if (change == "empty") {
            // Slot 2, at index 1, was filled above, so there is something to remove.
            f->form.Image11Click(f->image(kItemSlots[1].removeButton));
        } else if (change == "faction") {
            f->el<QComboBox>("ComboBox1")->setCurrentIndex(1);
        } else if (change == "switch") {
            QTest::mouseClick(f->el<QCheckBox>("CheckBox1"), Qt::LeftButton);
        } else if (change == "new") {
            f->form.N2Click(nullptr);
        } else if (change == "load") {
            const QString project = dir.filePath(QStringLiteral("hero.Vantrel"));
            QVERIFY(writeTestFile(project, "1-2\r\n3\r\n"));
            // The path is queued before the click, as the load handler asks for it while it runs.
            f->prompts.answers = {project};
            f->form.N4Click(nullptr);
        } else if (change == "paste") {
            // Another colour than the first paste, so that the exported picture has to differ.
            pastePortrait(qRgb(0, 0, 255));
        } else if (change == "reduce") {
            f->form.portraitCommands().reducePortrait(Reduction::Fill);
        } else if (change == "frame") {
            // The queued function stands in for the user in the framing prompt. It moves the frame
            // far to the left, so that a different part of the shaded picture is framed.
            f->prompts.framings = {[](PortraitFrame &frame) { frame.moveBy(QPoint(-1000, 0)); }};
            f->form.portraitCommands().framePortrait();
        } else if (change == "left" || change == "right") {
            f->form.portraitCommands().turnPortrait(change == "left" ? -1 : 1);
        } else if (change == "open") {
            // The panel to open is built in a second window and saved from there, so that
            // preparing it makes no change in the window under test.
            FormFixture other;
            other.el<QComboBox>("ComboBox1")->setCurrentIndex(1);
            other.edit(10)->setText(QStringLiteral("Артас"));
            const QString panel = dir.filePath(QStringLiteral("other.VantrelPanel"));
            writePanelFile(panel, other.form.panelState().record());
            f->form.panelCommands().loadPanel(panel);
        } else if (change == "type") {
            // The change is made once the field is left.
            f->edit(11)->setFocus();
            typeText(f->edit(11), QStringLiteral("9"));
            f->el("CheckBox1")->setFocus();
        }
        // Needed for the branches that work on the portrait, whose step is counted below; the
        // others pass through the same wait.
        QVERIFY(f->settlePortrait());
        QCOMPARE(f->prompts.errors, QStringList());
        const QByteArray after = picture();
        const QStringList textsAfter = texts();
        // If the change left the picture as it was, the comparisons after undo and redo would
        // prove nothing.
        QVERIFY(after != before);
        QCOMPARE(undoCaption(), name);
        QCOMPARE(f->form.document().history().count(), steps + 1);

        f->form.undo();
        QVERIFY(picture() == before);
        QCOMPARE(texts(), textsBefore);
        // The redo text is the name without the verb. In «Отменить: предмет в слоте 3» the space
        // is at index 9, so mid(10) leaves «предмет в слоте 3».
        QCOMPARE(f->form.document().history().redoText(), name.mid(name.indexOf(u' ') + 1));
        f->form.redo();
        QVERIFY(picture() == after);
        QCOMPARE(texts(), textsAfter);
        // Undoing back to the start gives the start-up picture again.
        for (int i = 0; i <= steps; ++i)
            f->form.undo();
        // An untouched window supplies the expected start-up picture, so no stored reference image
        // has to be kept in step with the design.
        FormFixture fresh;
        QVERIFY(fresh.show());
        fresh.form.pictureCommands().makePicture();
        QVERIFY(picture() == fresh.exportJpeg().stream());
        QCOMPARE(undoCaption(), QString());
    }

    // The faction switch shows all three sections whatever the switches
    // say; undone, the sections show again as they did.
    // A picked icon goes into the slot chosen last, through the document: the
    // slot shows what the document then holds, one step for each icon.
    void pickedIconGoesIntoTheChosenSlotOnly_data()
    {
        QTest::addColumn<QList<int>>("chosen"); // slots chosen in turn before the icons
        QTest::addColumn<bool>("closed");       // the picker closed before the icons
        QTest::addColumn<int>("filled");        // 0: none
        QTest::newRow("none chosen") << QList<int>{} << false << 0;
        QTest::newRow("first") << QList<int>{1} << false << 1;
        QTest::newRow("last") << QList<int>{kItemSlotCount} << false << kItemSlotCount;
        QTest::newRow("the latest of two") << QList<int>{2, 5} << false << 5;
        QTest::newRow("picker closed") << QList<int>{4} << true << 4;
    }

    void pickedIconGoesIntoTheChosenSlotOnly()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(bool, closed);
        QFETCH(int, filled);
        for (int number : chosen)
            f->form.Image5Click(f->image(kItemSlots[number - 1].slot));
        if (closed)
            f->form.Image28Click(f->image("Image28"));
        // Counted after the slots are chosen, so that the difference below comes from the two
        // icons alone.
        const int steps = f->form.document().history().count();
        f->form.Image4Click(f->image("Image23"));
        f->form.Image4Click(f->image("Image24")); // the later replaces the earlier
        // Replacing an icon is a step of its own, so a chosen slot gives two steps, though only
        // the second icon is left in it. With no slot chosen the history must not grow.
        QCOMPARE(f->form.document().history().count(), steps + (filled ? 2 : 0));
        const QImage later = f->image("Image24")->picture().image();
        for (int n = 1; n <= kItemSlotCount; ++n) {
            // The document and the shown image are checked separately for every slot, so a view
            // that drifts from the document fails, and so does an icon that lands in a second
            // slot. std::monostate is the empty slot.
            const SlotContent &held = f->form.document().content().slots[n - 1];
            const Picture &shown = f->image(kItemSlots[n - 1].slot)->picture();
            if (n == filled) {
                QCOMPARE(held, SlotContent(BuiltInItem{itemId("Image24")}));
                COMPARE_IMAGES(shown.image(), later);
            } else {
                QVERIFY(std::holds_alternative<std::monostate>(held));
                QVERIFY(shown.isNull());
            }
        }
    }

    // Makes three steps: the switch off, faction 1, then faction 0 again. Three undos walk back
    // through them, and at each stop the sections must be as they were then, not as the faction
    // alone would show them.
    void factionUndoneKeepsTheSectionsAsTheyWere()
    {
        QTest::mouseClick(f->el<QCheckBox>("CheckBox1"), Qt::LeftButton);
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents.
        QVERIFY(f->el("Image2")->isHidden());
        auto *factionBox = f->el<QComboBox>("ComboBox1");
        factionBox->setCurrentIndex(1);
        QVERIFY(!f->el("Image110")->isHidden());
        factionBox->setCurrentIndex(0);
        QVERIFY(!f->el("Image2")->isHidden());
        f->form.undo();
        QCOMPARE(factionBox->currentText(), QStringLiteral("Нежить"));
        QVERIFY(!f->el("Image110")->isHidden() && f->el("Image2")->isHidden());
        // Back before the first faction change the switch is still off, so Image2 must be hidden
        // even though faction 0 has just shown it.
        f->form.undo();
        QCOMPARE(factionBox->currentText(), QStringLiteral("Ночные эльфы"));
        QVERIFY(f->el("Image2")->isHidden() && !f->el("Image1")->isHidden() && f->el("Image110")->isHidden());
        QVERIFY(!f->el<QCheckBox>("CheckBox1")->isChecked());
        f->form.undo();
        QVERIFY(!f->el("Image2")->isHidden());
        QVERIFY(f->el<QCheckBox>("CheckBox1")->isChecked());
        QCOMPARE(f->prompts.errors, QStringList());
    }

    // Ctrl+Z in a field undoes its typing alone; once the field is left the
    // typing is one change of the panel, which Ctrl+Z elsewhere undoes.
    void fieldKeepsItsOwnUndo()
    {
        // This step serves as a witness: if Ctrl+Z in the field reached the panel's history, slot
        // 1, shown by Image5, would be emptied.
        fillSlot(1, "Image4");
        QLineEdit *name = f->edit(10);
        const QString designed = name->text();
        name->setFocus();
        // Puts the cursor at the end with nothing selected, so the typing is appended and does not
        // replace the designed text.
        name->end(false);
        typeText(name, QStringLiteral("ель"));
        // QLineEdit joins letters typed in a row into one undo, so a single Ctrl+Z removes all
        // three.
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(name->text(), designed);
        QVERIFY(!f->image("Image5")->picture().isNull());
        typeText(name, QStringLiteral("ион"));
        const QString typed = name->text();
        QCOMPARE(typed, designed + QStringLiteral("ион"));

        auto *minimap = f->el<QCheckBox>("CheckBox1");
        // Leaving the field turns its typing into a step, and moves the focus to a widget without
        // an undo of its own, so the keys below act on the panel's history.
        minimap->setFocus();
        QCOMPARE(undoCaption(), QStringLiteral("Отменить: текст «%1»").arg(name->accessibleName()));
        QTest::keyClick(minimap, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(name->text(), designed);
        QVERIFY(!f->image("Image5")->picture().isNull());
        QTest::keyClick(minimap, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(name->text(), typed);
        // Two undos take back the text and then the slot; the single Ctrl+Y after them brings back
        // the slot only.
        QTest::keyClick(minimap, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(minimap, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f->image("Image5")->picture().isNull());
        QTest::keyClick(minimap, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!f->image("Image5")->picture().isNull());
        QCOMPARE(f->form.itemSlots().cells().caption(1), QStringLiteral("Слот 1: Длинный меч"));
    }

    // Text typed into a field that is still being typed in, then a new
    // portrait: the typing is a change of its own before the portrait's.
    void typingBeforeAPortraitIsAChangeOfItsOwn()
    {
        const QImage startPortrait = f->image("Image108")->picture().image();
        QLineEdit *field = f->edit(11);
        const QString designed = field->text();
        field->setFocus();
        typeText(field, QStringLiteral("9"));
        const QString typed = field->text();
        // The focus stays in the field, so it is not leaving it that makes the typing a step here.
        // Were the typing not recorded before the portrait, one undo would take back both or lose
        // the text.
        pastePortrait(qRgb(0, 0, 255));
        QVERIFY(f->settlePortrait());
        QCOMPARE(undoCaption(), QStringLiteral("Отменить: вставка портрета"));
        f->form.undo();
        QCOMPARE(field->text(), typed);
        QVERIFY(f->image("Image108")->picture().image() == startPortrait);
        QCOMPARE(undoCaption(), QStringLiteral("Отменить: текст «%1»").arg(field->accessibleName()));
        f->form.undo();
        QCOMPARE(field->text(), designed);
        QCOMPARE(f->prompts.errors, QStringList());
    }

    // Saving, exporting and copying change nothing of the history.
    void savingIsNoChange()
    {
        fillSlot(4, "Image55");
        const int steps = f->form.document().history().count();
        // One answer for each of the three saves below, in the order they ask: panel, picture,
        // project. Copying needs none.
        f->prompts.answers = {dir.filePath(QStringLiteral("a.VantrelPanel")),
                              dir.filePath(QStringLiteral("a.jpg")),
                              dir.filePath(QStringLiteral("a.Vantrel"))};
        f->form.panelCommands().savePanel();
        f->form.Button1Click(nullptr);
        f->form.N3Click(nullptr);
        f->form.pictureCommands().copyPicture();
        QCOMPARE(f->prompts.errors, QStringList());
        QCOMPARE(f->form.document().history().count(), steps);
        // The count alone would miss a step being undone: the index tells how many steps are in
        // force, and must still be at the end.
        QCOMPARE(f->form.document().history().index(), steps);
    }

    // The history's items end the menu: greyed with nothing to undo or redo.
    void menuNamesTheChanges()
    {
        // The menu does not follow the history in this test by itself, so showHistory() is called
        // again after every change before the captions and greying are read.
        PanelMenu &menu = f->form.panelMenu();
        menu.showHistory(f->form.document().history());
        QCOMPARE(menu.undo->text(), QStringLiteral("Отменить"));
        QCOMPARE(menu.redo->text(), QStringLiteral("Повторить"));
        QVERIFY(!menu.undo->isEnabled() && !menu.redo->isEnabled());
        fillSlot(3, "Image4");
        menu.showHistory(f->form.document().history());
        QCOMPARE(menu.undo->text(), QStringLiteral("Отменить: предмет в слоте 3"));
        QVERIFY(menu.undo->isEnabled() && !menu.redo->isEnabled());
        // Goes through the menu's own action and not form.undo(), so its connection to the window
        // is checked as well.
        menu.undo->trigger();
        QVERIFY(f->image("Image6")->picture().isNull());
        menu.showHistory(f->form.document().history());
        QCOMPARE(menu.redo->text(), QStringLiteral("Повторить: предмет в слоте 3"));
        QVERIFY(!menu.undo->isEnabled() && menu.redo->isEnabled());
        menu.redo->trigger();
        QVERIFY(!f->image("Image6")->picture().isNull());
    }
    // What an opened panel's fields do not show (a line break) stays the
    // panel's through undo and redo, and is saved again as the file held it.
    void undoKeepsWhatTheFieldsDoNotShow()
    {
        PanelRecord held = f->form.panelState().record();
        // The field shows this as «line feed»: the inner break becomes a space and the one at the
        // end is dropped. Text taken back from the field would thus differ from the record.
        held.fields[0] = QStringLiteral("line\nfeed\r\n");
        const QString file = dir.filePath(QStringLiteral("held.VantrelPanel"));
        writePanelFile(file, held);
        const QString designed = f->edit(1)->text();
        f->form.panelCommands().loadPanel(file);
        // A second step on top of the opening, so that the undo has to restore the opened panel,
        // line breaks included.
        fillSlot(1, "Image4");
        f->form.undo();
        QVERIFY(f->form.panelState().record() == held);
        f->form.undo();
        QCOMPARE(f->edit(1)->text(), designed);
        f->form.redo();
        QCOMPARE(f->edit(1)->text(), QStringLiteral("line feed"));
        QVERIFY(f->form.panelState().record() == held);
        // Opening is the first step and the filled slot the second; after two undos and one redo
        // only the first is in force.
        QCOMPARE(f->form.document().history().index(), 1);
    }

    // Fits, fills, turns and framings of one picture, with no load between, are each
    // a step: undone one by one they give back each portrait before, redone
    // the ones after; the panel file keeps the portrait as it shows.
    void portraitStepsUndoneOneByOne()
    {
        pastePortrait(qRgb(0, 200, 0));
        QVERIFY(f->settlePortrait());
        PortraitCommands &portrait = f->form.portraitCommands();
        // The lambdas capture locals by reference, so they are to be run only within this test.
        // Fits and fills are mixed with turns in both directions, so each step starts from the
        // result of a different kind of step.
        const std::function<void()> steps[] = {
            [&] { portrait.reducePortrait(Reduction::Fit); },
            [&] { portrait.turnPortrait(1); },
            [&] { portrait.reducePortrait(Reduction::Fill); },
            [&] { portrait.turnPortrait(-1); },
            [&] { portrait.reducePortrait(Reduction::Fit); },
            [&] {
                f->prompts.framings = {[](PortraitFrame &frame) { frame.moveBy(QPoint(-1000, 0)); }};
                portrait.framePortrait();
            },
        };
        // Entry 0 is the state after the paste and entry i the one after i steps, so both lists
        // end with seven entries for six steps.
        QList<QImage> shown{f->image("Image108")->picture().image()};
        QList<QByteArray> pictures{picture()};
        for (const auto &step : steps) {
            step();
            QVERIFY(f->settlePortrait());
            shown.append(f->image("Image108")->picture().image());
            pictures.append(picture());
            // Each step must change the exported picture, or undoing it could not be told from
            // doing nothing.
            QVERIFY(pictures.last() != pictures[pictures.size() - 2]);
        }
        QCOMPARE(f->prompts.errors, QStringList());
        const QString panel = dir.filePath(QStringLiteral("turned.VantrelPanel"));
        f->form.document().savePanelFile(panel);
        // Opened in another window, the file must give the last picture by itself, without the
        // history that led to it.
        FormFixture opened;
        QVERIFY(opened.show());
        opened.form.panelCommands().loadPanel(panel);
        opened.form.pictureCommands().makePicture();
        QVERIFY(opened.exportJpeg().stream() == pictures.last());

        // The panel stands at entry 6, so the first undo must give entry 5. The index is signed,
        // which lets the loop end below 0.
        for (qsizetype i = shown.size() - 2; i >= 0; --i) {
            f->form.undo();
            QVERIFY(f->image("Image108")->picture().image() == shown[i]);
            QVERIFY(picture() == pictures[i]);
        }
        for (qsizetype i = 1; i < shown.size(); ++i) {
            f->form.redo();
            QVERIFY(picture() == pictures[i]);
        }
        // Undone to the paste, a fit is of the picture pasted, unturned.
        for (qsizetype i = 1; i < shown.size(); ++i)
            f->form.undo();
        // Compared with entry 1, the fit first made from the paste: a turn or framing left over
        // from the undone steps would show here.
        portrait.reducePortrait(Reduction::Fit);
        QVERIFY(f->settlePortrait());
        QVERIFY(f->image("Image108")->picture().image() == shown[1]);
    }

    // A portrait still being read when a change is undone is dropped: the
    // undo is of what the panel showed.
    void undoDropsAPortraitBeingRead()
    {
        const Picture startPortrait = f->image("Image108")->picture();
        fillSlot(1, "Image4");
        pastePortrait(qRgb(0, 0, 255));
        // Makes sure the undo really comes while the portrait is being read; otherwise the test
        // would pass without trying the case.
        QVERIFY(f->form.portraitCommands().isBusy());
        f->form.undo();
        // Waiting after the undo gives a reading that was not dropped the time to arrive and spoil
        // the checks below.
        QVERIFY(f->settlePortrait());
        QVERIFY(f->image("Image5")->picture().isNull());
        QCOMPARE(f->image("Image108")->picture().image(), startPortrait.image());
        // The only step is the filled slot, now undone: it stays in the history for a redo, and
        // the dropped portrait has added none.
        QCOMPARE(f->form.document().history().count(), 1);
        QCOMPARE(f->form.document().history().index(), 0);
        QCOMPARE(f->prompts.errors, QStringList());
    }
};

// The moc include after this is needed because the class with Q_OBJECT is defined in a .cpp file,
// not in a header.
VANTREL_TEST_MAIN(PanelHistoryTest)
#include "tst_panel_history.moc"
