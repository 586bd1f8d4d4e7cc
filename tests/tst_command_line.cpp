/*
 * Tests the command line on three levels. Cases that print or refuse start the built binary
 * without a display and compare its exit code and output. startWith() runs the entry routine
 * inside the test process, where a queued callback reads the form and then closes it, and the
 * result is compared with what a fixture's form shows. The remaining cases start the binary in an
 * X session of their own and work it by keys, clicks and screen pictures. The cases share one
 * temporary folder, so a file that one of them expects to be missing must not be written by
 * another.
 */
#include "app/application.h"
#include "files/panel_file.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/x_session.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

using namespace vantrel;

// The program's command line: what it prints without a display, and a
// project named on it, loaded at start as "Загрузить" loads one.
class CommandLineTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // What one run inside the test process showed. The callback in startWith() fills the members
    // while the window is open, except exitCode, which is known only once the event loop has
    // ended. The defaults stand for a run that never got that far: no window, empty lists, and an
    // exit code no case expects.
    struct StartUp
    {
        bool windowFound = false;
        QStringList fields;
        QStringList errors;
        bool windowShownAfterwards = false;
        QString offeredByTheOpenDialog;
        int exitCode = -1;
    };

    // Runs the entry routine with a project file named, looks at the window
    // once the event loop runs, asks the open dialog for a name (cancelled)
    // and closes the window by "Выход".
    static StartUp startWith(const QString &projectFile)
    {
        ScriptedPrompts prompts;
        StartUp seen;
        // The zero timer is queued before there is a window and fires when an event loop runs,
        // which happens inside runProgram(). The callback holds prompts and seen by reference;
        // both live until runProgram() has returned.
        QTimer::singleShot(0, qApp, [&] {
            TForm1 *form = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TForm1 *>(w))
                    form = f;
            // Without the window nothing would end the event loop.
            if (!form) {
                // Code 1 differs from the 0 that the callers compare with, and windowFound stays
                // false, so a caller that checks it stops there instead of comparing empty lists.
                QApplication::exit(1);
                return;
            }
            seen.windowFound = true;
            // Copied before N4 and N6 are triggered, so the list holds what the start itself
            // reported and nothing that the commands below might add.
            seen.errors = prompts.errors;
            seen.windowShownAfterwards = form->isVisible();
            // The widgets count from 1 and the list from 0: the text of Edit10 ends up in
            // fields[9].
            for (int n = 1; n <= ProjectCommands::kFields; ++n)
                seen.fields << form->element<QLineEdit>(QStringLiteral("Edit%1").arg(n))->text();
            form->findChild<QAction *>(QStringLiteral("N4"))->trigger();
            // constLast() must not be called on an empty list. If N4 opened no dialog, the name
            // stays empty and a comparison with a file name fails.
            if (!prompts.dialogs.isEmpty())
                seen.offeredByTheOpenDialog = prompts.dialogs.constLast().fileName;
            // This comes last because it closes the window: what is read through the form has to
            // be read before it. It also ends the loop that runProgram() is waiting in.
            form->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        });
        seen.exitCode = runProgram(*qApp, prompts, projectFile);
        return seen;
    }

    // What "Загрузить" shows for the file, on a window of its own.
    static QStringList errorsOfTheLoadCommand(const QString &file)
    {
        FormFixture f;
        // The answer has to be in place before the trigger, because the dialog takes its file name
        // from it while the action runs. The fixture is new in each call, so the errors returned
        // belong to this one load.
        f.prompts.answers = {file};
        f.form.findChild<QAction *>(QStringLiteral("N4"))->trigger();
        return f.prompts.errors;
    }

    // The field texts of a form that has loaded nothing. Reading them from a fresh form keeps the
    // failed-load cases valid when the form's design texts change.
    static QStringList designTexts()
    {
        FormFixture f;
        QStringList texts;
        for (int n = 1; n <= ProjectCommands::kFields; ++n)
            texts << f.edit(n)->text();
        return texts;
    }

