/*
 * Checks that the program run from the command line, without a display, makes the same picture as
 * the window. A test usually composes a panel in a window, writes it to a file, takes the window's
 * own export as the reference and then runs the program on that file. What counts is the picture's
 * bytes or pixels, the exit code, the exact text on standard error and the files left in the
 * output folder. The program to run is named by the environment variable VANTREL_BINARY. A panel
 * has to be composed, with its portrait settled, before either its record or its reference picture
 * is taken.
 */
#include "assets/picture_manifest.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/png_files.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

using namespace vantrel;

namespace {

// Design leaves the portrait the window starts with and None takes it away. The other three are
// drawn by pastedPortrait() and go in through the paste command.
enum class Portrait { Design, PastedOpaque, PastedTranslucent, PastedLarge, None };

QImage pastedPortrait(Portrait kind)
{
    // The large picture exceeds the portrait's 64 x 64 box both ways, so only a part of it can
    // show; the other fits inside with room to spare.
    QImage image(kind == Portrait::PastedLarge ? QSize(150, 90) : QSize(40, 52), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The translucent kind runs through the whole range of alpha: 0 at (0, 0), 234 at (39,
            // 0), and at (39, 51) 285 wraps round to 29.
            const int alpha = kind == Portrait::PastedTranslucent ? (x * 6 + y) % 256 : 255;
            image.setPixel(x, y, qRgba((x * 9) % 256, (y * 5) % 256, (x * y) % 256, alpha));
        }
    return image;
}

} // namespace

// A panel saved from the window, opened in another process that makes its
// picture without a window: the picture is the window's, byte for byte.
class PanelExportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Sets the panel as a user does, through the window's handlers.
    // Sets the panel up; false when the portrait did not settle.
    [[nodiscard]] static bool compose(FormFixture &f, int faction, bool minimap, bool abilities,
                                      const QStringList &items, Portrait portrait, const QStringList &texts)
    {
        auto *factionBox = f.el<QComboBox>("ComboBox1");
        // The faction comes before the check boxes because a faction change shows all its sections
        // again, which would undo a section switched off earlier. The handler is called directly,
        // as setting the index from code is not a user's choice.
        factionBox->setCurrentIndex(faction);
        f.form.ComboBox1Change(factionBox);
        const std::pair<const char *, bool> switches[] = {{"CheckBox1", minimap}, {"CheckBox2", abilities}};
        for (const auto &[name, on] : switches) {
            // A click toggles, so only a box that is not yet in the wanted state is clicked.
            if (f.el<QCheckBox>(name)->isChecked() != on)
                QTest::mouseClick(f.el<QCheckBox>(name), Qt::LeftButton);
        }
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].isEmpty())
                continue;
            // The first call makes the slot the target and the second puts the icon into it, so
            // the order matters. One handler serves all the slots and another all the icons, told
            // apart by the image passed in. Slots beyond the end of the list are left alone, like
            // those with an empty name.
            f.form.Image5Click(f.image(kItemSlots[i].slot));
            f.form.Image4Click(f.image(qPrintable(items[i])));
        }
        // The picker's lower edge lies on the panel's top rows while it is open.
        f.form.Image28Click(f.image("Image28"));
        if (portrait == Portrait::None) {
            // As a panel file with no portrait leaves the panel.
            PanelContent content = f.form.document().content();
            // Works on a copy of the panel's content, changes only the portrait, and hands it back
            // as one change of the kind that opening a file makes.
            content.portrait = {};
            f.form.document().apply(PanelChange::PanelOpened, {}, content);
        } else if (portrait != Portrait::Design) {
            QMimeData data;
            // PNG loses nothing and keeps alpha, so the pasted portrait has exactly the pixels
            // that were drawn.
            data.setData(QStringLiteral("image/png"), pngOf(pastedPortrait(portrait)));
            f.form.portraitCommands().pastePortrait(&data);
        }
        // The list counts from 0 and the edit boxes from 1. A short list leaves the remaining
        // boxes with their designed texts, while an empty string in the list clears its box.
        for (int i = 0; i < texts.size(); ++i)
            f.edit(i + 1)->setText(texts[i]);
        // Waits last, when all changes have been made. An export taken from a portrait that has
        // not settled could not serve as a reference, so callers must check the result.
        return f.settlePortrait();
    }

    // Makes the picture anew on each call, so the bytes belong to the panel as it stands now. Two
    // calls with a step between them therefore show whether that step changed the picture.
    static QByteArray windowExport(FormFixture &f)
    {
        f.form.pictureCommands().makePicture();
        return f.exportJpeg().stream();
    }

