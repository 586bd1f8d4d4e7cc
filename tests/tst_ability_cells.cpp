#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/png_files.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/picture_cells.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

using namespace vantrel;

namespace {

const QColor kCellColour(200, 30, 60);

QImage plainPicture(QSize size, const QColor &colour = kCellColour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

double meanGrey(const QImage &image, const QRect &rect)
{
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (rect.width() * rect.height());
}

const char *cellName(int cell)
{
    return kAbilityCellElements[cell - 1].cell;
}

} // namespace

// The twelve ability cells over the abilities section: empty, they leave
// the panel as it was; filled with a picture of the player's own (dropped,
// pasted or chosen), they show it in the window and in the picture as the
// section does, and the panel file keeps it.
class AbilityCellsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    static ImageBox *cell(FormFixture &f, int number) { return f.image(cellName(number)); }

    static bool dropOnCell(FormFixture &f, int number, const QString &file)
    {
        return f.dropFileOn(cell(f, number), file);
    }

    static QByteArray windowExport(FormFixture &f)
    {
        f.form.pictureCommands().makePicture();
        return f.exportJpeg().stream();
    }

    // The colour the picture shows at the centre of the cell.
    static QColor pictureColourAtCell(FormFixture &f, int number)
    {
        f.form.pictureCommands().makePicture();
        const QPoint centre =
            cell(f, number)->geometry().center() - f.form.pictureCommands().pictureRect().topLeft();
        return f.captureBitmap().pixelColor(centre);
    }

    static void switchSection(FormFixture &f, const char *checkBox, bool on)
    {
        auto *box = f.el<QCheckBox>(checkBox);
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
    }

    static void chooseFaction(FormFixture &f, int faction)
    {
        auto *box = f.el<QComboBox>("ComboBox1");
        box->setCurrentIndex(faction);
        Q_EMIT box->activated(faction);
    }

