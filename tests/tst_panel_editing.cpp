/*
 * Drives the editing window with simulated clicks, pointer moves, typed text and scripted dialog
 * answers, then checks which sections show, what the item slots hold and what becomes of the
 * portrait. The window under test is rebuilt between test runs, so a test starts from the designed
 * panel and has to bring about the state it needs. Widgets are looked up by name, and table tests
 * turn short strings into user actions. Dialogs are answered from a list set before the click that
 * opens them, and errors are collected in a list instead of being shown. The portrait has to
 * settle before its picture is read.
 */
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <jerror.h>
#include <jpeglib.h>

using namespace vantrel;

namespace {

// The first three are the sections of faction 0 and the last three those of faction 1.
// visibleSections() reports names in this order and the tests compare whole lists, so expected
// lists must keep it too.
const QStringList kSections{"Image1", "Image2", "Image3", "Image110", "Image111", "Image112"};

// A picture unlike the default portrait: every pixel the same colour.
QByteArray plainJpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encodeJpeg(image, {});
}

// A picture with detail everywhere, so that any pixel out of place shows.
QByteArray detailedJpeg(QSize size, bool progressive = false)
{
    QImage image(size, QImage::Format_RGB32);
    // One column to the right adds 7 to red and 11 to green, one row down adds 3 and 17, all
    // modulo 256. Pixel (10, 20) gets red 130, green 450 & 255 = 194 and blue 10 ^ 20 = 30.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x * 11 + y * 17) & 0xFF, (x ^ y) & 0xFF));
    JpegEncoding settings;
    settings.progressive = progressive;
    return encodeJpeg(image, settings);
}

} // namespace

