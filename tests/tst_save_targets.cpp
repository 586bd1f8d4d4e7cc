#include "files/panel_file.h"
#include "support/ctest_environment.h"
#include "support/device_files.h"
#include "support/form_fixture.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// Saves as the kind of save says ("project", "picture", "panel", "export",
// "export-dir") under the name and returns each error told, as the window's
// box or standard error shows it. The name for "export-dir" is
// FOLDER/hero.jpg. The program is binary.
QStringList save(const QString &kind, const QString &name, const QString &work, const QString &binary)
{
    if (kind == "export" || kind == "export-dir") {
        const QString panel = work + "/hero.VantrelPanel";
        if (!QFile::exists(panel) && !writeTestFile(panel, panelFileBytes(PanelRecord())))
            return {"no panel file"};
        const QStringList arguments = kind == "export"
                                          ? QStringList{"--export", name, panel}
                                          : QStringList{"--export-dir", QFileInfo(name).path(), panel};
        const ProgramRun run = runWithoutDisplay(binary, arguments);
        QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line.remove(QStringLiteral("Vantrel: "));
        if (run.status != QProcess::NormalExit || run.exitCode != (lines.isEmpty() ? 0 : 1))
            lines << QStringLiteral("ended with %1").arg(run.exitCode);
        return lines;
    }
    FormFixture f;
    f.prompts.answers = {name};
    if (kind == "project")
        f.form.findChild<QAction *>(QStringLiteral("N3"))->trigger();
    else if (kind == "picture")
        f.el<QAbstractButton>("Button1")->click();
    else
        f.form.panelMenu().savePanel->trigger();
    return f.prompts.errors;
}

} // namespace