private Q_SLOTS:
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("printed");
        // Pieces that must each occur somewhere in the output. The usage line is split in two
        // because the program name between the halves is not compared.
        const QStringList help{"Usage: ",
                               " [options] [file...]",
                               "-h, --help",
                               "-v, --version",
                               "--export <picture>",
                               "--export-dir <folder>",
                               "--format <jpg|png>",
                               "--scale <1|2>",
                               "A project (*.Vantrel) or panel (*.VantrelPanel) file"};
        QTest::newRow("--help") << QStringList{"--help"} << help;
        QTest::newRow("-h") << QStringList{"-h"} << help;
        // A file beside --help must not turn the run into a load: the row expects the same text
        // and the same exit code 0 as --help alone.
        QTest::newRow("help before a file") << QStringList{"--help", "hero.Vantrel"} << help;
        QTest::newRow("--version") << QStringList{"--version"} << QStringList{"Vantrel 0.5\n"};
        QTest::newRow("-v") << QStringList{"-v"} << QStringList{"Vantrel 0.5\n"};
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, printed);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const ProgramRun run = runWithoutDisplay(binary, arguments);
        // Checked before the exit code, which QProcess defines only for a process that ended
        // normally and did not crash.
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        for (const QString &text : printed)
            QVERIFY2(run.out.contains(text), qPrintable(run.out));
        // QCommandLineParser adds --help-all for listing Qt's own options. The program refuses
        // that option, as a row of otherArgumentsAreRefused() shows, so the help must not offer
        // it.
        QVERIFY2(!run.out.contains(QLatin1String("help-all")), "lists the toolkit's options");
        QCOMPARE(run.err, QString());
    }

    // The toolkit never sees the arguments: its own options, which would
    // mirror, move or retitle the window, are refused before any window.
    void otherArgumentsAreRefused_data()
    {
        // The message is compared with the whole of stderr, prefix and line break included, so a
        // second complaint or a Qt warning fails the row as well.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Several letters after a single dash are read as one long name: the message names
        // 'reverse', not 'r'.
        QTest::newRow("-reverse") << QStringList{"-reverse"} << "Vantrel: Unknown option 'reverse'.\n";
        QTest::newRow("-qwindowtitle")
            << QStringList{"-qwindowtitle", "x"} << "Vantrel: Unknown option 'qwindowtitle'.\n";
        QTest::newRow("--help-all") << QStringList{"--help-all"} << "Vantrel: Unknown option 'help-all'.\n";
        QTest::newRow("two files") << QStringList{"a.Vantrel", "b.Vantrel"}
                                   << "Vantrel: only one project file can be loaded.\n";
        // The option takes a.jpg as its value, which leaves no project file at all. The next row
        // gives two; both counts get the same message.
        QTest::newRow("--export without a file")
            << QStringList{"--export", "a.jpg"}
            << "Vantrel: --export takes exactly one project or panel file.\n";
        QTest::newRow("--export with two files")
            << QStringList{"--export", "a.jpg", "a.Vantrel", "b.VantrelPanel"}
            << "Vantrel: --export takes exactly one project or panel file.\n";
        QTest::newRow("--export without a picture")
            << QStringList{"--export"} << "Vantrel: Missing value after '--export'.\n";
        QTest::newRow("--export-dir without files")
            << QStringList{"--export-dir", "out"}
            << "Vantrel: --export-dir takes at least one project or panel file.\n";
        QTest::newRow("both export options")
            << QStringList{"--export", "a.jpg", "--export-dir", "out", "a.Vantrel"}
            << "Vantrel: --export and --export-dir cannot be given together.\n";
        // Refused although the extension and the format agree: with --export the extension alone
        // decides. The row after it has no --export and so gets the shorter message.
        QTest::newRow("--format with --export")
            << QStringList{"--export", "a.png", "--format", "png", "a.Vantrel"}
            << "Vantrel: --format goes with --export-dir; --export takes the format from the picture's "
               "extension.\n";
        QTest::newRow("--format alone")
            << QStringList{"--format", "png", "a.Vantrel"} << "Vantrel: --format goes with --export-dir.\n";
        QTest::newRow("--format of another kind")
            << QStringList{"--export-dir", "out", "--format", "gif", "a.Vantrel"}
            << "Vantrel: --format is jpg or png.\n";
        QTest::newRow("--format twice")
            << QStringList{"--export-dir", "out", "--format", "png", "--format", "jpg", "a.Vantrel"}
            << "Vantrel: --format is given once.\n";
        QTest::newRow("--scale without an export")
            << QStringList{"--scale", "2", "a.Vantrel"}
            << "Vantrel: --scale goes with --export or --export-dir.\n";
        QTest::newRow("--scale of another size")
            << QStringList{"--export", "a.jpg", "--scale", "4", "a.Vantrel"}
            << "Vantrel: --scale is 1 or 2.\n";
        // Repeating the same value is refused too, so the check counts how often the option is
        // given and does not compare the values.
        QTest::newRow("--scale twice")
            << QStringList{"--export", "a.jpg", "--scale", "2", "--scale", "2", "a.Vantrel"}
            << "Vantrel: --scale is given once.\n";
        QTest::newRow("--export twice") << QStringList{"--export", "a.jpg", "--export", "b.jpg", "a.Vantrel"}
                                        << "Vantrel: --export and --export-dir are given once.\n";
    }

    void otherArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        // The rows name files such as a.Vantrel that no case writes to the program's folder. The
        // refusal therefore has to come from the arguments, before a file is opened.
        const ProgramRun run = runWithoutDisplay(binary, arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, message);
        QCOMPARE(run.out, QString());
    }

    void namedProjectIsLoadedAtStart()
    {
        FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
        const QString file = dir.filePath(QStringLiteral("hero.Vantrel"));
        // Windows-1251 text with CR LF breaks; the eleventh line is not shown.
        QVERIFY(writeTestFile(file,
                              "10-12\r\n4\r\n\r\n18\r\n22\r\nMS 270\r\n\xD3\xF0\xEE\xE2\xE5\xED\xFC 7\r\n"
                              "900/900\r\n15/15\r\n\xDD\xEB\xFC\xE4\xE0\xF0\r\nextra\r\n"));
        const StartUp seen = startWith(file);
        QVERIFY2(seen.windowFound, "no window");
        QCOMPARE(seen.errors, QStringList());
        // The empty third line of the file stays an empty third field and does not pull the later
        // lines up. The two Cyrillic texts come out of the Windows-1251 bytes, and "extra" appears
        // nowhere.
        QCOMPARE(seen.fields, (QStringList{"10-12", "4", "", "18", "22", "MS 270", "Уровень 7", "900/900",
                                           "15/15", "Эльдар"}));
        QVERIFY(seen.windowShownAfterwards);
        // Loading at start also sets the name that the next open dialog offers, as a load through
        // the menu would.
        QCOMPARE(seen.offeredByTheOpenDialog, file);
        QCOMPARE(seen.exitCode, 0);
        // The id that the desktop entry, the metainfo and the icons carry.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.vantrel.Vantrel"));
        QVERIFY(QFile::exists(sourceDir + QLatin1String("/data/") + QGuiApplication::desktopFileName() +
                              QLatin1String(".desktop")));
    }

    // A panel file named at start opens as "Открыть панель…" opens one; the
    // project's open dialog keeps its own name.
    void namedPanelIsOpenedAtStart()
    {
        // Only the first and the last field are set, so the comparison below also shows that the
        // eight between them come up empty and not with the design's texts.
        PanelRecord record;
        record.fields[0] = QStringLiteral("99");
        // These characters do not exist in Windows-1251, the encoding of the project in the case
        // above, so the text survives only if a panel file stores it another way.
        record.fields[9] = QStringLiteral("英雄");
        const QString file = dir.filePath(QStringLiteral("hero.VantrelPanel"));
        QVERIFY(writeTestFile(file, panelFileBytes(record)));
        const StartUp seen = startWith(file);
        QVERIFY2(seen.windowFound, "no window");
        QCOMPARE(seen.errors, QStringList());
        QCOMPARE(seen.fields, (QStringList{"99", "", "", "", "", "", "", "", "", "英雄"}));
        QCOMPARE(seen.offeredByTheOpenDialog, QStringLiteral("*.Vantrel"));
        QCOMPARE(seen.exitCode, 0);
    }

    void unreadableProjectShowsTheLoadCommandsErrorAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.Vantrel";
        QTest::newRow("a folder") << "folder.Vantrel";
    }

    void unreadableProjectShowsTheLoadCommandsErrorAndTheProgramGoesOn()
    {
        QFETCH(QString, name);
        // Made for both rows; the "missing" row does not use it. mkpath() also succeeds when the
        // folder is already there.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.Vantrel")));
        const QString file = dir.filePath(name);
        const QStringList expected = errorsOfTheLoadCommand(file);
        // Two empty lists would compare equal below, and the case would pass without an error ever
        // being shown. One expected error rules that out.
        QCOMPARE(expected.size(), 1);

        const StartUp seen = startWith(file);
        QVERIFY2(seen.windowFound, "no window");
        QCOMPARE(seen.errors, expected);
        QCOMPARE(seen.fields, designTexts());
        QVERIFY(seen.windowShownAfterwards);
        // The name is kept for the open dialog even though the load failed.
        QCOMPARE(seen.offeredByTheOpenDialog, file);
        QCOMPARE(seen.exitCode, 0);
    }

    // An empty name is a name the load cannot open, not the absence of one.
    void emptyNameIsRefusedLikeAMissingFile()
    {
        const StartUp seen = startWith(QStringLiteral(""));
        QCOMPARE(seen.errors, QStringList{QStringLiteral("Cannot open file ")});
        // This also catches a missing window: the list would then be empty and could not equal the
        // design's texts.
        QCOMPARE(seen.fields, designTexts());
        QVERIFY(seen.windowShownAfterwards);
        QCOMPARE(seen.exitCode, 0);
    }

    void emptyNameOnTheRealCommandLineShowsTheErrorBox()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {QString()}), QString());
        QVERIFY2(!x.waitForWindow(QStringLiteral("Vantrel")).isEmpty(), "no error box");
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        // One window left means that the box is gone and the main window has stayed open.
        QVERIFY2(x.waitForWindowCount(1), "the error box did not close");
        QCOMPARE(x.closeProgram(), QString());
    }

    // The real program, with a name relative to its working folder.
    void realWindowShowsTheErrorBoxThenGoesOn()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        // Set before the start, because a process takes over its working folder when it is
        // launched. The relative name is then looked up in the temporary folder, where no case
        // writes missing.Vantrel.
        x.program().setWorkingDirectory(dir.path());
        QCOMPARE(
            x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta"), {QStringLiteral("missing.Vantrel")}),
            QString());
        const QString box = x.waitForWindow(QStringLiteral("Vantrel"));
        QVERIFY2(!box.isEmpty(), "no error box");
        QVERIFY(x.waitForWindowCount(2));
        QCOMPARE(x.windowTitle(x.windowId()), QStringLiteral("Vantrel 0.5 Beta"));
        // The window's class is what the desktop entry says, so docks group
        // the window under the menu entry.
        const QByteArray entry = readTestFile(sourceDir + QLatin1String("/data/org.vantrel.Vantrel.desktop"));
        // The line breaks on both sides make this match a whole line, not the start of a longer
        // class name.
        QVERIFY(entry.contains("\nStartupWMClass=Vantrel\n"));
        // WM_CLASS holds two strings, the instance name and then the class, so index 1 is the
        // class. value() gives an empty string if the second is absent, which fails the comparison
        // without reading past the end.
        QCOMPARE(x.windowStrings(x.windowId(), "WM_CLASS").value(1), QStringLiteral("Vantrel"));

        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY2(x.waitForWindowCount(1), "the error box did not close");
        QCOMPARE(x.visibleWindows(), QStringList{x.windowId()});
        // The program goes on: it still opens its save dialog.
        FormFixture reference;
        // A second form in the test process serves as a map: it shows where Button1 lies inside
        // the window, and the click goes to the same spot in the real program. This relies on both
        // forms having the same layout.
        reference.form.showCentred();
        QWidget *button = reference.el("Button1");
        x.clickAt(button->mapTo(&reference.form, button->rect().center()));
        QVERIFY2(x.waitForWindowCount(2), qPrintable(QStringLiteral("no save dialog; ") + x.programEnd()));
        // xdotool sends the key to the window that has the focus. Pressed too early, Escape would
        // go to the main window and the dialog would stay open.
        QVERIFY2(x.waitForDialogFocus(), "the save dialog did not take the focus");
        x.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY2(x.waitForWindowCount(1), "the save dialog did not close");
        QCOMPARE(x.closeProgram(), QString());
    }

    void nameThatIsNotUtf8IsLoaded_data()
    {
        // Passed to the program as LC_ALL. The file has to be found under both settings, so the
        // name's bytes must not depend on the locale's encoding.
        QTest::addColumn<QString>("locale");
        QTest::newRow("UTF-8 locale") << "C.UTF-8";
        QTest::newRow("C locale") << "C";
    }

    // A name whose bytes are not UTF-8 (given relative to the working folder)
    // opens its file: the window shows what it shows for the same project
    // under a plain name, and no error box.
    void nameThatIsNotUtf8IsLoaded()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QFETCH(QString, locale);
        const QByteArray project("WWWWWW\r\n99\r\n\r\n1\r\n1\r\nMS 1\r\nWWWW\r\n1/1\r\n1/1\r\nWWWWWWWW\r\n");
        QVERIFY(writeTestFile(dir.filePath(QStringLiteral("plain.Vantrel")), project));
        // Put together as bytes, since a QString cannot carry this name: 0xE9 opens a three-byte
        // sequence in UTF-8, and the '.' after it cannot continue one. QFile takes a QString,
        // hence the POSIX calls below.
        const QByteArray bytesName = QFile::encodeName(dir.path()) + "/caf\xE9.Vantrel";
        const int descriptor = ::open(bytesName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(descriptor >= 0);
        // A short write would leave a cut project, and the window would then differ from the plain
        // file's for the wrong reason.
        QCOMPARE(::write(descriptor, project.constData(), size_t(project.size())), ssize_t(project.size()));
        ::close(descriptor);

        FormFixture reference;
        reference.form.showCentred();
        const auto inWindow = [&](const char *name) {
            QWidget *element = reference.el(name);
            return QRect(element->mapTo(&reference.form, QPoint()), element->size());
        };
        // The name field, which the project fills (the field with the
        // keyboard focus would show its blinking caret).
        QVERIFY(reference.form.focusWidget() != reference.el("Edit10"));
        const QRect fields = inWindow("Edit10");
        // The program started by a shell, which alone can pass any bytes as
        // an argument; exec keeps the process the harness watches.
        const auto start = [&](XSession &x, const QString &shellName) {
            x.program().setWorkingDirectory(dir.path());
            // The first argument after the script becomes $0, here the binary. printf turns the
            // octal escape \351 into one byte: 3*64 + 5*8 + 1 = 233, which is 0xE9. The quotes
            // around the substitution keep the name one argument.
            return x.startProgram(QStringLiteral("/bin/sh"), QStringLiteral("Vantrel 0.5 Beta"),
                                  {QStringLiteral("-c"),
                                   QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(shellName), binary},
                                  {QStringLiteral("LC_ALL=") + locale});
        };
        // The rectangle is relative to the window, so it is moved by the window's place on the
        // screen. That place is asked for on each call.
        const auto shownFields = [&](XSession &x) {
            return x.grabScreen(fields.translated(x.windowGeometry().topLeft()));
        };

        // The field is pictured first with nothing loaded and then with the plain file. The first
        // picture shows when a load has arrived, the second what the oddly named file must look
        // like. Each session ends with its block, before the next one starts.
        QImage design;
        {
            XSession x;
            QVERIFY2(x.isRunning(), "Xvfb did not start");
            QCOMPARE(x.startProgram(binary, QStringLiteral("Vantrel 0.5 Beta")), QString());
            design = shownFields(x);
        }
        QImage loaded;
        {
            XSession x;
            QVERIFY2(x.isRunning(), "Xvfb did not start");
            QCOMPARE(start(x, QStringLiteral("plain.Vantrel")), QString());
            QVERIFY2(x.waitFor([&] { return shownFields(x) != design; }), "the plain name was not loaded");
            loaded = shownFields(x);
        }
        XSession x;
        QVERIFY2(x.isRunning(), "Xvfb did not start");
        QCOMPARE(start(x, QStringLiteral("caf\\351.Vantrel")), QString());
        // Waits for the very same pixels, as the window can be up before the project is drawn. If
        // they never come, the failure text tells how the program ended.
        QVERIFY2(x.waitFor([&] { return shownFields(x) == loaded; }), qPrintable(x.programEnd()));
        QCOMPARE(x.visibleWindows(), QStringList{x.windowId()});
    }
};

VANTREL_TEST_MAIN(CommandLineTest)
#include "tst_command_line.moc"
