/*
 * Opens Qt file dialogs through QtPrompts on a temporary folder and works them as a user would.
 * askFileName() blocks while its dialog is open, so withDialog() first queues a script that runs
 * inside the dialog's event loop; the script copies what it sees into the test's variables, which
 * are checked once the dialog has closed. The folder is filled once in initTestCase() and shared
 * by the data rows, which only read it.
 */
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/window/window_description.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vantrel;

namespace {

// The names the dialog's list shows, once it has shown `expected` or has
// stopped short of it for five seconds: Qt reads the folder in the background.
QStringList listedNames(QFileDialog &dialog, const QStringList &expected)
{
    // Found by the object name Qt gives its own list widget, so the dialog must be the one Qt
    // draws; a native dialog has no such child.
    auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    QStringList names;
    QDeadlineTimer deadline(5000);
    do {
        // Waiting runs the event loop, which delivers the names read in the background; a plain
        // sleep would leave the list unchanged.
        QTest::qWait(20);
        names.clear();
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        // The view's own order does not matter, but expected lists have to be written in QString's
        // sort order.
        names.sort();
    } while (names != expected && !deadline.hasExpired());
    return names;
}

// Looks a dialog up in the program's own table, so the tests use its real mode, filter and preview
// setting. An unknown name ends the process, so no value is needed after the loop.
const FileDialogSpec &dialogSpec(const QString &name)
{
    for (const FileDialogSpec &dialog : fileDialogs())
        if (name == QLatin1String(dialog.name))
            return dialog;
    qFatal("no file dialog %s", qPrintable(name));
}

} // namespace

// The real file dialogs of the program, driven in this process.
class FileDialogsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Shows the dialog and runs the script on it once it is open; the script
    // leaves it closed.
    std::optional<QString> withDialog(const FileDialogRequest &request,
                                      const std::function<void(QFileDialog &)> &script)
    {
        // Queued before askFileName() is called, because that call does not return until the
        // dialog closes. The timer fires once an event loop runs, when the dialog should be the
        // active modal widget. If another widget is, the script is skipped and the caller's
        // variables keep their initial values.
        QTimer::singleShot(0, this, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                dialog->setDirectory(dir.path());
                script(*dialog);
                // A script that only looks leaves the dialog open; it must be closed here or
                // askFileName() would go on waiting.
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        QtPrompts prompts;
        return prompts.askFileName(request);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // There is a file for each filter under test, and two .txt names of different length to
        // tell ? from *. The last entry also makes the folder sub.
        for (const char *name : {"a.Vantrel", "b.txt", "ab.txt", "c.jpg", "d.VantrelPanel", "sub/e.jpg"}) {
            QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
            QVERIFY(writeTestFile(dir.filePath(name), "x"));
        }
    }

    // The filter box shows each filter's description alone; its pattern
    // still decides what the list shows.
    void filterBoxShowsTheDescription_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("listed");
        // Name filters apply to files and not to folders, so sub appears whichever filter is in
        // use.
        QTest::newRow("save project") << "SaveDialog1"
                                      << "Vantrel Project" << QStringList{"a.Vantrel", "sub"};
        QTest::newRow("load project") << "OpenDialog1"
                                      << "Vantrel Project" << QStringList{"a.Vantrel", "sub"};
        QTest::newRow("save picture") << "SavePictureDialog1"
                                      << "JPEG Image File (*.jpg)" << QStringList{"c.jpg", "sub"};
        QTest::newRow("load portrait") << "OpenPictureDialog1"
                                       << "JPEG Image File (*.jpg)" << QStringList{"c.jpg", "sub"};
        QTest::newRow("save panel") << "SavePanelDialog1"
                                    << "Vantrel Panel (*.VantrelPanel)"
                                    << QStringList{"d.VantrelPanel", "sub"};
        QTest::newRow("open panel") << "OpenPanelDialog1"
                                    << "Vantrel Panel (*.VantrelPanel)"
                                    << QStringList{"d.VantrelPanel", "sub"};
    }

    void filterBoxShowsTheDescription()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, shown);
        QFETCH(QStringList, listed);

        const FileDialogSpec &described = dialogSpec(dialog);
        QStringList entries, names;
        withDialog({described.mode, QString::fromUtf8(described.filter), {}, described.preview},
                   [&](QFileDialog &open) {
                       auto *filters = open.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                       // Without the combo box the loop is skipped, and the empty list fails the
                       // comparison below instead of crashing here.
                       for (int i = 0; filters && i < filters->count(); ++i)
                           entries << filters->itemText(i);
                       names = listedNames(open, listed);
                   });
        QCOMPARE(entries, QStringList{shown});
        QCOMPARE(names, listed);
    }

    // A confirmed name with a wildcard opens its folder and filters the list
    // by its pattern; the dialog stays open with the pattern selected in the
    // name box, so a name typed next replaces it and is chosen.
    void wildcardNameFiltersTheList_data()
    {
        QTest::addColumn<FileDialogRequest::Mode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder"); // inside the test folder
        QTest::addColumn<QStringList>("listed");

        using Mode = FileDialogRequest::Mode;
        QTest::newRow("save, star") << Mode::Save << "*.txt"
                                    << "" << QStringList{"ab.txt", "b.txt", "sub"};
        // The question mark stands for exactly one character, so b.txt matches and ab.txt does
        // not.
        QTest::newRow("open, question mark") << Mode::Open << "?.txt"
                                             << "" << QStringList{"b.txt", "sub"};
        QTest::newRow("open, two patterns") << Mode::Open << "*.jpg;*.Vantrel"
                                            << "" << QStringList{"a.Vantrel", "c.jpg", "sub"};
        QTest::newRow("save, folder and pattern") << Mode::Save << "sub/*.jpg"
                                                  << "sub" << QStringList{"e.jpg"};
    }

    void wildcardNameFiltersTheList()
    {
        QFETCH(FileDialogRequest::Mode, mode);
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(QStringList, listed);

        bool stayedOpen = false;
        QString openFolder, nameBox, selected;
        QStringList names;
        // The dialog starts with a filter for *.Vantrel, so a .txt or .jpg name can be listed only
        // if the typed pattern has taken that filter's place.
        const std::optional<QString> chosen = withDialog(
            {mode, QStringLiteral("Vantrel Project|*.Vantrel"), {}, false}, [&](QFileDialog &open) {
                auto *name = open.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(typed);
                QTest::keyClick(name, Qt::Key_Return);
                // State is read between the two Return keys: the first should keep the dialog
                // open, while the second closes it and the typing before it changes the name box.
                stayedOpen = open.isVisible();
                openFolder = open.directory().absolutePath();
                names = listedNames(open, listed);
                nameBox = name->text();
                selected = name->selectedText();
                // Typing replaces selected text; if the pattern were not selected, the name would
                // not come out as plain hero.
                QTest::keyClicks(name, QStringLiteral("hero"));
                QTest::keyClick(name, Qt::Key_Return);
            });
        QVERIFY(stayedOpen);
        const QString expectedFolder = QDir(dir.filePath(folder)).absolutePath();
        QCOMPARE(openFolder, expectedFolder);
        QCOMPARE(names, listed);
        const QString pattern = typed.section(u'/', -1);
        QCOMPARE(nameBox, pattern);
        QCOMPARE(selected, pattern);
        // No file called hero exists, yet it is returned in both modes, in the opened folder and
        // without an added extension.
        QCOMPARE(chosen, std::optional<QString>(expectedFolder + QStringLiteral("/hero")));
    }
};

VANTREL_TEST_MAIN(FileDialogsTest)
#include "tst_file_dialogs.moc"