// Every kind of save, in the window and without one, onto what is no
// regular file, onto the files it is made from, and under names that are
// not UTF-8.
class SaveTargetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A device or FIFO is written as it is or refused, and stays what it
    // was, directly or through a link.
    void nodesStayNodes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("error"); // %1: the name saved to
        QTest::addColumn<QString>("after");
        for (const char *kind : {"project", "picture", "panel", "export", "export-dir"}) {
            const QString row = QString::fromLatin1(kind) + ": ";
            QTest::newRow(qPrintable(row + "device like /dev/null"))
                << kind << "null" << false << QString() << "character 1:3";
            QTest::newRow(qPrintable(row + "link to a device like /dev/full"))
                << kind << "full" << true << "Stream write error."
                << "character 1:7";
            QTest::newRow(qPrintable(row + "FIFO that no program reads"))
                << kind << "fifo" << false << "Cannot create file %1: it is a FIFO that no program reads."
                << "fifo";
        }
    }

    void nodesStayNodes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, node);
        QFETCH(bool, throughLink);
        QFETCH(QString, error);
        QFETCH(QString, after);
        if (node != "fifo" && ::geteuid() != 0)
            QSKIP("only root makes device nodes");
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QVERIFY(QDir(work.path()).mkdir("out"));
        // Named as "Сохранить панель…" writes it and as --export-dir names it.
        const QString name = work.filePath(kind == "panel" ? "out/hero.VantrelPanel" : "out/hero.jpg");
        const QString nodeName = throughLink ? work.filePath("node") : name;
        QVERIFY(makeNode(nodeName, node));
        if (throughLink)
            QVERIFY(QFile::link(nodeName, name));

        const QStringList errors = save(kind, name, work.path(), binary);
        QCOMPARE(errors, error.isNull() ? QStringList() : QStringList{error.arg(name)});
        QCOMPARE(kindOf(nodeName), after);
        QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
    }

    // --export never writes over a file that the picture is made from, nor
    // under a project or panel file's name; the file is left as it was.
    void exportRefusesItsInputsAndTheirNames_data()
    {
        QTest::addColumn<QString>("how");   // how the picture's name comes to the input
        QTest::addColumn<QString>("error"); // %1: the picture, %2: the input
        const QString madeFrom = "Cannot write the picture %1: it is %2, which the pictures are made from.";
        const QString named = "Cannot write the picture %1: the name is a panel or project file's "
                              "(.VantrelPanel, .Vantrel)";
        QTest::newRow("the input itself") << "same" << madeFrom;
        QTest::newRow("a hard link to the input") << "hard link" << madeFrom;
        QTest::newRow("a symbolic link to the input") << "symbolic link" << madeFrom;
        QTest::newRow("another panel file") << "other panel" << named;
        QTest::newRow("a project file's name in another case") << "project" << named;
        QTest::newRow("a hard link in the folder of --export-dir") << "folder link" << madeFrom;
    }

    void exportRefusesItsInputsAndTheirNames()
    {
        QFETCH(QString, how);
        QFETCH(QString, error);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString input = work.filePath("hero.VantrelPanel");
        const QByteArray panel = panelFileBytes(PanelRecord());
        QVERIFY(writeTestFile(input, panel));
        const QString other = work.filePath("other.VantrelPanel");
        QVERIFY(writeTestFile(other, "{\"kept\": true}"));
        QVERIFY(QDir(work.path()).mkdir("out"));

        QString picture = work.filePath("picture.jpg");
        if (how == "same")
            picture = input;
        else if (how == "hard link")
            QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(picture).constData()) ==
                    0);
        else if (how == "symbolic link")
            QVERIFY(QFile::link(input, picture));
        else if (how == "other panel")
            picture = other;
        else if (how == "project")
            picture = work.filePath("picture.VANTREL");
        else
            picture = work.filePath("out/hero.jpg");
        if (how == "folder link")
            QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(picture).constData()) ==
                    0);

        const ProgramRun run = runWithoutDisplay(
            binary, how == "folder link" ? QStringList{"--export-dir", work.filePath("out"), input}
                                         : QStringList{"--export", picture, input});
        QCOMPARE(run.err, "Vantrel: " + error.arg(picture, input) + "\n");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readTestFile(input), panel);
        QCOMPARE(readTestFile(other), QByteArray("{\"kept\": true}"));
        QCOMPARE(QFile::exists(work.filePath("picture.VANTREL")), false);
    }

    // Two names in the folder of --export-dir that show one file (a link,
    // or a file system that ignores letter case) take one picture, not two
    // over each other.
    void exportDirMakesOnePictureOfOneFile()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QVERIFY(QDir(work.path()).mkdir("out"));
        const QString first = work.filePath("first.VantrelPanel");
        const QString second = work.filePath("second.VantrelPanel");
        QVERIFY(writeTestFile(first, panelFileBytes(PanelRecord())));
        PanelRecord undead;
        undead.faction = QStringLiteral("undead");
        QVERIFY(writeTestFile(second, panelFileBytes(undead)));
        QVERIFY(QFile::link(work.filePath("out/first.jpg"), work.filePath("out/second.jpg")));

        const ProgramRun run =
            runWithoutDisplay(binary, {"--export-dir", work.filePath("out"), first, second});
        QCOMPARE(run.err,
                 QStringLiteral("Vantrel: %1 would overwrite the picture %2 made from another file.\n")
                     .arg(second, work.filePath("out/second.jpg")));
        QCOMPARE(run.exitCode, 1);
        FormFixture f;
        f.form.panelCommands().loadPanel(first);
        f.form.pictureCommands().makePicture();
        QVERIFY(readTestFile(work.filePath("out/first.jpg")) == f.exportJpeg().stream());
    }

    // Names that are not UTF-8 are written as their bytes: a picture named
    // so, and with --export-dir two files whose names differ only in such
    // bytes give two pictures.
    void exportNamesAreTheirBytes()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QByteArray folder = QFile::encodeName(work.path());
        const QByteArray panel = panelFileBytes(PanelRecord());
        for (const char *name : {"/a\xe9.VantrelPanel", "/a\xff.VantrelPanel"}) {
            const int descriptor = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(descriptor >= 0);
            QCOMPARE(::write(descriptor, panel.constData(), size_t(panel.size())), ssize_t(panel.size()));
            ::close(descriptor);
        }
        QVERIFY(::mkdir((folder + "/out").constData(), 0755) == 0);

        // Only a shell passes any bytes as an argument.
        const ProgramRun one =
            runWithoutDisplay("/bin/sh", {"-c",
                                          "exec \"$0\" --export \"$(printf '%s/out\\351.jpg' \"$1\")\" "
                                          "\"$(printf '%s/a\\351.VantrelPanel' \"$1\")\"",
                                          binary, work.path()});
        QCOMPARE(one.err, QString());
        QCOMPARE(one.exitCode, 0);
        const ProgramRun both = runWithoutDisplay(
            "/bin/sh", {"-c",
                        "exec \"$0\" --export-dir \"$1/out\" \"$(printf '%s/a\\351.VantrelPanel' \"$1\")\" "
                        "\"$(printf '%s/a\\377.VantrelPanel' \"$1\")\"",
                        binary, work.path()});
        QCOMPARE(both.err, QString());
        QCOMPARE(both.exitCode, 0);

        for (const char *name : {"/out\xe9.jpg", "/out/a\xe9.jpg", "/out/a\xff.jpg"}) {
            struct stat status;
            QVERIFY2(::stat((folder + name).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
                         status.st_size > 1000,
                     name);
        }
        // Not one picture with U+FFFD for the bytes, in place of the three.
        for (const char *name : {"/out\xef\xbf\xbd.jpg", "/out/a\xef\xbf\xbd.jpg"})
            QVERIFY2(::access((folder + name).constData(), F_OK) != 0, name);
        // QTemporaryDir removes only what it can name.
        for (const char *name : {"/out\xe9.jpg", "/out/a\xe9.jpg", "/out/a\xff.jpg", "/a\xe9.VantrelPanel",
                                 "/a\xff.VantrelPanel"})
            ::unlink((folder + name).constData());
    }

    // Past the file-size limit, --export tells "Stream write error" as the
    // window does, and ends with 1; the old picture stays.
    void exportPastTheFileSizeLimitIsTold()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString input = work.filePath("hero.VantrelPanel");
        QVERIFY(writeTestFile(input, panelFileBytes(PanelRecord())));
        const QString picture = work.filePath("hero.jpg");
        QVERIFY(writeTestFile(picture, "old picture"));
        // The shell lowers the limit (in blocks of 512 bytes), then becomes
        // the program.
        const ProgramRun run = runWithoutDisplay(
            "/bin/sh", {"-c", "ulimit -f 4 && exec \"$0\" --export \"$1\" \"$2\"", binary, picture, input});
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.err, QStringLiteral("Vantrel: Stream write error.\n"));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readTestFile(picture), QByteArray("old picture"));
    }
};

VANTREL_TEST_MAIN(SaveTargetsTest)
#include "tst_save_targets.moc"