// Qt Test calls the private slots by itself and takes the rows for a slot from the one of the same
// name ending in _data. The helpers stay outside the slots section, or they would be run as tests.
class PanelEditingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormFixture> f;
    // Lives as long as the test object, not one test, so files stay behind for later rows. The
    // tests use different file names, and nothing may write missing.jpg, whose absence one row
    // depends on.
    QTemporaryDir dir;

    // isHidden() tells only whether the widget itself was hidden, whatever the state of its
    // parents, so the answer does not hang on the window being on screen.
    QStringList visibleSections() const
    {
        QStringList visible;
        for (const QString &name : kSections)
            if (!f->form.element(name)->isHidden())
                visible << name;
        return visible;
    }

    // The events go straight to the named widget, with the point in its own coordinates, so the
    // pointer need not be moved there first.
    void click(const char *name) { QTest::mouseClick(f->el(name), Qt::LeftButton, {}, QPoint(2, 2)); }
    void moveOnto(const char *name)
    {
        // Sent to the native window, unlike click(), so that Qt finds the widget under the point
        // itself and the moves between widgets are noticed as with a real pointer. The point must
        // therefore be mapped to the window, which has a handle only once it has been shown.
        QWidget *w = f->el(name);
        QTest::mouseMove(f->form.windowHandle(), w->mapTo(&f->form, QPoint(3, 3)));
    }

    // Runs one step of a script: "choose N" picks item N from the list,
    // "type TEXT" types into the faction box, "minimap"/"abilities" click a
    // section check box.
    void runStep(const QString &step)
    {
        auto *combo = f->el<QComboBox>("ComboBox1");
        if (step.startsWith(QLatin1String("choose "))) {
            const int index = step.mid(7).toInt();
            combo->setCurrentIndex(index);
            // Changing the index from code does not emit activated(), which Qt keeps for a user's
            // choice. It is emitted even when the index stays the same, as with "choose 0" at the
            // start, where setCurrentIndex() alone signals nothing.
            Q_EMIT combo->activated(index);
        } else if (step.startsWith(QLatin1String("type "))) {
            // The completion works in the focused box of the active window.
            QVERIFY(QTest::qWaitForWindowActive(&f->form));
            combo->setFocus();
            // Without this the typed letters would be added to the faction name already in the
            // box.
            combo->lineEdit()->clear();
            typeText(combo->lineEdit(), step.mid(5));
        } else if (step == QLatin1String("minimap")) {
            // A click rather than setChecked(), so the box toggles: the same step twice brings
            // back the first check state.
            QTest::mouseClick(f->el("CheckBox1"), Qt::LeftButton, {}, QPoint(5, 8));
        } else if (step == QLatin1String("abilities")) {
            QTest::mouseClick(f->el("CheckBox2"), Qt::LeftButton, {}, QPoint(5, 8));
        } else {
            // The failure macros return from runStep() only. The failure is recorded, and the
            // calling test carries on with its next line.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

private Q_SLOTS:
    void init()
    {
        // When this check fails, Qt Test skips the test function, so no test works on a window
        // that did not show.
        f = std::make_unique<FormFixture>();
        QVERIFY(f->show());
    }
    // Destroys the window before the next init() builds one. Assigning the new fixture over the
    // old would have both alive for a moment.
    void cleanup() { f.reset(); }

    void factionAndSectionSwitches_data()
    {
        // The check states have columns of their own because they can differ from what shows: a
        // faction change shows all three sections and leaves the boxes as they were.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<bool>("minimapChecked");
        QTest::addColumn<bool>("abilitiesChecked");

        QTest::newRow("start") << QStringList{} << QStringList{"Image1", "Image2", "Image3"} << true << true;
        QTest::newRow("second faction")
            << QStringList{"choose 1"} << QStringList{"Image110", "Image111", "Image112"} << true << true;
        QTest::newRow("back to the first") << QStringList{"choose 1", "choose 0"}
                                           << QStringList{"Image1", "Image2", "Image3"} << true << true;
        QTest::newRow("minimap off") << QStringList{"minimap"} << QStringList{"Image1", "Image3"} << false
                                     << true;
        QTest::newRow("abilities off")
            << QStringList{"abilities"} << QStringList{"Image1", "Image2"} << true << false;
        // For the second faction the minimap is Image110 and the abilities are Image112, so
        // clearing both boxes leaves the centre, Image111. For the first faction the same parts
        // are Image2, Image3 and Image1.
        QTest::newRow("both off, second faction")
            << QStringList{"choose 1", "minimap", "abilities"} << QStringList{"Image111"} << false << false;
        QTest::newRow("both off, then the first faction shows all")
            << QStringList{"choose 1", "minimap", "abilities", "choose 0"}
            << QStringList{"Image1", "Image2", "Image3"} << false << false;
        QTest::newRow("faction change shows a section whose box is clear")
            << QStringList{"minimap", "choose 1"} << QStringList{"Image110", "Image111", "Image112"} << false
            << true;
        QTest::newRow("then checking the box changes no picture")
            << QStringList{"minimap", "choose 1", "minimap"}
            << QStringList{"Image110", "Image111", "Image112"} << true << true;
        // Step by step: the box is cleared and Image2 hides; the second faction shows all three
        // sections; the box is checked and nothing changes; the box is cleared again and Image110
        // hides.
        QTest::newRow("and clearing it hides the section")
            << QStringList{"minimap", "choose 1", "minimap", "minimap"} << QStringList{"Image111", "Image112"}
            << false << true;
        QTest::newRow("choosing the same faction shows its hidden sections")
            << QStringList{"abilities", "choose 0"} << QStringList{"Image1", "Image2", "Image3"} << true
            << false;
        QTest::newRow("typed text naming no faction changes nothing")
            << QStringList{"choose 1", "type Орки"} << QStringList{"Image110", "Image111", "Image112"} << true
            << true;
        // The typed text names no faction, so the boxes have no sections to act on: both end up
        // clear while the first faction's three sections stay.
        QTest::newRow("with no faction a check box toggles only itself")
            << QStringList{"type Орки", "minimap", "abilities"} << QStringList{"Image1", "Image2", "Image3"}
            << false << false;
        QTest::newRow("typing a faction's name chooses it")
            << QStringList{"type Нежить"} << QStringList{"Image110", "Image111", "Image112"} << true << true;
    }

    void factionAndSectionSwitches()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, visible);
        QFETCH(bool, minimapChecked);
        QFETCH(bool, abilitiesChecked);
        for (const QString &step : steps) {
            runStep(step);
            // Exactly one centre section is shown after every step.
            QCOMPARE(f->el("Image1")->isHidden() + f->el("Image111")->isHidden(), 1);
        }
        QCOMPARE(visibleSections(), visible);
        QCOMPARE(f->el<QCheckBox>("CheckBox1")->isChecked(), minimapChecked);
        QCOMPARE(f->el<QCheckBox>("CheckBox2")->isChecked(), abilitiesChecked);
    }

    // The completion ignores letter case; the box then shows the item's own
    // text, with the completed part selected, so the exact-text rule finds
    // the faction. Text that no item begins with stays as typed.
    void typingCompletesToAnItemsOwnText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("faction");
        // Differs from the faction column when the text names none: that column is then -1, while
        // the sections of the last faction found stay on the panel.
        QTest::addColumn<int>("sectionsOf"); // the faction whose sections show

        QTest::newRow("start of the second, small letters") << "не"
                                                            << "Нежить" << 1 << 1;
        QTest::newRow("the second in capitals") << "НЕЖИТЬ"
                                                << "Нежить" << 1 << 1;
        // Both items begin with this letter, and the earlier one in the list wins.
        QTest::newRow("one letter completes to the first item") << "н"
                                                                << "Ночные эльфы" << 0 << 0;
        QTest::newRow("the first, mixed case") << "нОЧНЫЕ"
                                               << "Ночные эльфы" << 0 << 0;
        // The first letter completes to the first item and the second letter to "Нежить" with
        // "жить" selected. The third replaces that selection, which leaves "Нет" with the item's
        // capital letter, no faction, and the second faction's sections still showing.
        QTest::newRow("typing on past the second") << "нет"
                                                   << "Нет" << -1 << 1;
        QTest::newRow("no item begins so") << "орки"
                                           << "орки" << -1 << 0;
    }

    void typingCompletesToAnItemsOwnText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, faction);
        QFETCH(int, sectionsOf);

        runStep("type " + typed);
        auto *combo = f->el<QComboBox>("ComboBox1");
        QCOMPARE(combo->currentText(), shown);
        // The completed part is what follows the typed length: "не" leaves "жить" selected, and
        // the whole name in capitals leaves nothing selected.
        QCOMPARE(combo->lineEdit()->selectedText(), faction >= 0 ? shown.mid(typed.size()) : QString());
        QCOMPARE(f->form.panelSwitches().faction(), faction);
        const QStringList sections = sectionsOf == 0 ? QStringList{"Image1", "Image2", "Image3"}
                                                     : QStringList{"Image110", "Image111", "Image112"};
        QCOMPARE(visibleSections(), sections);
    }

    void slotClickSetsTheTargetByReadingOrder_data()
    {
        // The widget numbers run down the columns, 5 to 7 on the left and 8 to 10 on the right,
        // while slot numbers run along the rows. Image6 is therefore slot 3, not 2.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("number");
        QTest::newRow("top left") << "Image5" << 1;
        QTest::newRow("top right") << "Image8" << 2;
        QTest::newRow("middle left") << "Image6" << 3;
        QTest::newRow("middle right") << "Image9" << 4;
        QTest::newRow("bottom left") << "Image7" << 5;
        QTest::newRow("bottom right") << "Image10" << 6;
    }

    void slotClickSetsTheTargetByReadingOrder()
    {
        QFETCH(QString, slot);
        QFETCH(int, number);
        QVERIFY(f->el("Panel1")->isHidden());
        click(qPrintable(slot));
        QCOMPARE(f->activeSlot(), number);
        QVERIFY(!f->el("Panel1")->isHidden());
        QVERIFY(f->form.element<ImageBox>(slot)->picture().isNull()); // the click itself fills nothing

        // Picking an icon must fill the chosen slot and leave the other five empty.
        click("Image31");
        for (const char *other : {"Image5", "Image6", "Image7", "Image8", "Image9", "Image10"}) {
            const bool filled = !f->image(other)->picture().isNull();
            QCOMPARE(filled, slot == QLatin1String(other));
        }
        COMPARE_IMAGES(f->form.element<ImageBox>(slot)->picture().image(),
                       f->image("Image31")->picture().image());
    }

    void iconClicksReplaceTheTargetAndKeepThePickerOpen()
    {
        click("Image5");
        click("Image10"); // only the target changes while the picker is open
        QCOMPARE(f->activeSlot(), 6);
        // Three picks in a row: each replaces the one before, so the slot ends with the icon of
        // Image109.
        for (const char *icon : {"Image4", "Image17", "Image109"})
            click(icon);
        QVERIFY(!f->el("Panel1")->isHidden());
        QVERIFY(f->image("Image5")->picture().isNull());
        COMPARE_IMAGES(f->image("Image10")->picture().image(), f->image("Image109")->picture().image());
        // The slot shows the 38 x 38 icon at 32 x 32; the icon shows it at 24 x 24.
        QCOMPARE(f->image("Image10")->drawnRect(), QRect(0, 0, 32, 32));
        QCOMPARE(f->image("Image109")->drawnRect(), QRect(0, 0, 24, 24));
    }

    void closingThePickerKeepsTheTarget()
    {
        click("Image9");
        // Image28 closes the picker. Slot 4, chosen by clicking Image9, stays the target.
        click("Image28");
        QVERIFY(f->el("Panel1")->isHidden());
        QCOMPARE(f->activeSlot(), 4);
    }

    void removeButtons()
    {
        moveOnto("Image8");
        QVERIFY(!f->el("Image14")->isHidden());
        // The remove button of an empty slot changes nothing and stays shown.
        click("Image14");
        QVERIFY(f->image("Image8")->picture().isNull());
        QVERIFY(!f->el("Image14")->isHidden());

        // The same button is now tried on a filled slot. The pointer goes from the slot to the
        // button first, as a user's would, and the button must not vanish on the way or after the
        // click.
        click("Image8");
        click("Image4");
        moveOnto("Image14");
        click("Image14");
        QVERIFY(f->image("Image8")->picture().isNull());
        QVERIFY(!f->el("Image14")->isHidden());
        QCOMPARE(f->activeSlot(), 2);
        QVERIFY(!f->el("Panel1")->isHidden());

        moveOnto("Image1");
        QVERIFY(f->el("Image14")->isHidden());
    }

    void movesOverABareSectionPlaceHideRemoveButtons()
    {
        runStep("minimap"); // the minimap section is hidden: bare window there
        moveOnto("Image7");
        QVERIFY(!f->el("Image16")->isHidden());
        // The point is given within the client area and mapped to the window, and no widget is
        // named because a hidden section leaves none there.
        QTest::mouseMove(f->form.windowHandle(), f->form.clientArea()->mapTo(&f->form, QPoint(100, 300)));
        QVERIFY(f->el("Image16")->isHidden());
    }

    void portraitDialog()
    {
        const QString path = dir.filePath(QStringLiteral("лицо героя.jpg"));
        QVERIFY(writeTestFile(path, plainJpeg({40, 30}, Qt::red)));
        // The answers are used in order: the first dialog gets the path, the second is cancelled
        // by the empty optional.
        f->prompts.answers = {path, std::nullopt};

        click("Image108");
        QVERIFY(f->settlePortrait());
        QCOMPARE(f->prompts.dialogs.size(), 1);
        const FileDialogRequest &request = f->prompts.dialogs[0];
        QCOMPARE(request.filter, QStringLiteral("JPEG Image File (*.jpg)|*.jpg"));
        QCOMPARE(request.fileName, QString());
        QVERIFY(request.preview);
        QCOMPARE(f->image("Image108")->picture().size(), QSize(40, 30));
        // The picture is centred unscaled in a 64 x 64 box: (64 - 40) / 2 = 12 and (64 - 30) / 2 =
        // 17.
        QCOMPARE(f->image("Image108")->drawnRect(), QRect(12, 17, 40, 30));

        // Cancelling leaves the portrait; the dialog offers the last name.
        click("Image108");
        QVERIFY(f->settlePortrait());
        QCOMPARE(f->prompts.dialogs[1].fileName, path);
        QCOMPARE(f->image("Image108")->picture().size(), QSize(40, 30));
        QVERIFY(f->prompts.errors.isEmpty());
    }

    // The portrait holds only the pixels its box shows, and shows what the
    // whole picture would.
    void largePortraitShowsItsCentre()
    {
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writeTestFile(path, detailedJpeg({1000, 700})));
        const QImage whole = loadPictureFile(path).picture.image();
        f->prompts.answers = {path};

        click("Image108");
        QVERIFY(f->settlePortrait());
        QVERIFY(f->prompts.errors.isEmpty());
        const Picture &portrait = f->image("Image108")->picture();
        // The size reported is that of the whole picture, although only a part of its pixels is
        // held.
        QCOMPARE(portrait.size(), QSize(1000, 700));
        QVERIFY(!portrait.isWhole());
        const QImage shown = f->image("Image108")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The centred 64 x 64 part starts at (1000 - 64) / 2 = 468 and (700 - 64) / 2 = 318.
        COMPARE_IMAGES(shown, whole.copy(468, 318, 64, 64));
    }

    void largePortraitFaultIsReportedOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("shown");

        const QByteArray jpeg = detailedJpeg({1000, 700});
        // The last scan of a progressive stream names an undefined table: all
        // scans are read before the first row. (The first scan naming one is
        // refused as decompression starts, a fault of the header.)
        QByteArray undefinedTable = detailedJpeg({1000, 700}, true);
        // A scan header is the two marker bytes, a two-byte length, the component count and the
        // first component's id, so that component's table numbers are the byte at offset 6. The
        // search from the end finds the last scan, since a 0xFF within coded data is never
        // followed by 0xDA.
        undefinedTable[undefinedTable.lastIndexOf("\xFF\xDA") + 6] = char(0x33);
        QTest::newRow("before every row") << undefinedTable << int(JERR_NO_HUFF_TABLE) << false;
        QByteArray markerAtEnd = jpeg;
        // A JPEG stream ends with the two bytes of its end marker. Changing the second one makes
        // an unknown marker, met only after the picture data.
        markerAtEnd[markerAtEnd.size() - 1] = char(0x02);
        QTest::newRow("after every row") << markerAtEnd << int(JERR_UNKNOWN_MARKER) << true;
    }

    void largePortraitFaultIsReportedOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, fault);
        QFETCH(bool, shown);
        const QString path = dir.filePath(QStringLiteral("damaged photo.jpg"));
        QVERIFY(writeTestFile(path, bytes));
        f->prompts.answers = {path};

        click("Image108");
        QVERIFY(f->settlePortrait());
        QCOMPARE(f->prompts.errors, QStringList{QStringLiteral("JPEG error #%1.").arg(fault)});
        const Picture &portrait = f->image("Image108")->picture();
        QCOMPARE(portrait.size(), QSize(1000, 700));
        // With no row decoded the pixel stays transparent; with the fault after the last row it is
        // opaque picture.
        QCOMPARE(qAlpha(portrait.image().pixel(32, 32)), shown ? 255 : 0);
    }

    void portraitFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // nothing written when null
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("replaced");

        QTest::newRow("missing file") << "missing.jpg" << QByteArray() << "Cannot open file %1." << false;
        QTest::newRow("not a JPEG") << "text.jpg" << QByteArray("hello")
                                    << QStringLiteral("JPEG error #%1.").arg(JERR_NO_SOI) << false;
        // A QByteArray made from "" is empty but not null, so a file of no bytes is written,
        // unlike in the first row, where there is no file at all. This is the one failure that
        // clears the portrait.
        QTest::newRow("empty JPEG") << "empty.jpg" << QByteArray("")
                                    << QStringLiteral("JPEG error #%1.").arg(JERR_INPUT_EMPTY) << true;
        QTest::newRow("unknown extension keeps its case")
            << "face.PNG" << QByteArray("x") << "Unknown picture file extension (.PNG)" << false;
    }

    void portraitFailures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QFETCH(bool, replaced);
        const QString path = dir.filePath(name);
        if (!bytes.isNull())
            QVERIFY(writeTestFile(path, bytes));
        const QImage before = f->image("Image108")->picture().image();
        f->prompts.answers = {path};

        click("Image108");
        QVERIFY(f->settlePortrait());
        // Only the missing file's text still holds %1 here, as the JPEG rows were filled in with
        // their error number. Calling arg() on a text without a place marker would make Qt print a
        // warning.
        QCOMPARE(f->prompts.errors,
                 QStringList{error.contains(QLatin1String("%1")) ? error.arg(path) : error});
        if (replaced)
            QVERIFY(f->image("Image108")->picture().isNull());
        else
            COMPARE_IMAGES(f->image("Image108")->picture().image(), before);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it.
VANTREL_TEST_MAIN(PanelEditingTest)
#include "tst_panel_editing.moc"