    static QAction *entryNamed(QAction *submenu, const QString &text)
    {
        for (QAction *entry : submenu->menu()->actions()) {
            if (entry->text() == text)
                return entry;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init() { QGuiApplication::clipboard()->clear(); }

    // Empty cells paint nothing: the picture is the same byte for byte as
    // with the cells gone, in every look and with every section switch;
    // they show exactly while the abilities section does.
    void emptyCellsLeaveThePictureAsBefore_data()
    {
        QTest::addColumn<int>("faction");
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        for (int faction = 0; faction < kFactions; ++faction) {
            for (const bool minimap : {true, false}) {
                for (const bool abilities : {true, false}) {
                    QTest::addRow("faction %d, minimap %d, abilities %d", faction, int(minimap),
                                  int(abilities))
                        << faction << minimap << abilities;
                }
            }
        }
    }

    void emptyCellsLeaveThePictureAsBefore()
    {
        QFETCH(int, faction);
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        FormFixture f;
        QVERIFY(f.show());
        chooseFaction(f, faction);
        switchSection(f, "CheckBox1", minimap);
        switchSection(f, "CheckBox2", abilities);
        for (int number = 1; number <= kAbilityCells; ++number)
            QCOMPARE(!cell(f, number)->isHidden(), abilities);

        const QByteArray withCells = windowExport(f);
        const QImage windowWithCells = f.form.clientArea()->grab().toImage();
        for (int number = 1; number <= kAbilityCells; ++number)
            cell(f, number)->hide();
        QVERIFY(windowExport(f) == withCells);
        COMPARE_IMAGES(f.form.clientArea()->grab().toImage(), windowWithCells);
    }

    // Each cell covers the face of a button of the section's art inside its
    // rim, in both looks: the face is darker than the rim round it.
    void cellsLieOnTheButtonsOfTheArt_data()
    {
        QTest::addColumn<int>("faction");
        for (int faction = 0; faction < kFactions; ++faction)
            QTest::addRow("%s", kFactionCatalogue[faction].id) << faction;
    }

    void cellsLieOnTheButtonsOfTheArt()
    {
        QFETCH(int, faction);
        FormFixture f;
        QVERIFY(f.show());
        chooseFaction(f, faction);
        ImageBox *section = f.image(sectionElement(PanelSection::Abilities, faction));
        const QImage art = section->picture().image();
        for (int number = 1; number <= kAbilityCells; ++number) {
            const QRect face = cell(f, number)->geometry().translated(-section->pos());
            QCOMPARE(face.size(), QSize(34, 34));
            // The face against each side of the rim, the two pixels beside it.
            const double faceGrey = meanGrey(art, face.adjusted(4, 4, -4, -4));
            const QRect sides[] = {{face.left(), face.top() - 2, face.width(), 2},
                                   {face.left(), face.bottom() + 1, face.width(), 2},
                                   {face.left() - 2, face.top(), 2, face.height()},
                                   {face.right() + 1, face.top(), 2, face.height()}};
            for (const QRect &side : sides) {
                const double rimGrey = meanGrey(art, side);
                QVERIFY2(
                    rimGrey > faceGrey + 20,
                    qPrintable(
                        QStringLiteral("cell %1: face %2, rim %3").arg(number).arg(faceGrey).arg(rimGrey)));
            }
        }
    }

    // What the cell shows is in the picture while the section is: hidden
    // with it and shown with it, also when a faction's choice shows every
    // section of that faction.
    void cellsFollowTheAbilitiesSection()
    {
        QVERIFY(writeTestFile(path("red.png"), pngOf(plainPicture({40, 40}))));
        FormFixture f;
        QVERIFY(f.show());
        QVERIFY(dropOnCell(f, 6, path("red.png")));
        QCOMPARE(pictureColourAtCell(f, 6), kCellColour);

        switchSection(f, "CheckBox2", false);
        QVERIFY(cell(f, 6)->isHidden());
        QCOMPARE(f.form.pictureCommands().pictureRect().right(), 615);
        switchSection(f, "CheckBox2", true);
        QVERIFY(!cell(f, 6)->isHidden());
        QCOMPARE(pictureColourAtCell(f, 6), kCellColour);

        // A faction's choice shows its abilities section in the window, the
        // cells with it; the picture still follows the switch.
        switchSection(f, "CheckBox2", false);
        chooseFaction(f, 1);
        QVERIFY(!cell(f, 6)->isHidden());
        QCOMPARE(f.form.pictureCommands().pictureRect().right(), 615);
        f.form.undo();
        QVERIFY(cell(f, 6)->isHidden());
        QVERIFY(f.image(sectionElement(PanelSection::Abilities, 0))->isHidden());
    }

    // Undone, the cell is empty again; redone, it holds the picture. Over a
    // filled cell its cross shows and empties it as one more change, as
    // "Убрать предмет" ▸ does and "Новый"; an empty cell shows no cross.
    void fillAndRemovalAreUndoableChanges()
    {
        QVERIFY(writeTestFile(path("own.png"), pngOf(patternPicture({30, 30}))));
        FormFixture f;
        QVERIFY(f.show());
        ImageBox *cross = f.image(kAbilityCellElements[8].removeButton);
        const int steps = f.form.document().history().count();
        // Over an empty cell the pointer is over the section: the slots'
        // crosses go as they do there.
        ImageBox *slotCross = f.image("Image11");
        f.form.Image5MouseMove(f.image("Image5"));
        QVERIFY(slotCross->isVisible());
        f.form.AbilityCellMouseMove(cell(f, 9));
        QVERIFY(cross->isHidden());
        QVERIFY(slotCross->isHidden());
        QVERIFY(dropOnCell(f, 9, path("own.png")));
        QCOMPARE(f.form.document().history().count(), steps + 1);
        const QImage shown = cell(f, 9)->picture().image();

        f.form.undo();
        QVERIFY(cell(f, 9)->picture().isNull());
        QVERIFY(f.form.document().content().abilityCells[8].isNull());
        QCOMPARE(cell(f, 9)->accessibleName(), QStringLiteral("Способность 9"));
        QVERIFY(cell(f, 9)->toolTip().isEmpty());
        f.form.redo();
        QVERIFY(!f.form.document().content().abilityCells[8].isNull());
        COMPARE_IMAGES(cell(f, 9)->picture().image(), shown);
        // Emptied by an undo under the pointer, the cell hides its cross.
        f.form.AbilityCellMouseMove(cell(f, 9));
        QVERIFY(cross->isVisible());
        f.form.undo();
        QVERIFY(cross->isHidden());
        f.form.redo();

        f.form.AbilityCellMouseMove(cell(f, 9));
        QVERIFY(cross->isVisible());
        QCOMPARE(cross->accessibleName(), QStringLiteral("Убрать картинку способности 9"));
        f.form.FormMouseMove(f.image("Image3"));
        QVERIFY(cross->isHidden());
        f.form.AbilityCellRemoveClick(cross);
        QVERIFY(cell(f, 9)->picture().isNull());
        QVERIFY(f.form.document().content().abilityCells[8].isNull());
        QCOMPARE(f.form.document().history().undoText(), QStringLiteral("пустая способность 9"));

        // "Убрать предмет" lists it after the filled slots, past a separator.
        f.form.undo();
        f.form.Image5Click(f.image(kItemSlots[1].slot));
        f.form.Image4Click(f.image("Image23"));
        PanelMenu &menu = f.form.panelMenu();
        menu.showItemSlots(f.form.itemSlots(), f.form.abilityCells());
        const QList<QAction *> entries = menu.removeItem->menu()->actions();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0]->text(), f.form.itemSlots().cells().caption(2));
        QVERIFY(entries[1]->isSeparator());
        QCOMPARE(entries[2]->text(), QStringLiteral("Способность 9: Своя картинка"));
        entries[2]->trigger();
        QVERIFY(f.form.document().content().abilityCells[8].isNull());
        QVERIFY(f.form.itemSlots().cells().isFilled(2));

        f.form.undo();
        QVERIFY(!f.form.document().content().abilityCells[8].isNull());
        f.form.N2Click(nullptr);
        QVERIFY(f.form.document().content().abilityCells[8].isNull());
        QVERIFY(cell(f, 9)->picture().isNull());
        f.form.undo();
        COMPARE_IMAGES(cell(f, 9)->picture().image(), shown);
    }

