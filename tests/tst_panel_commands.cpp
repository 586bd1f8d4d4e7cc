/*
 * Drives the main window's save and open panel commands, and the drop of a panel file, and
 * compares the panel before and after. A test builds a FormFixture, queues answers in f.prompts
 * before it triggers a menu action, then reads back the dialogs, questions and errors gathered
 * there. panelState().record() is the common measure: it is compared with a file read back, a
 * record prepared here or a copy taken earlier. The class's temporary directory outlives a single
 * test, so tests use different file names in it, while the replacing test takes a new folder for
 * its rows.
 */
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/typing.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"
#include "ui/widgets/memo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>

using namespace vantrel;

namespace {

// A panel unlike the window's design in every part.
PanelRecord otherPanel()
{
    // Members not assigned here, such as unknownMembers, keep their defaults; a test that needs
    // them adds them to its own copy.
    PanelRecord record;
    for (int i = 0; i < PanelRecord::kFields; ++i)
        record.fields[i] = QStringLiteral("Ω%1").arg(i);
    record.faction = QStringLiteral("undead");
    // With both switches off the undead show just their centre section, which the opening test
    // checks picture by picture.
    record.minimap = false;
    record.abilities = false;
    // Six different items, so that two slots swapped on the way would make the records unequal.
    record.slots = {"item4", "item23", "item31", "item37", "item21", "item41"};
    record.portrait = QImage(PanelRecord::kPortraitSize, PanelRecord::kPortraitSize, QImage::Format_ARGB32);
    record.portrait.fill(qRgba(10, 20, 30, 255));
    return record;
}

// The six file dialogs' names in a fixed order, so that one comparison of two lists tells whether
// an action touched a dialog.
QStringList dialogNames(const TForm1 &form)
{
    return {form.SaveDialog1.FileName,        form.OpenDialog1.FileName,
            form.SavePictureDialog1.FileName, form.OpenPictureDialog1.FileName,
            form.SavePanelDialog1.FileName,   form.OpenPanelDialog1.FileName};
}

} // namespace

// "Сохранить панель…" and "Открыть панель…" in the window: their menu
// place, their dialogs, what opening changes and what it leaves, and files
// that cannot be opened.
class PanelCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static PanelMenu &menu(FormFixture &f) { return f.form.panelMenu(); }

    // The picture is made anew before it is exported, so the bytes follow the panel as it is now.
    // The refused-file test relies on an unchanged panel giving the same bytes twice.
    static QByteArray windowExport(FormFixture &f)
    {
        f.form.pictureCommands().makePicture();
        return f.exportJpeg().stream();
    }

    // A drag of one local file dropped at a point of the window, as the
    // toolkit delivers it; false when the drag is refused.
    static bool dropFile(FormFixture &f, QPoint point, const QString &file)
    {
        // Both events keep a pointer to this data, so it has to live until the drop has been
        // handled.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&f.form, &enter);
        // A target that refuses the drag gets no drop, so none is sent after a refusal.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&f.form, &drop);
        QCoreApplication::processEvents(); // the file opens once the drop is over
        return drop.isAccepted();
    }