private Q_SLOTS:
    void savedPanelExportsTheSamePictureInAnotherProcess_data()
    {
        QTest::addColumn<int>("faction");
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QStringList>("items"); // icon names by slot; empty for an empty slot
        QTest::addColumn<Portrait>("portrait");
        QTest::addColumn<QStringList>("texts"); // Edit1 onwards; the rest as designed
        const QStringList allItems{"Image4", "Image23", "Image107", "Image55", "Image109", "Image17"};
        // Fifteen texts for Edit1 to Edit15 that mix Latin, Cyrillic, Greek and Chinese, some
        // within one text. Both processes must draw all these scripts alike for the bytes to
        // agree.
        const QStringList scripts{"12-15",
                                  "5",
                                  "Сила",
                                  "Ἀγιλ",
                                  "智力",
                                  "MS 300",
                                  "Уровень 10 · Επίπεδο",
                                  "1200/1200",
                                  "300/300",
                                  "英雄 Артас Ἀχιλλεύς",
                                  "+4",
                                  "+0.5",
                                  "+甲",
                                  "+Ω",
                                  "+Ж"};
        QTest::newRow("design") << 0 << true << true << QStringList() << Portrait::Design << QStringList();
        // The empty first name leaves slot 1 as it is, so Image23 goes into slot 2.
        QTest::newRow("undead, no sections, pasted portrait")
            << 1 << false << false << QStringList{"", "Image23"} << Portrait::PastedOpaque << QStringList();
        QTest::newRow("elves, minimap, full slots, three scripts")
            << 0 << true << false << allItems << Portrait::PastedTranslucent << scripts;
        QTest::newRow("undead, abilities, large portrait")
            << 1 << false << true << QStringList{"", "", "", "", "", "Image96"} << Portrait::PastedLarge
            << scripts;
        // One empty string for each field clears them all. An empty list, as in the first row,
        // would keep the designed texts instead.
        QTest::newRow("undead, both, empty texts, no portrait")
            << 1 << true << true << allItems << Portrait::None
            << QStringList(PanelRecord::kFields, QString());
    }

    void savedPanelExportsTheSamePictureInAnotherProcess()
    {
        QFETCH(int, faction);
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QStringList, items);
        QFETCH(Portrait, portrait);
        QFETCH(QStringList, texts);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");

        FormFixture saving;
        QVERIFY(saving.show());
        QVERIFY(compose(saving, faction, minimap, abilities, items, portrait, texts));
        const QByteArray exported = windowExport(saving);
        // The folder is shared by all rows, so the file is named after the row, with commas turned
        // into underscores: "undead_ no sections_ pasted portrait".
        const QString named = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u',', u'_'));
        saving.prompts.answers = {named};
        saving.form.panelMenu().savePanel->trigger();
        QCOMPARE(saving.prompts.errors, QStringList());
        // The answer given to the dialog has no extension; saving adds it.
        const QString file = named + QLatin1String(".VantrelPanel");
        QVERIFY(QFile::exists(file));
        QCOMPARE(windowExport(saving), exported); // saving changed nothing

        const QString picture = dir.filePath(QStringLiteral("picture.jpg"));
        const ProgramRun run = runWithoutDisplay(binary, {QStringLiteral("--export"), picture, file});
        // Comes before the exit code, which means something only when the process ended normally.
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(picture) == exported);

        // A second window opens the same file, which shows that the file alone carries the panel
        // and that nothing was borrowed from the window that saved it.
        FormFixture opening;
        QVERIFY(opening.show());
        opening.prompts.answers = {file};
        opening.form.panelMenu().openPanel->trigger();
        QCOMPARE(opening.prompts.errors, QStringList());
        QVERIFY(windowExport(opening) == exported);
        // Equal pictures could still hide a difference in data that is not drawn, so the records
        // are compared as well.
        QVERIFY(opening.form.panelState().record() == saving.form.panelState().record());
    }

    // A project's picture: its ten texts on the panel as the window starts.
    void projectExportsTheWindowsPicture()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QString project = dir.filePath(QStringLiteral("hero.Vantrel"));
        // Ten lines ended by CR LF, the third of them empty. The escaped bytes do not form valid
        // UTF-8, so they must stay escapes: the same letters typed into this source would reach
        // the file as other bytes.
        QVERIFY(writeTestFile(project,
                              "10-12\r\n4\r\n\r\n18\r\n22\r\nMS 270\r\n\xD3\xF0\xEE\xE2\xE5\xED\xFC 7\r\n"
                              "900/900\r\n15/15\r\n\xDD\xEB\xFC\xE4\xE0\xF0\r\n"));
        FormFixture f;
        QVERIFY(f.show());
        f.form.projectCommands().loadProject(project);
        const QByteArray exported = windowExport(f);

        const QString picture = dir.filePath(QStringLiteral("project.jpg"));
        const ProgramRun run = runWithoutDisplay(binary, {QStringLiteral("--export"), picture, project});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(picture) == exported);
    }

    // The picture's format follows the name --export gives it, or --format
    // for --export-dir: PNG holds the very pixels that the JPEG is encoded
    // from. Another extension is refused before anything is written.
    void formatFollowsThePicturesName_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %1: the folder, %2: the panel file
        QTest::addColumn<QString>("picture");       // what is made, in the folder
        QTest::addColumn<QString>("format");        // "png", "jpg", or empty when refused
        // The extension is matched without regard to case, and the file keeps the name exactly as
        // given.
        QTest::newRow(".png") << QStringList{"--export", "%1/hero.png", "%2"} << "hero.png"
                              << "png";
        QTest::newRow(".PNG") << QStringList{"--export", "%1/hero.PNG", "%2"} << "hero.PNG"
                              << "png";
        QTest::newRow(".jpeg") << QStringList{"--export", "%1/hero.jpeg", "%2"} << "hero.jpeg"
                               << "jpg";
        QTest::newRow(".JPG") << QStringList{"--export", "%1/hero.JPG", "%2"} << "hero.JPG"
                              << "jpg";
        QTest::newRow("no extension, as before") << QStringList{"--export", "%1/hero", "%2"} << "hero"
                                                 << "jpg";
        QTest::newRow(".gif") << QStringList{"--export", "%1/hero.gif", "%2"} << "hero.gif" << QString();
        // Only the last extension counts, so a .png further inside the name does not help.
        QTest::newRow(".png.txt") << QStringList{"--export", "%1/hero.png.txt", "%2"} << "hero.png.txt"
                                  << QString();
        // With a folder there is no picture name to go by: the name comes from panel.VantrelPanel
        // and the extension from --format.
        QTest::newRow("--export-dir --format png")
            << QStringList{"--export-dir", "%1", "--format", "png", "%2"} << "panel.png"
            << "png";
        // The options come in the other order here, and --format may stand before --export-dir.
        QTest::newRow("--export-dir --format jpg")
            << QStringList{"--format", "jpg", "--export-dir", "%1", "%2"} << "panel.jpg"
            << "jpg";
    }

    void formatFollowsThePicturesName()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picture);
        QFETCH(QString, format);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        // A new folder for each row, with the pictures in a subfolder apart from the panel file,
        // so that the listing below shows exactly what this run wrote.
        QTemporaryDir work;
        QDir out(work.filePath(QStringLiteral("out")));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        FormFixture f;
        QVERIFY(f.show());
        QVERIFY(compose(f, 1, true, false, {"Image4"}, Portrait::PastedOpaque, {"МS 330 (быстрый)"}));
        const QString panel = work.filePath(QStringLiteral("panel.VantrelPanel"));
        // Writes the record straight to the file, without the menu and its dialog, which the first
        // test covers.
        writePanelFile(panel, f.form.panelState().record());
        const QByteArray jpeg = windowExport(f);

        // QFETCH gives a local copy of the row's list, so the place markers can be filled in where
        // they stand.
        for (QString &argument : arguments)
            argument.replace(QLatin1String("%1"), out.path()).replace(QLatin1String("%2"), panel);
        const ProgramRun run = runWithoutDisplay(binary, arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.out, QString());
        const QString made = out.filePath(picture);
        if (format.isEmpty()) {
            QCOMPARE(run.err, QStringLiteral("Vantrel: Cannot write the picture %1: its extension is none of "
                                             ".jpg, .jpeg and .png, the formats the program writes.\n")
                                  .arg(made));
            QCOMPARE(run.exitCode, 1);
            // An empty listing shows that the refusal came before a file was created, not that a
            // written one had the wrong name.
            QCOMPARE(out.entryList(QDir::Files), QStringList());
            return;
        }
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(out.entryList(QDir::Files), QStringList{picture});
        const QByteArray bytes = readTestFile(made);
        if (format == "jpg") {
            QVERIFY(bytes == jpeg);
        } else {
            // The first eight bytes of any PNG file, which show that the content and not only the
            // name follows the extension.
            QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
            // PNG is lossless, so its decoded pixels can be compared exactly with the bitmap
            // behind the window's JPEG. The conversion is needed because images of different
            // formats do not compare equal.
            QCOMPARE(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32),
                     f.exportJpeg().bitmap());
        }
    }

    // --scale 2 gives the window's picture at twice its size, "Крупнее
    // вдвое" on, byte for byte, as JPEG and PNG; --scale 1 its own; any other
    // scale is refused before anything is written.
    void scaleGivesTheWindowsPictureAtThatSize_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %1: the folder, %2: the panel file
        QTest::addColumn<QString>("picture");       // what is made, in the folder
        // Other rows give the factor by which the picture's sides grow: 2 turns 800 x 170 into
        // 1600 x 340.
        QTest::addColumn<int>("scale");             // 0 when refused
        QTest::newRow("--export jpg, --scale 2")
            << QStringList{"--export", "%1/hero.jpg", "--scale", "2", "%2"} << "hero.jpg" << 2;
        QTest::newRow("--export png, --scale 2")
            << QStringList{"--scale", "2", "--export", "%1/hero.png", "%2"} << "hero.png" << 2;
        QTest::newRow("--export-dir png, --scale 2")
            << QStringList{"--export-dir", "%1", "--format", "png", "--scale", "2", "%2"} << "panel.png" << 2;
        QTest::newRow("--export-dir, --scale 2")
            << QStringList{"--export-dir", "%1", "--scale", "2", "%2"} << "panel.jpg" << 2;
        QTest::newRow("--export, --scale 1")
            << QStringList{"--export", "%1/hero.jpg", "--scale", "1", "%2"} << "hero.jpg" << 1;
        QTest::newRow("--scale 3") << QStringList{"--export", "%1/hero.jpg", "--scale", "3", "%2"}
                                   << "hero.jpg" << 0;
        // Equal to 2 as a number, yet refused: only the texts "1" and "2" pass.
        QTest::newRow("--scale 2.0") << QStringList{"--export-dir", "%1", "--scale", "2.0", "%2"}
                                     << "panel.jpg" << 0;
    }

    void scaleGivesTheWindowsPictureAtThatSize()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, picture);
        QFETCH(int, scale);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QDir out(work.filePath(QStringLiteral("out")));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        FormFixture composing;
        QVERIFY(composing.show());
        QVERIFY(compose(composing, 1, true, true, {"Image4", "", "Image109"}, Portrait::PastedLarge,
                        {"12-15", "5", "Сила"}));
        const QString panel = work.filePath(QStringLiteral("panel.VantrelPanel"));
        writePanelFile(panel, composing.form.panelState().record());

        for (QString &argument : arguments)
            argument.replace(QLatin1String("%1"), out.path()).replace(QLatin1String("%2"), panel);
        const ProgramRun run = runWithoutDisplay(binary, arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.out, QString());
        if (scale == 0) {
            // The whole of standard error is compared, so a second message or a warning from a
            // library would fail the row too.
            QCOMPARE(run.err, QStringLiteral("Vantrel: --scale is 1 or 2.\n"));
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(out.entryList(QDir::Files), QStringList());
            return;
        }
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QByteArray made = readTestFile(out.filePath(picture));
        // The format is left for Qt to find from the bytes, since rows make both JPEG and PNG.
        QCOMPARE(QImage::fromData(made).size(), QSize(800, 170) * scale);

        // The window that opens the panel file, and the one it was saved
        // from, save the very bytes from the menu.
        const bool png = picture.endsWith(QLatin1String(".png"));
        // The list holds plain pointers: one to the window on the stack, one to a window made for
        // this loop.
        for (FormFixture *window : {&composing, new FormFixture}) {
            // Takes ownership of the new window only and stays null for the composing one, which
            // would otherwise be destroyed twice. A null pointer thus also tells the two rounds
            // apart below.
            const std::unique_ptr<FormFixture> opened(window == &composing ? nullptr : window);
            if (opened) {
                QVERIFY(opened->show());
                opened->form.panelState().openPanelFile(panel);
            }
            PanelMenu &menu = window->form.panelMenu();
            // Set in both directions, so that a row with scale 1 does not rely on how the menu
            // starts out.
            menu.twiceSize->setChecked(scale == 2);
            const QString saved =
                work.filePath(png ? QStringLiteral("window.png") : QStringLiteral("window.jpg"));
            window->prompts.answers = {saved};
            (png ? menu.savePng : menu.savePicture)->trigger();
            QCOMPARE(window->prompts.errors, QStringList());
            // Both windows run through the same line, so the message says which of them gave other
            // bytes.
            QVERIFY2(readTestFile(saved) == made, opened ? "the opened window's" : "the saving window's");
        }
    }

    // One start-up for several files, each picture named after its file;
    // a project after a panel still shows the rest of the panel as at start.
    void exportDirNamesEachPictureAfterItsFile()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QDir out(dir.filePath(QStringLiteral("batch")));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        FormFixture f;
        QVERIFY(f.show());
        QVERIFY(compose(f, 1, false, true, {"Image4"}, Portrait::PastedOpaque, {"1", "2", "3"}));
        const QString panel = dir.filePath(QStringLiteral("undead.VantrelPanel"));
        writePanelFile(panel, f.form.panelState().record());
        const QByteArray panelPicture = windowExport(f);
        const QString project = dir.filePath(QStringLiteral("design.Vantrel"));
        // An empty project file is accepted. Its reference picture comes from a window of its own
        // that never opened the panel.
        QVERIFY(writeTestFile(project, ""));
        FormFixture start;
        start.form.projectCommands().loadProject(project);
        const QByteArray projectPicture = windowExport(start);

        // The panel goes first on purpose: if its faction, item or portrait carried over into the
        // next file, the project's picture would differ from its reference.
        const ProgramRun run =
            runWithoutDisplay(binary, {QStringLiteral("--export-dir"), out.path(), panel, project});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // Sorted by name, so the order differs from that on the command line. The inner
        // parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(out.entryList(QDir::Files, QDir::Name), (QStringList{"design.jpg", "undead.jpg"}));
        QVERIFY(readTestFile(out.filePath(QStringLiteral("undead.jpg"))) == panelPicture);
        QVERIFY(readTestFile(out.filePath(QStringLiteral("design.jpg"))) == projectPicture);
    }

    // Each file that fails is one line on standard error; the others are still made.
    void failuresAreOneLineEach_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("lines"); // %1: the folder
        // The pictures expected in the output folder, sorted by name. Files that fail leave
        // nothing there.
        QTest::addColumn<QStringList>("made");
        QTest::newRow("missing panel")
            << QStringList{"missing.VantrelPanel"}
            << QStringList{"Vantrel: Cannot open file %1/missing.VantrelPanel."} << QStringList();
        // The bad file comes first, so the good one is made only if the run goes on after a
        // failure.
        QTest::newRow("newer panel, then a good one")
            << QStringList{"newer.VantrelPanel", "good.VantrelPanel"}
            << QStringList{"Vantrel: Cannot open the panel file %1/newer.VantrelPanel. It was saved by a "
                           "newer "
                           "Vantrel (panel format version 7); this version opens panel files up to format "
                           "version 2."}
            << QStringList{"good.jpg"};
        QTest::newRow("unknown item")
            << QStringList{"unknown.VantrelPanel"}
            << QStringList{"Vantrel: Cannot open the panel file %1/unknown.VantrelPanel. "
                           "Item slot 2 holds \"item999\", which is no item of this "
                           "version of Vantrel."}
            << QStringList();
        QTest::newRow("another kind of file")
            << QStringList{"notes.txt"}
            << QStringList{"Vantrel: %1/notes.txt is neither a panel file nor a "
                           "project file: its name ends in neither "
                           ".VantrelPanel nor .Vantrel."}
            << QStringList();
        // libpng's own words stay off standard error.
        QTest::newRow("damaged portrait")
            << QStringList{"damaged.VantrelPanel"}
            << QStringList{"Vantrel: Cannot open the panel file %1/damaged.VantrelPanel. Its portrait cannot "
                           "be decoded (Unable to read image data)."}
            << QStringList();
        // Both names without their extensions give good.jpg. The first file keeps the picture, and
        // the second is refused instead of replacing it.
        QTest::newRow("two files, one picture name")
            << QStringList{"good.VantrelPanel", "good.Vantrel"}
            << QStringList{"Vantrel: %1/good.Vantrel would overwrite the picture %1/out/good.jpg made from "
                           "another file."}
            << QStringList{"good.jpg"};
    }

    void failuresAreOneLineEach()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, made);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir work;
        QDir out(work.filePath(QStringLiteral("out")));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        // All the input files are made for every row, and only those the row names are passed on.
        // The missing panel is the one that is never made.
        PanelRecord unknown;
        // The array counts from 0, the message from 1: index 1 is reported as item slot 2.
        unknown.slots[1] = QStringLiteral("item999");
        QVERIFY(
            writeTestFile(work.filePath(QStringLiteral("unknown.VantrelPanel")), panelFileBytes(unknown)));
        QVERIFY(
            writeTestFile(work.filePath(QStringLiteral("good.VantrelPanel")), panelFileBytes(PanelRecord())));
        QVERIFY(writeTestFile(work.filePath(QStringLiteral("good.Vantrel")), ""));
        PanelRecord portrait;
        portrait.portrait = QImage(64, 64, QImage::Format_ARGB32);
        portrait.portrait.fill(Qt::darkCyan);
        const QByteArray png = pngOf(portrait.portrait);
        // The panel file holds the portrait as base64 text of its PNG, so encoding the same image
        // again gives the text to look for. It is swapped for that of a PNG with a byte changed in
        // its image data, which leaves the rest of the panel file intact.
        QVERIFY(writeTestFile(work.filePath(QStringLiteral("damaged.VantrelPanel")),
                              panelFileBytes(portrait).replace(
                                  png.toBase64(), withPngDataByteChanged(png, "IDAT", 2, false).toBase64())));
        // The kind of a file is judged by its name, so its content does not matter here.
        QVERIFY(writeTestFile(work.filePath(QStringLiteral("notes.txt")), ""));
        // A default record is written as version 1. Version 7 lies above 2, the highest the
        // message says can be opened.
        QVERIFY(writeTestFile(work.filePath(QStringLiteral("newer.VantrelPanel")),
                              panelFileBytes(PanelRecord()).replace("\"version\": 1", "\"version\": 7")));

        QStringList arguments{QStringLiteral("--export-dir"), out.path()};
        for (const QString &file : files)
            arguments << work.filePath(file);
        const ProgramRun run = runWithoutDisplay(binary, arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        // One failure is enough for exit code 1, even in the rows where another file's picture was
        // made.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QStringList expected;
        // arg() fills every %1 in a line at once, which the line with two paths relies on. The
        // newline is added here because each message must end its own line.
        for (const QString &line : lines)
            expected << line.arg(work.path()) + u'\n';
        QCOMPARE(run.err, expected.join(QString()));
        QCOMPARE(out.entryList(QDir::Files, QDir::Name), made);
    }

    // What a desktop sets for its user: a platform theme in the environment
    // (GTK's needs a display), font settings in the user's fontconfig file.
    // The export needs none of it and its picture is the same.
    void desktopSettingsLeaveThePictureAsItIs_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("fontSettings"); // the <match> rules of ~/.config/fontconfig/fonts.conf
        // Builds one fontconfig rule that sets a single property. Rules for the target "font"
        // apply after a font has been chosen, so they change how its letters are drawn and not
        // which font is used.
        auto assign = [](const char *name, const char *value) {
            return QByteArray("<match target=\"font\"><edit name=\"") + name + "\" mode=\"assign\">" + value +
                   "</edit></match>\n";
        };
        QTest::newRow("GTK platform theme") << QStringList{"QT_QPA_PLATFORMTHEME=gtk3"} << QByteArray();
        QTest::newRow("no anti-aliasing") << QStringList() << assign("antialias", "<bool>false</bool>");
        QTest::newRow("autohint") << QStringList() << assign("autohint", "<bool>true</bool>");
        // Turns on all the settings together with the theme, in case one of them shows only in
        // company with another.
        QTest::newRow("every rendering setting, GTK theme")
            << QStringList{"QT_QPA_PLATFORMTHEME=gtk3"}
            << assign("antialias", "<bool>false</bool>") + assign("autohint", "<bool>true</bool>") +
                   assign("hinting", "<bool>false</bool>") + assign("hintstyle", "<const>hintnone</const>") +
                   assign("rgba", "<const>rgb</const>") + assign("lcdfilter", "<const>lcdlight</const>") +
                   assign("embolden", "<bool>true</bool>");
    }

    void desktopSettingsLeaveThePictureAsItIs()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, fontSettings);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config/fontconfig")));
        // With no rules the file is still a complete, empty configuration, so the theme row runs
        // with the same set-up as the others.
        QVERIFY(writeTestFile(
            home.filePath(QStringLiteral(".config/fontconfig/fonts.conf")),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig>\n" +
                fontSettings + "</fontconfig>\n"));
        // Points the program's home, configuration and cache at the temporary folder, so that it
        // reads the font settings written above and not those of whoever runs the test.
        environment << QStringLiteral("HOME=") + home.path()
                    << QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral(".config"))
                    << QStringLiteral("XDG_CACHE_HOME=") + home.filePath(QStringLiteral(".cache"));

        FormFixture f;
        QVERIFY(f.show());
        QVERIFY(compose(f, 0, true, true, {"Image4", "Image23"}, Portrait::Design,
                        {"12-15", "5", "Сила", "Ловкость", "Разум", "MS 300", "Уровень 10", "1200/1200"}));
        const QString panel = home.filePath(QStringLiteral("hero.VantrelPanel"));
        writePanelFile(panel, f.form.panelState().record());
        const QString picture = home.filePath(QStringLiteral("hero.jpg"));
        // The environment goes to the started program only. The window making the reference
        // picture runs in this process, without these settings.
        const ProgramRun run =
            runWithoutDisplay(binary, {QStringLiteral("--export"), picture, panel}, environment);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 0);
        // The window has not been touched since its record was written, so its export still shows
        // the panel in the file.
        QVERIFY(readTestFile(picture) == windowExport(f));
    }

    // A picture that cannot be written is told; no half-written picture is left.
    void unwritablePictureIsTold()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QString panel = dir.filePath(QStringLiteral("any.VantrelPanel"));
        // A default panel that opens without trouble, so the only thing that can fail is writing
        // the picture.
        QVERIFY(writeTestFile(panel, panelFileBytes(PanelRecord())));
        // The folders do not exist, and the program is expected to report that and not to create
        // them.
        const QString picture = dir.filePath(QStringLiteral("no/such/folder/any.jpg"));
        const ProgramRun run = runWithoutDisplay(binary, {QStringLiteral("--export"), picture, panel});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QStringLiteral("Vantrel: Cannot create file %1.\n").arg(picture));
        QVERIFY(!QFile::exists(picture));
    }
};

// The moc output follows because the test class is defined in this source file and not in a
// header.
VANTREL_TEST_MAIN(PanelExportTest)
#include "tst_panel_export.moc"
