/*
 * Checks how project text moves between ten edit fields, a byte buffer and files on disk. Tests on
 * the bare commands type into the fields or load a file, run a command, then compare the buffer,
 * the fields and the written file. Tests on the whole window do the same through a form, because
 * there the fields receive text and keys as the user's do. Dialogs are answered by scripted
 * prompts, so a test that expects a file to be picked sets the path before calling the command.
 * The buffer outlives each command, so what a save writes depends on the load or append before it.
 */
#include "base/error.h"
#include "files/project_buffer.h"
#include "support/form_fixture.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/project_commands.h"
#include "ui/window/window_description.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vantrel;

// The project commands on ten bare fields and a buffer, without the window.
class ProjectCommandsTest : public QObject
{
    Q_OBJECT

    struct Project
    {
        std::array<QLineEdit, ProjectCommands::kFields> edits;
        ProjectBuffer buffer;
        FileDialog saveDialog{fileDialogSpec("SaveDialog1")};
        FileDialog openDialog{fileDialogSpec("OpenDialog1")};
        ScriptedPrompts prompts;
        // Stays the last member: members are built in the order they are declared, and this one is
        // handed all the others, including pointers into edits.
        ProjectCommands commands{fields(), buffer, saveDialog, openDialog, prompts};

        // Runs while commands is still being built, so it may touch only edits, which exists by
        // then.
        ProjectCommands::Fields fields()
        {
            ProjectCommands::Fields f;
            for (int i = 0; i < ProjectCommands::kFields; ++i)
                f[i] = &edits[i];
            return f;
        }
        void type(const QStringList &texts)
        {
            // value(i) gives an empty string past the end of the list, so a short list empties the
            // remaining fields.
            for (int i = 0; i < ProjectCommands::kFields; ++i)
                edits[i].setText(texts.value(i));
        }
        QStringList texts() const
        {
            QStringList t;
            for (const QLineEdit &e : edits)
                t << e.text();
            return t;
        }
    };

    std::unique_ptr<Project> p;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

    static QStringList numbered(int count)
    {
        QStringList t;
        for (int n = 1; n <= count; ++n)
            t << QString::number(n);
        return t;
    }

    // Ten lines, each its number then the bytes given.
    static QByteArray tenLinesWith(const QByteArray &bytes)
    {
        QByteArray text;
        for (int n = 1; n <= ProjectCommands::kFields; ++n)
            text += QByteArray::number(n) + bytes + "\r\n";
        return text;
    }