    // "Своя картинка" ▸ "Способность N" asks for a file; "Вставить
    // картинку" ▸ "Способность N" takes the clipboard's picture.
    void menuFillsACell()
    {
        QVERIFY(writeTestFile(path("chosen.png"), pngOf(patternPicture({16, 16}))));
        FormFixture f;
        QVERIFY(f.show());
        PanelMenu &menu = f.form.panelMenu();
        f.prompts.answers = {path("chosen.png")};
        entryNamed(menu.ownPicture, QStringLiteral("Способность 7"))->trigger();
        QVERIFY(f.settleOwnPictures());
        QCOMPARE(f.prompts.errors, QStringList());
        QCOMPARE(f.prompts.dialogs.size(), 1);
        QCOMPARE(f.form.document().content().abilityCells[6].size(), QSize(16, 16));

        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), pngOf(patternPicture({8, 4})));
        QGuiApplication::clipboard()->setMimeData(data);
        entryNamed(menu.pastePicture, QStringLiteral("Способность 12"))->trigger();
        QVERIFY(f.settleOwnPictures());
        QCOMPARE(f.prompts.errors, QStringList());
        QCOMPARE(f.form.document().content().abilityCells[11].size(), QSize(8, 4));
        QCOMPARE(cell(f, 12)->picture().size(), QSize(34, 17));
        for (int slot = 0; slot < kItemSlotCount; ++slot)
            QVERIFY(!f.form.itemSlots().cells().isFilled(slot + 1));
    }
};

VANTREL_TEST_MAIN(AbilityCellsTest)
#include "tst_ability_cells.moc"