private Q_SLOTS:
    // The two items come after a separator, wherever the menu opens, and
    // only the history's two after another separator follow them.
    void itemsEndTheMenu_data()
    {
        QTest::addColumn<bool>("overPortrait");
        QTest::newRow("over the portrait") << true;
        QTest::newRow("elsewhere") << false;
    }

    void itemsEndTheMenu()
    {
        QFETCH(bool, overPortrait);
        FormFixture f;
        PanelMenu &m = menu(f);
        // The places are counted from the end, so items may be added higher up without breaking
        // the test. The last six are separator, save, open, separator, undo, redo.
        const QList<QAction *> actions = m.actions();
        QVERIFY(actions.size() >= 6);
        QVERIFY(actions[actions.size() - 6]->isSeparator());
        QCOMPARE(actions[actions.size() - 5], m.savePanel);
        QCOMPARE(actions[actions.size() - 4], m.openPanel);
        QVERIFY(actions[actions.size() - 3]->isSeparator());
        QCOMPARE(actions[actions.size() - 2], m.undo);
        QCOMPARE(actions.last(), m.redo);
        QCOMPARE(m.savePanel->text(), QStringLiteral("Сохранить панель…"));
        QCOMPARE(m.openPanel->text(), QStringLiteral("Открыть панель…"));
        // QAction::isVisible() is the action's own flag, not whether the menu is on screen, so
        // these checks concern what openAt leaves switched on for the place given.
        m.openAt(QPoint(10, 10), overPortrait, false, false, false);
        QVERIFY(m.savePanel->isVisible() && m.savePanel->isEnabled());
        QVERIFY(m.openPanel->isVisible() && m.openPanel->isEnabled());
        m.close();
    }

    // The save dialog adds the extension only to a name typed without one.
    void saveDialogNamesThePanelFile_data()
    {
        // "typed" is the dialog's answer and "written" the file that must then hold the panel,
        // both relative to the test directory.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "hero"
                                      << "hero.VantrelPanel";
        QTest::newRow("panel extension") << "hero2.VantrelPanel"
                                         << "hero2.VantrelPanel";
        // A foreign extension still counts as one: the name stays hero3.json and does not become
        // hero3.json.VantrelPanel.
        QTest::newRow("another extension") << "hero3.json"
                                           << "hero3.json";
        // The extension has to be looked for after the last slash. A search of the whole path
        // would find the dot of "v1.2" and leave "hero" without its extension.
        QTest::newRow("a dot in a folder's name") << "v1.2/hero"
                                                  << "v1.2/hero.VantrelPanel";
    }

    void saveDialogNamesThePanelFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        // mkpath also succeeds when the folder is already there, so it can run again for the next
        // row.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("v1.2")));
        FormFixture f;
        f.prompts.answers = {dir.filePath(typed)};
        menu(f).savePanel->trigger();
        // Errors are compared first, so a failed save shows its message instead of a puzzling
        // mismatch further down.
        QCOMPARE(f.prompts.errors, QStringList());
        QCOMPARE(f.prompts.dialogs.size(), 1);
        const FileDialogRequest &asked = f.prompts.dialogs.first();
        QCOMPARE(asked.mode, FileDialogRequest::Mode::Save);
        QCOMPARE(asked.filter, QStringLiteral("Vantrel Panel (*.VantrelPanel)|*.VantrelPanel"));
        QVERIFY(readPanelFile(dir.filePath(written)) == f.form.panelState().record());
        // The dialog remembers the completed name, not the one typed: after "hero" it holds the
        // path of hero.VantrelPanel.
        QCOMPARE(f.form.SavePanelDialog1.FileName, dir.filePath(written));
    }

    // The added extension may name a file the dialog never showed: it is
    // replaced only when the user says so. A name that the user typed whole
    // was seen, and is replaced as every save replaces.
    void addedExtensionAsksBeforeReplacing_data()
    {
        // "existing" is the file put there beforehand, or "link" for a symbolic link at the
        // target. "answers" feeds the yes/no question, "asked" says whether it must appear, and
        // "written" whether the target must end up holding the panel.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << "hero"
                             << "hero.VantrelPanel" << QList<bool>{true} << true << true;
        QTest::newRow("no") << "hero"
                            << "hero.VantrelPanel" << QList<bool>{false} << true << false;
        QTest::newRow("typed whole") << "hero.VantrelPanel"
                                     << "hero.VantrelPanel" << QList<bool>{} << false << true;
        // A file "hero" is no obstacle, since the panel goes to hero.VantrelPanel, which is not
        // there yet.
        QTest::newRow("only the typed name is there") << "hero"
                                                      << "hero" << QList<bool>{} << false << true;
        // An existence check that follows links reports such a link as absent, yet saving would
        // still put something in its place, so the question is expected here too.
        QTest::newRow("a link to nothing") << "hero"
                                           << "link" << QList<bool>{false} << true << false;
    }

    void addedExtensionAsksBeforeReplacing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        // A new folder for the row: a hero.VantrelPanel left by an earlier one would bring up the
        // question where none is expected.
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("hero.VantrelPanel"));
        if (existing == "link")
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("nowhere")), target));
        else
            QVERIFY(writeTestFile(folder.filePath(existing), "old"));

        FormFixture f;
        f.prompts.answers = {folder.filePath(typed)};
        f.prompts.yesNoAnswers = answers;
        menu(f).savePanel->trigger();
        QCOMPARE(f.prompts.errors, QStringList());
        // The question gives the completed file name without its folder.
        QCOMPARE(f.prompts.questions,
                 asked ? QStringList{QStringLiteral("Файл «hero.VantrelPanel» уже существует. Заменить его?")}
                       : QStringList());
        // After a "no" the target must be as it was: a link still a link with nothing created at
        // "nowhere", a plain file still holding "old".
        if (written)
            QVERIFY(readPanelFile(target) == f.form.panelState().record());
        else if (existing == "link")
            QVERIFY(QFileInfo(target).isSymLink() && !QFileInfo::exists(folder.filePath("nowhere")));
        else
            QCOMPARE(readTestFile(target), QByteArray("old"));
        // Applies to the row where "hero" itself exists: the save went beside it, so its bytes
        // must survive. When the name was typed whole, that file is the one replaced and the check
        // is skipped.
        if (existing == typed && !typed.endsWith(".VantrelPanel"))
            QCOMPARE(readTestFile(folder.filePath(existing)), QByteArray("old"));
    }

    void cancelledDialogsChangeNothing()
    {
        // No answers are queued, so both dialogs come back cancelled.
        FormFixture f;
        const PanelRecord before = f.form.panelState().record();
        // Other tests may have left files in the shared directory, so the listing is compared with
        // itself and not with an empty one.
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        menu(f).savePanel->trigger();
        menu(f).openPanel->trigger();
        QCOMPARE(f.prompts.dialogs.size(), 2);
        QCOMPARE(f.prompts.dialogs.last().mode, FileDialogRequest::Mode::Open);
        QCOMPARE(f.prompts.dialogs.last().filter,
                 QStringLiteral("Vantrel Panel (*.VantrelPanel)|*.VantrelPanel"));
        QCOMPARE(f.prompts.errors, QStringList());
        QVERIFY(f.form.panelState().record() == before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
    }

    // Opening sets the whole panel and nothing else: not the project
    // buffer, nor a dialog's name; a section shows as its switch says.
    void openingSetsThePanelAndNothingElse()
    {
        FormFixture f;
        // The window has to be shown, as isVisible() is false for a child of a hidden window.
        QVERIFY(f.show());
        const QString file = dir.filePath(QStringLiteral("other.VantrelPanel"));
        writePanelFile(file, otherPanel());
        const QByteArray buffer = f.el<MemoBox>("Memo1")->Lines.text();
        const QStringList names = dialogNames(f.form);

        // Opens the file directly, with no dialog in between, so the dialogs' names have no reason
        // to change.
        f.form.panelCommands().loadPanel(file);
        QVERIFY(f.form.panelState().record() == otherPanel());
        // Edits are numbered from 1 and fields from 0: edit 15 shows fields[14], "Ω14".
        for (int n = 1; n <= PanelRecord::kFields; ++n)
            QCOMPARE(f.edit(n)->text(), QStringLiteral("Ω%1").arg(n - 1));
        QCOMPARE(f.el<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Нежить"));
        for (const char *shown : {"Image111"})
            QVERIFY(f.image(shown)->isVisible());
        // The three sections of the other faction, then the undead's minimap and abilities, which
        // the record switches off.
        for (const char *hidden : {"Image1", "Image2", "Image3", "Image110", "Image112"})
            QVERIFY2(!f.image(hidden)->isVisible(), hidden);
        // The first and last slots are compared with the window's own pictures of their items:
        // item4 with Image4, item41 with Image41.
        COMPARE_IMAGES(f.image("Image5")->picture().image(), f.image("Image4")->picture().image());
        COMPARE_IMAGES(f.image("Image10")->picture().image(), f.image("Image41")->picture().image());
        QCOMPARE(f.image("Image108")->picture().size(), QSize(64, 64));
        QCOMPARE(f.el<MemoBox>("Memo1")->Lines.text(), buffer);
        QCOMPARE(dialogNames(f.form), names);
        QCOMPARE(f.form.pictureCommands().pictureRect().size(), QSize(404, 159));
    }

    // A panel opened and saved again keeps what its fields do not show (a
    // line break, a NUL) and the members this version does not know; a
    // field changed since is saved as it is now.
    void reopenedPanelSavesWhatItsFileHeld()
    {
        FormFixture f;
        PanelRecord held = otherPanel();
        // The edit shows the inner line break as a space and drops the one at the end, giving
        // "line feed"; the NUL of the next field is dropped as well.
        held.fields[0] = QStringLiteral("line\nfeed\r\n");
        held.fields[1] = QStringLiteral("nul") + QChar(0) + QStringLiteral("inside");
        // One unknown member stands at the top level and one inside "texts", so both levels have
        // to be carried through a save.
        held.unknownMembers = {{"frame", QJsonObject{{"width", 3}}},
                               {"texts", QJsonObject{{"manaBonus", "+5"}}}};
        const QString file = dir.filePath(QStringLiteral("held.VantrelPanel"));
        QVERIFY(writeTestFile(file, panelFileBytes(held)));

        f.form.panelCommands().loadPanel(file);
        QCOMPARE(f.edit(1)->text(), QStringLiteral("line feed"));
        QCOMPARE(f.edit(2)->text(), QStringLiteral("nulinside"));
        const QString again = dir.filePath(QStringLiteral("again.VantrelPanel"));
        f.prompts.answers = {again};
        menu(f).savePanel->trigger();
        QCOMPARE(f.prompts.errors, QStringList());
        // The bytes match although the edits show altered texts, so an untouched field must be
        // saved from what was read and not from its widget.
        QCOMPARE(readTestFile(again), panelFileBytes(held));

        f.edit(2)->setFocus(); // keys go to the field the keyboard is in, after its text
        f.edit(2)->end(false);
        typeText(f.edit(2), QStringLiteral("!"));
        f.prompts.answers = {again};
        menu(f).savePanel->trigger();
        // Once edited, the field is saved as its widget shows it, so the NUL is gone. Field 0 was
        // not touched and still keeps its line breaks.
        held.fields[1] = QStringLiteral("nulinside!");
        QCOMPARE(readTestFile(again), panelFileBytes(held));
    }

    // A faction named by typing is replaced by the panel's; the sections follow.
    void openingReplacesATypedFaction()
    {
        FormFixture f;
        QVERIFY(f.show());
        PanelRecord elves = otherPanel();
        elves.faction = QStringLiteral("elves");
        elves.minimap = true;
        const QString file = dir.filePath(QStringLiteral("elves.VantrelPanel"));
        writePanelFile(file, elves);
        auto *factionBox = f.el<QComboBox>("ComboBox1");
        // The second faction is chosen and its handler run, then the text is overwritten.
        // setEditText by itself leaves the current index alone, so text and index disagree when
        // the file is opened.
        factionBox->setCurrentIndex(1);
        f.form.ComboBox1Change(factionBox);
        factionBox->setEditText(QStringLiteral("Орки"));
        f.form.panelCommands().loadPanel(file);
        QCOMPARE(factionBox->currentText(), QStringLiteral("Ночные эльфы"));
        // The minimap is on and the abilities are off in this record, so the elves' first two
        // sections show and the undead's are hidden.
        QVERIFY(f.image("Image1")->isVisible() && f.image("Image2")->isVisible());
        QVERIFY(!f.image("Image110")->isVisible() && !f.image("Image111")->isVisible());
    }

    // A file that cannot be opened leaves every part of the window as it was.
    void hostileFileLeavesTheWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray other = panelFileBytes(otherPanel());
        PanelRecord unknownItem = otherPanel();
        // The last slot is the bad one: if slots were applied while being checked, the five good
        // ones before it would already have changed the window. Index 5 is reported as slot 6.
        unknownItem.slots[5] = QStringLiteral("item999");
        QTest::newRow("unknown item in the last slot")
            << panelFileBytes(unknownItem)
            << "Item slot 6 holds \"item999\", which is no item of this version of Vantrel.";
        QTest::newRow("cut short") << other.first(other.size() - 40) << "It is not a panel file";
        // The search text must match the writer's spacing exactly. If the format changed, nothing
        // would be replaced, the file would open and this row would fail.
        QTest::newRow("newer version") << QByteArray(other).replace("\"version\": 1", "\"version\": 3")
                                       << "It was saved by a newer Vantrel";
        // Turns the value of fields[14] from a string into the bare number 14, which leaves the
        // JSON well formed but of the wrong type.
        QTest::newRow("text of a wrong type")
            << QByteArray(other).replace("\"Ω14\"", "14") << "Its text \"attribute2Bonus\" is not a string.";
        QTest::newRow("empty file") << QByteArray() << "It is not a panel file";
        // The length is given because the bytes end in NULs, at which a length-less construction
        // would stop: eight bytes and three NULs make 11.
        QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << "It is not a panel file";
    }

    void hostileFileLeavesTheWindow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        FormFixture f;
        QVERIFY(f.show());
        // An edit made first sets the panel apart from its starting state, so a failed opening
        // that reset the window would be noticed.
        f.edit(10)->setText(QStringLiteral("Тавориэль"));
        const PanelRecord before = f.form.panelState().record();
        const QByteArray picture = windowExport(f);
        const QString file = dir.filePath(QStringLiteral("hostile.VantrelPanel"));
        QVERIFY(writeTestFile(file, bytes));

        f.prompts.answers = {file};
        menu(f).openPanel->trigger();
        QCOMPARE(f.prompts.errors.size(), 1);
        const QString prefix = QStringLiteral("Cannot open the panel file %1. ").arg(file);
        // Just the beginning is compared, since several reasons in the table are the first words
        // of a longer message. The whole message is printed on failure.
        QVERIFY2(f.prompts.errors.first().startsWith(prefix + reason), qPrintable(f.prompts.errors.first()));
        QVERIFY(f.form.panelState().record() == before);
        QVERIFY(windowExport(f) == picture);
    }

    // A panel file dropped anywhere on the window opens.
    void droppedPanelFileOpens()
    {
        FormFixture f;
        QVERIFY(f.show());
        const QString file = dir.filePath(QStringLiteral("dropped.VantrelPanel"));
        writePanelFile(file, otherPanel());
        const QStringList names = dialogNames(f.form);
        // The events are sent to the window itself, so a point over a section's picture is mapped
        // to the window's coordinates.
        const QPoint overSection = f.image("Image3")->mapTo(&f.form, QPoint(20, 20));
        QVERIFY(dropFile(f, overSection, file));
        QCOMPARE(f.prompts.errors, QStringList());
        QVERIFY(f.form.panelState().record() == otherPanel());
        QCOMPARE(dialogNames(f.form), names);
    }
};

// The test class is declared in a source file, so its moc output has to be included after it.
VANTREL_TEST_MAIN(PanelCommandsTest)
#include "tst_panel_commands.moc"