    // In the whole window, whose fields take text as the user's do.
    void loadIntoWindow(FormFixture &w, const QByteArray &text)
    {
        QVERIFY(writeTestFile(path("in.Vantrel"), text));
        w.form.projectCommands().loadProject(path("in.Vantrel"));
    }
    QByteArray saveFromWindow(FormFixture &w)
    {
        // Set before each save; a second save in the same test writes over the first one's file,
        // so the bytes returned come from the latest save.
        w.prompts.answers = {path("out.Vantrel")};
        w.form.projectCommands().saveProject();
        return readTestFile(path("out.Vantrel"));
    }
    static void triggerMenuItem(FormFixture &w, const char *name)
    {
        // Looks the action up by object name and dereferences it unchecked, so the name must exist
        // in the form.
        w.form.findChild<QAction *>(QLatin1String(name))->trigger();
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no buffer, field text
    // or file carries over from one to the next.
    void init()
    {
        p = std::make_unique<Project>();
        dir = std::make_unique<QTemporaryDir>();
    }

    void appendingFillsTheBufferLineByLine()
    {
        p->type(numbered(10));
        p->commands.appendFieldsToBuffer();
        QCOMPARE(p->buffer.text(), QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n"));
    }

    // What a save writes, from the buffer the last load left and the fields
    // as typed since.
    void saveWritesTheFieldsOverTheBuffer_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        // Counts from 1, as the lines do; 0 leaves all fields as the load filled them.
        QTest::addColumn<int>("changedField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        const QByteArray ten = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n";
        QTest::newRow("nothing typed") << ten << 0 << QString() << ten;
        QTest::newRow("lines after the tenth stay")
            << ten + "eleven\r\ntwelve" << 3 << "three"
            << QByteArray("1\r\n2\r\nthree\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n"
                          "10\r\neleven\r\ntwelve");
        // Nine letters become nine bytes, one each in Windows-1251.
        QTest::newRow("Cyrillic in the code page")
            << ten << 10 << "Тавориэль"
            << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n") +
                   QByteArray::fromHex("D2E0E2EEF0E8FDEBFC") + "\r\n";
        // Field 4 lies beyond the two loaded lines, so an empty third line is put in to reach it.
        // The last line had no break and the new last line has none either; the empty fields 5 to
        // 10 add nothing.
        QTest::newRow("short file gets its lines")
            << QByteArray("1\r\n2") << 4 << "four" << QByteArray("1\r\n2\r\n\r\nfour");
    }

    void saveWritesTheFieldsOverTheBuffer()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(int, changedField);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        QVERIFY(writeTestFile(path("in.Vantrel"), loaded));
        p->commands.loadProject(path("in.Vantrel"));
        if (changedField)
            p->edits[changedField - 1].setText(typed);
        p->prompts.answers = {path("out.Vantrel")};
        p->commands.saveProject();
        QCOMPARE(readTestFile(path("out.Vantrel")), written);
        // The save updates the buffer as well as the file, so the next save starts from the same
        // bytes.
        QCOMPARE(p->buffer.text(), written);
        QCOMPARE(p->saveDialog.FileName, path("out.Vantrel"));
    }

    void cancelledSaveWritesNothingAndKeepsTheBuffer()
    {
        p->type(numbered(10));
        p->commands.appendFieldsToBuffer();
        const QByteArray before = p->buffer.text();
        p->edits[0].setText(QStringLiteral("changed"));
        // No answer is scripted, so the one dialog opened counts as cancelled, and the text typed
        // in the first field must not have reached the buffer.
        p->commands.saveProject();
        QCOMPARE(p->prompts.dialogs.size(), 1);
        QCOMPARE(p->buffer.text(), before);
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    void aCharacterOutsideTheCodePageStopsTheSaveBeforeItsDialog()
    {
        p->type(numbered(10));
        // The star has no byte in Windows-1251. Index 8 is the ninth field, which the error
        // message has to name.
        p->edits[8].setText(QStringLiteral("390 ★"));
        try {
            p->commands.saveProject();
            QFAIL("saved");
        } catch (const Error &error) {
            QVERIFY2(error.message().contains(QLatin1String("mana")), qPrintable(error.message()));
        }
        QVERIFY(p->prompts.dialogs.isEmpty());
        // The eight fields before the bad one could be encoded, yet none of them may reach the
        // buffer.
        QVERIFY(p->buffer.text().isEmpty());
    }

    void loadShowsTheFileAndIsOfferedNextTime()
    {
        // Byte C0 is the Cyrillic capital А in Windows-1251, not the Latin letter that looks like
        // it.
        QVERIFY(writeTestFile(path("a.Vantrel"), "a\r\nb\r\n" + QByteArray::fromHex("C0") + "\r\n"));
        p->prompts.answers = {path("a.Vantrel")};
        p->commands.loadProject();
        QStringList expected{"a", "b", "А"};
        while (expected.size() < ProjectCommands::kFields)
            expected << QString();
        QCOMPARE(p->texts(), expected);
        QCOMPARE(p->openDialog.FileName, path("a.Vantrel"));
        p->commands.loadProject();
        QCOMPARE(p->prompts.dialogs.last().fileName, path("a.Vantrel"));
    }

    void cancelledLoadShowsTheBufferAgain()
    {
        p->type(numbered(10));
        p->commands.appendFieldsToBuffer();
        p->edits[4].setText(QStringLiteral("typed"));
        // Cancelling still refills the fields from the buffer, so the fifth field goes back from
        // "typed" to 5.
        p->commands.loadProject();
        QCOMPARE(p->texts(), numbered(10));
    }

    void aFileThatCannotBeReadChangesNothing()
    {
        p->type(numbered(10));
        p->commands.appendFieldsToBuffer();
        p->edits[1].setText(QStringLiteral("typed"));
        const QByteArray before = p->buffer.text();
        // Unlike a cancelled dialog, a failed read must leave the typed text alone: the error has
        // to come before the buffer or any field is replaced.
        QVERIFY_THROWS_EXCEPTION(Error, p->commands.loadProject(path("missing.Vantrel")));
        QCOMPARE(p->buffer.text(), before);
        QCOMPARE(p->edits[1].text(), QStringLiteral("typed"));
    }

    // A field shows some bytes otherwise than they are (a vertical tab as a
    // space); a line the user never changed is written back byte for byte.
    void untouchedLinesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QByteArray controls;
        // Covers 01 to 1F without the two break bytes, which would split a line in two; that
        // leaves 29 bytes.
        for (char c = 1; c < 0x20; ++c) {
            if (c != '\r' && c != '\n')
                controls += c;
        }
        // The literal is split because a hex escape takes every hex digit that follows, and b is
        // one.
        QTest::newRow("vertical tab inside") << tenLinesWith("a\x0B"
                                                             "b");
        QTest::newRow("form feed at the end") << tenLinesWith(" \x0C");
        QTest::newRow("vertical tab last, no final break") << tenLinesWith("\x0B").chopped(2);
        QTest::newRow("trailing spaces") << tenLinesWith("   ");
        QTest::newRow("every control byte but the breaks") << tenLinesWith(controls + "\x7F");
        // Windows-1251 gives 98 no character; A0 is a no-break space and AD a soft hyphen, easily
        // confused on screen with a space and a hyphen.
        QTest::newRow("bytes the code page lacks or shows alike") << tenLinesWith("\x98\xA0\xAD");
        QTest::newRow("lines beyond the tenth") << tenLinesWith("\x0B") + "eleven\x0C\r\n";
    }

    void untouchedLinesKeepTheirBytes()
    {
        QFETCH(QByteArray, text);
        FormFixture w;
        loadIntoWindow(w, text);
        QCOMPARE(saveFromWindow(w), text);
        QVERIFY(w.prompts.errors.isEmpty());
        // And again, from what the first save left.
        QCOMPARE(saveFromWindow(w), text);
    }

    // Only the line whose field the user changed is written from it; a field
    // typed in and then put back as it was shown counts as unchanged.
    void onlyChangedFieldsAreWritten()
    {
        const QByteArray text = tenLinesWith("\x0Bz");
        FormFixture w;
        loadIntoWindow(w, text);
        QCOMPARE(w.edit(3)->text(), QStringLiteral("3 z"));
        // Keys go to the field the keyboard is in, here after its text.
        w.edit(3)->setFocus();
        w.edit(3)->end(false);
        QTest::keyClicks(w.edit(3), QStringLiteral("x"));
        w.edit(7)->setFocus();
        w.edit(7)->end(false);
        QTest::keyClicks(w.edit(7), QStringLiteral("y"));
        QTest::keyClick(w.edit(7), Qt::Key_Backspace);
        QByteArray expected = text;
        expected.replace("3\x0Bz", "3 zx");
        QCOMPARE(saveFromWindow(w), expected);

        // The saved line holds the field's text now: the shown text typed
        // back in is a change from it.
        QTest::keyClick(w.edit(3), Qt::Key_Backspace);
        // The field again reads as it did after the load, but it is compared with the saved "3
        // zx", so "3 z" is written with a space and the original tab does not return.
        expected.replace("3 zx", "3 z");
        QCOMPARE(saveFromWindow(w), expected);
    }

    // "Новый" empties the fields, which a save writes; a load afterwards
    // shows lines that stay as they are again.
    void newAndLoadStartAfresh()
    {
        const QByteArray text = tenLinesWith("\x0B") + "eleven\r\n";
        FormFixture w;
        loadIntoWindow(w, text);
        triggerMenuItem(w, "N2");
        // Only the ten lines that have fields become empty; the eleventh has none and stays.
        QCOMPARE(saveFromWindow(w), QByteArray("\r\n").repeated(10) + "eleven\r\n");
        loadIntoWindow(w, text);
        QCOMPARE(saveFromWindow(w), text);
    }

    void clearingEmptiesEveryField()
    {
        p->type(numbered(10));
        p->commands.appendFieldsToBuffer();
        p->commands.clearFields();
        QCOMPARE(p->texts(), QStringList(ProjectCommands::kFields, QString()));
        // Clearing empties the fields but not the buffer, and the break after the tenth line does
        // not count as starting an eleventh.
        QCOMPARE(p->buffer.lineCount(), ProjectCommands::kFields);
    }
};

VANTREL_TEST_MAIN(ProjectCommandsTest)
#include "tst_project_commands.moc"
