#include "assets/picture_manifest.h"
#include "files/jpeg_codec.h"
#include "files/panel_file.h"
#include "files/picture_reduction.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/panel_menu_choice.h"
#include "support/png_files.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <jerror.h>

using namespace vantrel;

namespace {

QImage opaquePicture(QSize size)
{
    QImage image = patternPicture(size);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, image.pixel(x, y) | 0xFF000000u);
    return image.convertToFormat(QImage::Format_RGB32);
}

const OwnItem *ownItemIn(const PanelContent &content, int slot)
{
    return std::get_if<OwnItem>(&content.slots[slot - 1]);
}

// The document's picture of the player's own in the slot or cell; a null
// image for none.
QImage ownPictureIn(const PanelContent &content, CellPlace place)
{
    if (place.kind == CellKind::AbilityCell)
        return content.abilityCells[place.number - 1];
    const OwnItem *own = ownItemIn(content, place.number);
    return own ? own->picture : QImage();
}

const CellPlace kSlot3{CellKind::ItemSlot, 3};

// The picture reduced to fit the square, its aspect kept.
QImage fitted(const QImage &picture, int side)
{
    return reducePicture(picture, QSize(side, side), Reduction::Fit);
}

// What a box of that side showed of a picture kept at most 64 square, at its
// own size and at twice it, before a larger picture was kept beside it.
QImage shownOnce(const QImage &kept, int side)
{
    return kept.width() > side || kept.height() > side
               ? fitted(kept, side)
               : kept.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Q_DECLARE_METATYPE(vantrel::CellPlace)

// Pictures of the player's own in the item slots and the ability cells:
// dropped, pasted or chosen in a file dialog, kept in the panel file and in
// the picture.
class OwnItemsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    static bool dropOnSlot(FormFixture &f, int slot, const QString &file)
    {
        return f.dropFileOn(f.image(kItemSlots[slot - 1].slot), file);
    }

    static ImageBox *box(FormFixture &f, CellPlace place)
    {
        return f.image(place.kind == CellKind::ItemSlot ? kItemSlots[place.number - 1].slot
                                                        : kAbilityCellElements[place.number - 1].cell);
    }

    static QByteArray windowExport(FormFixture &f)
    {
        f.form.pictureCommands().makePicture();
        return f.exportJpeg().stream();
    }

    static QAction *slotEntry(QAction *submenu, int slot) { return submenu->menu()->actions().at(slot - 1); }

private Q_SLOTS:
    void init() { QGuiApplication::clipboard()->clear(); }

    // The slot or cell keeps the picture reduced to at most 64 x 64 (smaller
    // ones as they are) and shows it as large as fits the 32 x 32 slot or the
    // cell's 34 x 34 face, its aspect kept; it is named as the player's own,
    // and the fill is one change.
    void droppedPictureFillsTheBox_data()
    {
        QTest::addColumn<CellPlace>("place");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("kept");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("change");
        const QString slot = QStringLiteral("Слот 3: Свой предмет");
        const QString item = QStringLiteral("Свой предмет");
        const QString slotFilled = panelChangeName(PanelChange::SlotFilled, "3");
        const CellPlace cell5{CellKind::AbilityCell, 5};
        const QString cell = QStringLiteral("Способность 5: Своя картинка");
        const QString own = QStringLiteral("Своя картинка");
        const QString cellFilled = QStringLiteral("картинка в способности 5");
        const QByteArray bitmap = [] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            opaquePicture({20, 80}).save(&buffer, "BMP");
            return bytes;
        }();
        // clang-format off
        QTest::newRow("small translucent PNG")        << kSlot3 << "item.png" << pngOf(patternPicture({24, 12}))            << QSize(24, 12) << QSize(32, 16) << slot << item << slotFilled;
        QTest::newRow("large JPEG")                   << kSlot3 << "item.jpg" << encodeJpeg(opaquePicture({300, 150}), {}) << QSize(64, 32) << QSize(32, 16) << slot << item << slotFilled;
        QTest::newRow("tall bitmap")                  << kSlot3 << "item.BMP" << bitmap                                    << QSize(16, 64) << QSize(8, 32)  << slot << item << slotFilled;
        QTest::newRow("cell: wide translucent PNG")   << cell5  << "cell.png" << pngOf(patternPicture({50, 40}))            << QSize(50, 40) << QSize(34, 27) << cell << own  << cellFilled;
        QTest::newRow("cell: large JPEG")             << cell5  << "cell.jpg" << encodeJpeg(opaquePicture({300, 150}), {}) << QSize(64, 32) << QSize(34, 17) << cell << own  << cellFilled;
        QTest::newRow("cell: small PNG, enlarged")    << cell5  << "tiny.png" << pngOf(patternPicture({10, 10}))            << QSize(10, 10) << QSize(34, 34) << cell << own  << cellFilled;
        // clang-format on
    }

    void droppedPictureFillsTheBox()
    {
        QFETCH(CellPlace, place);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, kept);
        QFETCH(QSize, shown);
        QFETCH(QString, accessibleName);
        QFETCH(QString, toolTip);
        QFETCH(QString, change);
        QVERIFY(writeTestFile(path(name), bytes));
        FormFixture f;
        QVERIFY(f.show());

        QVERIFY(f.dropFileOn(box(f, place), path(name)));
        QCOMPARE(f.prompts.errors, QStringList());
        const PanelContent &content = f.form.document().content();
        QCOMPARE(ownPictureIn(content, place).size(), kept);
        // Nothing else holds a picture of the player's own.
        for (const CellKind kind : kCellKinds) {
            for (int number = 1; number <= cellCount(kind); ++number) {
                if (kind != place.kind || number != place.number)
                    QVERIFY(ownPictureIn(content, {kind, number}).isNull());
            }
        }
        ImageBox *filled = box(f, place);
        QCOMPARE(filled->picture().size(), shown);
        QCOMPARE(filled->drawnRect().size(), shown);
        QCOMPARE(filled->accessibleName(), accessibleName);
        QCOMPARE(filled->toolTip(), toolTip);
        const PictureCells &cells =
            place.kind == CellKind::ItemSlot ? f.form.itemSlots().cells() : f.form.abilityCells();
        QCOMPARE(cells.isFilled(place.number), true);
        QCOMPARE(f.form.document().history().undoText(), change);
    }

    // Dropped on slot 3, on ability cells or on both, then exported, saved
    // as a panel, exported from the command line and reopened: the same
    // picture, byte for byte.
    void ownPicturesAreKeptAndExported_data()
    {
        QTest::addColumn<QList<CellPlace>>("places");
        QTest::newRow("item slot 3") << QList<CellPlace>{kSlot3};
        QTest::newRow("ability cells 1 and 12")
            << QList<CellPlace>{{CellKind::AbilityCell, 1}, {CellKind::AbilityCell, 12}};
        QTest::newRow("item slot 3 and ability cell 6")
            << QList<CellPlace>{kSlot3, {CellKind::AbilityCell, 6}};
    }

    void ownPicturesAreKeptAndExported()
    {
        QFETCH(QList<CellPlace>, places);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QString picture = path(QStringLiteral("own.png"));
        QVERIFY(writeTestFile(picture, pngOf(patternPicture({50, 40}))));
        FormFixture saving;
        QVERIFY(saving.show());
        const QByteArray before = windowExport(saving);
        for (const CellPlace place : places)
            QVERIFY(saving.dropFileOn(box(saving, place), picture));
        const QByteArray exported = windowExport(saving);
        QVERIFY(exported != before);

        // A file of each row's own: the save would ask before replacing one.
        const QString named = path(QLatin1String(QTest::currentDataTag()));
        saving.prompts.answers = {named};
        saving.form.panelMenu().savePanel->trigger();
        QCOMPARE(saving.prompts.errors, QStringList());
        const QString file = named + QLatin1String(".VantrelPanel");
        const QByteArray saved = readTestFile(file);
        QVERIFY(saved.contains("\"version\": 2"));
        const bool cells = std::any_of(places.begin(), places.end(),
                                       [](CellPlace place) { return place.kind == CellKind::AbilityCell; });
        QCOMPARE(saved.contains("\"abilityCells\""), cells);

        const QString out = path(QStringLiteral("own.jpg"));
        const ProgramRun run = runWithoutDisplay(binary, {QStringLiteral("--export"), out, file});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(out) == exported);

        FormFixture opening;
        QVERIFY(opening.show());
        opening.form.panelCommands().loadPanel(file);
        QCOMPARE(opening.prompts.errors, QStringList());
        QVERIFY(windowExport(opening) == exported);
        for (const CellPlace place : places) {
            QCOMPARE(box(opening, place)->accessibleName(),
                     place.kind == CellKind::ItemSlot
                         ? QStringLiteral("Слот %1: Свой предмет").arg(place.number)
                         : QStringLiteral("Способность %1: Своя картинка").arg(place.number));
        }
        QVERIFY(opening.form.panelState().record() == saving.form.panelState().record());
    }

    // A source larger than a slot or cell keeps is kept at most 64 square
    // for the box at its own size and at most 128 square beside it: the
    // box at twice its size is reduced from that where the 64 would have
    // to be enlarged (an ability cell, 68 at twice its size), while the box
    // at its own size shows what it showed before. The panel file keeps
    // both, and the command line's picture at twice the size is the window's.
    void twiceSizeComesFromTheLargerKeptPicture_data()
    {
        QTest::addColumn<CellPlace>("place");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("keptTwiceSize"); // 0 x 0: none kept beside the 64
        QTest::addColumn<bool>("fromLarger");     // the twice-size picture is reduced from it
        const CellPlace cell5{CellKind::AbilityCell, 5};
        // clang-format off
        QTest::newRow("cell: 128 square")        << cell5  << QSize(128, 128) << QSize(128, 128) << true;
        QTest::newRow("cell: 100 x 70")          << cell5  << QSize(100, 70)  << QSize(100, 70)  << true;
        QTest::newRow("cell: 400 x 200")         << cell5  << QSize(400, 200) << QSize(128, 64)  << true;
        QTest::newRow("cell: 50 x 40, enlarged") << cell5  << QSize(50, 40)   << QSize(0, 0)     << false;
        QTest::newRow("slot: 128 square")        << kSlot3 << QSize(128, 128) << QSize(0, 0)     << false;
        // clang-format on
    }

    void twiceSizeComesFromTheLargerKeptPicture()
    {
        QFETCH(CellPlace, place);
        QFETCH(QSize, source);
        QFETCH(QSize, keptTwiceSize);
        QFETCH(bool, fromLarger);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QImage picture = patternPicture(source);
        const QString file = path(QStringLiteral("large.png"));
        QVERIFY(writeTestFile(file, pngOf(picture)));
        FormFixture f;
        QVERIFY(f.show());
        QVERIFY(f.dropFileOn(box(f, place), file));
        QCOMPARE(f.prompts.errors, QStringList());

        const PanelRecord record = f.form.panelState().record();
        const QImage &kept = place.kind == CellKind::ItemSlot ? record.ownItems[place.number - 1]
                                                              : record.abilityCells[place.number - 1];
        const QImage &keptLarger = place.kind == CellKind::ItemSlot
                                       ? record.ownItemsTwiceSize[place.number - 1]
                                       : record.abilityCellsTwiceSize[place.number - 1];
        COMPARE_IMAGES(kept, fitted(picture, 64).convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(keptLarger.size(), keptTwiceSize);
        if (!keptTwiceSize.isEmpty())
            COMPARE_IMAGES(keptLarger, fitted(picture, 128).convertToFormat(QImage::Format_ARGB32));

        const int side = box(f, place)->width();
        COMPARE_IMAGES(box(f, place)->picture().image(), shownOnce(kept, side));
        const QImage twice = box(f, place)->twiceSizePicture().image();
        const QImage before = shownOnce(kept, 2 * side);
        if (fromLarger) {
            COMPARE_IMAGES(twice, fitted(keptLarger, 2 * side));
            QVERIFY(twice != before);
        } else {
            COMPARE_IMAGES(twice, before);
        }

        // The portrait's own picture at twice its size goes into the file too.
        f.form.panelMenu().twiceSize->setChecked(true);
        QVERIFY(f.settlePortrait());
        const QString panel = path(QStringLiteral("large.VantrelPanel"));
        f.prompts.answers = {panel};
        f.form.panelMenu().savePanel->trigger();
        QCOMPARE(f.prompts.errors, QStringList());
        QCOMPARE(readTestFile(panel).contains("\"picture2x\""), !keptTwiceSize.isEmpty());
        for (const int scale : {1, 2}) {
            f.form.pictureCommands().makePicture(scale);
            const QByteArray windows = f.exportJpeg().stream();
            const QString out = path(QStringLiteral("large%1.jpg").arg(scale));
            const ProgramRun run =
                runWithoutDisplay(binary, {QStringLiteral("--export"), out, QStringLiteral("--scale"),
                                           QString::number(scale), panel});
            QCOMPARE(run.err, QString());
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(readTestFile(out) == windows, qPrintable(QStringLiteral("at scale %1").arg(scale)));
        }
        FormFixture opening;
        QVERIFY(opening.show());
        opening.form.panelCommands().loadPanel(panel);
        QCOMPARE(opening.prompts.errors, QStringList());
        QVERIFY(opening.form.panelState().record() == f.form.panelState().record());
        COMPARE_IMAGES(box(opening, place)->twiceSizePicture().image(), twice);
    }

    // A panel file that keeps only the picture of at most 64 square (as
    // written before the larger one was kept) opens as before: the box at
    // twice its size shows that picture enlarged, and the command line's
    // pictures at both sizes are the window's.
    void panelFileWithTheSmallerPictureOnlyOpensAsBefore()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const CellPlace cell{CellKind::AbilityCell, 9};
        PanelRecord record;
        record.abilityCells[cell.number - 1] =
            fitted(patternPicture({128, 128}), 64).convertToFormat(QImage::Format_ARGB32);
        const QString panel = path(QStringLiteral("small.VantrelPanel"));
        writePanelFile(panel, record);
        const QByteArray bytes = readTestFile(panel);
        QVERIFY(bytes.contains("\"version\": 2"));
        QVERIFY(!bytes.contains("picture2x"));

        FormFixture f;
        QVERIFY(f.show());
        f.form.panelCommands().loadPanel(panel);
        QCOMPARE(f.prompts.errors, QStringList());
        const QImage &kept = record.abilityCells[cell.number - 1];
        COMPARE_IMAGES(box(f, cell)->picture().image(), shownOnce(kept, 34));
        COMPARE_IMAGES(box(f, cell)->twiceSizePicture().image(), shownOnce(kept, 68));
        for (const int scale : {1, 2}) {
            f.form.pictureCommands().makePicture(scale);
            const QByteArray windows = f.exportJpeg().stream();
            const QString out = path(QStringLiteral("small%1.jpg").arg(scale));
            const ProgramRun run =
                runWithoutDisplay(binary, {QStringLiteral("--export"), out, QStringLiteral("--scale"),
                                           QString::number(scale), panel});
            QCOMPARE(run.err, QString());
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(readTestFile(out) == windows, qPrintable(QStringLiteral("at scale %1").arg(scale)));
        }
        QVERIFY(f.form.panelState().record() == record);
    }

    // A picture that cannot be read whole is refused with a message, and
    // the slot or cell keeps what it held (an item, a picture of one's own).
    void damagedPictureIsRefused_data()
    {
        QTest::addColumn<CellPlace>("place");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray png = pngOf(patternPicture({40, 40}));
        const QByteArray jpeg = encodeJpeg(opaquePicture({64, 64}), {});
        const CellPlace cell2{CellKind::AbilityCell, 2};
        // clang-format off
        QTest::newRow("PNG cut short")          << kSlot3 << "cut.png"  << png.first(png.size() / 2)                     << "PNG image is not valid";
        QTest::newRow("PNG data damaged")       << kSlot3 << "bad.png"  << withPngDataByteChanged(png, "IDAT", 2, false) << "PNG image is not valid";
        QTest::newRow("JPEG cut in its header") << kSlot3 << "cut.jpg"  << jpeg.first(100)                               << "JPEG error #";
        QTest::newRow("not a picture")          << kSlot3 << "text.jpg" << QByteArray("not a picture at all")            << QString("JPEG error #%1").arg(JERR_NO_SOI);
        QTest::newRow("cell: PNG data damaged") << cell2  << "bad.png"  << withPngDataByteChanged(png, "IDAT", 2, false) << "PNG image is not valid";
        QTest::newRow("cell: not a picture")    << cell2  << "text.jpg" << QByteArray("not a picture at all")            << QString("JPEG error #%1").arg(JERR_NO_SOI);
        // clang-format on
    }

    void damagedPictureIsRefused()
    {
        QFETCH(CellPlace, place);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(writeTestFile(path(name), bytes));
        QVERIFY(writeTestFile(path("good.png"), pngOf(patternPicture({20, 20}))));
        FormFixture f;
        QVERIFY(f.show());
        if (place.kind == CellKind::ItemSlot) {
            f.form.Image5Click(box(f, place));
            f.form.Image4Click(f.image("Image23"));
        } else {
            QVERIFY(f.dropFileOn(box(f, place), path("good.png")));
        }
        const PanelContent before = f.form.document().content();
        const int steps = f.form.document().history().count();
        const QImage shown = box(f, place)->picture().image();

        QVERIFY(f.dropFileOn(box(f, place), path(name)));
        QCOMPARE(f.prompts.errors.size(), 1);
        const QString refusal = place.kind == CellKind::ItemSlot
                                    ? QStringLiteral("Cannot put the picture into item slot %1: ")
                                    : QStringLiteral("Cannot put the picture into ability cell %1: ");
        QVERIFY2(f.prompts.errors[0].startsWith(refusal.arg(place.number)), qPrintable(f.prompts.errors[0]));
        QVERIFY2(f.prompts.errors[0].contains(reason), qPrintable(f.prompts.errors[0]));
        QVERIFY(f.form.document().content() == before);
        QCOMPARE(f.form.document().history().count(), steps);
        COMPARE_IMAGES(box(f, place)->picture().image(), shown);
    }

    // The fill is one change: undone, the slot is as it was; redone, it
    // holds the picture again; its remove button empties it as one more.
    void fillIsOneUndoableChange()
    {
        QVERIFY(writeTestFile(path("own.png"), pngOf(patternPicture({32, 32}))));
        FormFixture f;
        QVERIFY(f.show());
        const int steps = f.form.document().history().count();
        QVERIFY(dropOnSlot(f, 3, path("own.png")));
        QCOMPARE(f.form.document().history().count(), steps + 1);
        const QImage shown = f.image(kItemSlots[2].slot)->picture().image();

        f.form.undo();
        QVERIFY(!f.form.itemSlots().cells().isFilled(3));
        QVERIFY(std::holds_alternative<std::monostate>(f.form.document().content().slots[2]));
        QCOMPARE(f.image(kItemSlots[2].slot)->toolTip(),
                 QStringLiteral("Щёлкните, чтобы выбрать предмет для этого слота"));
        f.form.redo();
        QVERIFY(ownItemIn(f.form.document().content(), 3));
        COMPARE_IMAGES(f.image(kItemSlots[2].slot)->picture().image(), shown);

        f.form.Image11Click(f.image(kItemSlots[2].removeButton));
        QVERIFY(!f.form.itemSlots().cells().isFilled(3));
        QVERIFY(std::holds_alternative<std::monostate>(f.form.document().content().slots[2]));
        QCOMPARE(f.form.document().history().count(), steps + 2);

        // "Убрать предмет" ▸ "Слот 3" empties it as the cross does.
        f.form.undo();
        QVERIFY(ownItemIn(f.form.document().content(), 3));
        PanelMenu &menu = f.form.panelMenu();
        menu.showItemSlots(f.form.itemSlots(), f.form.abilityCells());
        menu.removeItem->menu()->actions().at(0)->trigger();
        QVERIFY(!f.form.itemSlots().cells().isFilled(3));
        QVERIFY(std::holds_alternative<std::monostate>(f.form.document().content().slots[2]));
        QCOMPARE(f.form.document().history().undoText(), panelChangeName(PanelChange::SlotEmptied, "3"));
    }

    // "Своя картинка" ▸ "Слот N" asks for a file with the portrait's kinds
    // and PNG; "Вставить картинку" ▸ "Слот N" takes the clipboard's picture,
    // and is greyed while the clipboard holds none.
    void menuFillsASlot()
    {
        QVERIFY(writeTestFile(path("chosen.png"), pngOf(patternPicture({16, 16}))));
        FormFixture f;
        QVERIFY(f.show());
        PanelMenu &menu = f.form.panelMenu();
        QCOMPARE(menu.ownPicture->text(), QStringLiteral("Своя картинка"));
        QCOMPARE(menu.pastePicture->text(), QStringLiteral("Вставить картинку"));
        // The six slots, a separator, the twelve ability cells, in both.
        QStringList expected{"Слот 1", "Слот 2", "Слот 3", "Слот 4", "Слот 5", "Слот 6", ""};
        for (int cell = 1; cell <= 12; ++cell)
            expected << QStringLiteral("Способность %1").arg(cell);
        for (QAction *submenu : {menu.ownPicture, menu.pastePicture}) {
            QStringList entries;
            for (const QAction *entry : submenu->menu()->actions())
                entries << (entry->isSeparator() ? QString() : entry->text());
            QCOMPARE(entries, expected);
        }

        f.prompts.answers = {path("chosen.png")};
        slotEntry(menu.ownPicture, 5)->trigger();
        QVERIFY(f.settleOwnPictures());
        QCOMPARE(f.prompts.errors, QStringList());
        QCOMPARE(f.prompts.dialogs.size(), 1);
        QVERIFY(f.prompts.dialogs[0].filter.contains(QLatin1String("*.png")));
        QVERIFY(f.prompts.dialogs[0].filter.contains(QLatin1String("*.ico")));
        QVERIFY(ownItemIn(f.form.document().content(), 5));

        const QPoint onPanel = f.image("Image1")->mapTo(&f.form, QPoint(150, 20));
        const auto pasteEnabledInMenu = [&] {
            QTest::mouseClick(f.form.windowHandle(), Qt::RightButton, {}, onPanel);
            const bool enabled = QApplication::activePopupWidget() == &menu && menu.pastePicture->isEnabled();
            closePopups();
            return enabled;
        };
        QVERIFY(!pasteEnabledInMenu());
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), pngOf(patternPicture({8, 4})));
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(pasteEnabledInMenu());
        slotEntry(menu.pastePicture, 1)->trigger();
        QVERIFY(f.settleOwnPictures());
        QCOMPARE(f.prompts.errors, QStringList());
        const OwnItem *pasted = ownItemIn(f.form.document().content(), 1);
        QVERIFY(pasted);
        QCOMPARE(pasted->picture.size(), QSize(8, 4));
        QCOMPARE(f.image(kItemSlots[0].slot)->picture().size(), QSize(32, 16));
    }
};

VANTREL_TEST_MAIN(OwnItemsTest)
#include "tst_own_items.moc"
