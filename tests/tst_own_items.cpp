#include "assets/picture_manifest.h"
#include "files/jpeg_codec.h"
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

#include <cstdio>

#include <jerror.h>

using namespace vantrel;

namespace {

// A picture whose every pixel differs, with every level of transparency.
QImage patternPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) & 255, (y * 11) & 255, (x * y) & 255, (x * 3 + y * 5) & 255));
    return image;
}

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

} // namespace

// Pictures of the player's own in the item slots: dropped, pasted or chosen
// in a file dialog, kept in the panel file and in the picture.
class OwnItemsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    // Drags one file onto the slot as a file manager does (enter, move,
    // drop); whether the drop was taken.
    static bool dropOnSlot(FormFixture &f, int slot, const QString &file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        ImageBox *box = f.image(kItemSlots[slot - 1].slot);
        const QPoint point = box->mapTo(&f.form, box->rect().center());
        QWindow *window = f.form.windowHandle();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        if (!enter.isAccepted() || !move.isAccepted())
            return false;
        QDropEvent drop(point, offered, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted() && f.settleOwnPictures();
    }

    static QByteArray windowExport(FormFixture &f)
    {
        f.form.pictureCommands().makePicture();
        return f.exportJpeg().stream();
    }

    static QAction *slotEntry(QAction *submenu, int slot) { return submenu->menu()->actions().at(slot - 1); }

private Q_SLOTS:
    void init() { QGuiApplication::clipboard()->clear(); }

    // The slot keeps the picture reduced to at most 64 x 64 (smaller ones as
    // they are) and shows it as large as fits the 32 x 32 slot, its aspect
    // kept; it is named as the player's own.
    void droppedPictureFillsTheSlot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("kept");
        QTest::addColumn<QSize>("shown");
        // clang-format off
        QTest::newRow("small translucent PNG") << "item.png"  << pngOf(patternPicture({24, 12}))            << QSize(24, 12) << QSize(32, 16);
        QTest::newRow("large JPEG")            << "item.jpg"  << encodeJpeg(opaquePicture({300, 150}), {}) << QSize(64, 32) << QSize(32, 16);
        QTest::newRow("tall bitmap")           << "item.BMP"  << [] {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            opaquePicture({20, 80}).save(&buffer, "BMP");
            return bytes;
        }() << QSize(16, 64) << QSize(8, 32);
        // clang-format on
    }

    void droppedPictureFillsTheSlot()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, kept);
        QFETCH(QSize, shown);
        QVERIFY(writeTestFile(path(name), bytes));
        FormFixture f;
        QVERIFY(f.show());

        QVERIFY(dropOnSlot(f, 3, path(name)));
        QCOMPARE(f.prompts.errors, QStringList());
        const OwnItem *own = ownItemIn(f.form.document().content(), 3);
        QVERIFY(own);
        QCOMPARE(own->picture.size(), kept);
        ImageBox *slot = f.image(kItemSlots[2].slot);
        QCOMPARE(slot->picture().size(), shown);
        QCOMPARE(slot->drawnRect().size(), shown);
        QCOMPARE(slot->accessibleName(), QStringLiteral("Слот 3: Свой предмет"));
        QCOMPARE(slot->toolTip(), QStringLiteral("Свой предмет"));
        QCOMPARE(f.form.itemSlots().cells().isFilled(3), true);
        QCOMPARE(f.form.document().history().undoText(), panelChangeName(PanelChange::SlotFilled, "3"));
    }

    // Dropped on slot 3, then exported, saved as a panel, exported from the
    // command line and reopened: the same picture, byte for byte.
    void ownItemIsKeptAndExported()
    {
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        const QString picture = path(QStringLiteral("own.png"));
        QVERIFY(writeTestFile(picture, pngOf(patternPicture({50, 40}))));
        FormFixture saving;
        QVERIFY(saving.show());
        const QByteArray before = windowExport(saving);
        QVERIFY(dropOnSlot(saving, 3, picture));
        const QByteArray exported = windowExport(saving);
        QVERIFY(exported != before);

        const QString named = path(QStringLiteral("own"));
        saving.prompts.answers = {named};
        saving.form.panelMenu().savePanel->trigger();
        QCOMPARE(saving.prompts.errors, QStringList());
        const QString file = named + QLatin1String(".VantrelPanel");
        QVERIFY(readTestFile(file).contains("\"version\": 2"));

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
        QCOMPARE(opening.image(kItemSlots[2].slot)->accessibleName(), QStringLiteral("Слот 3: Свой предмет"));
        QVERIFY(opening.form.panelState().record() == saving.form.panelState().record());
    }

    // A picture that cannot be read whole is refused with a message, and
    // the slot keeps what it held.
    void damagedPictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray png = pngOf(patternPicture({40, 40}));
        const QByteArray jpeg = encodeJpeg(opaquePicture({64, 64}), {});
        // clang-format off
        QTest::newRow("PNG cut short")     << "cut.png"    << png.first(png.size() / 2)                       << "PNG image is not valid";
        QTest::newRow("PNG data damaged")  << "bad.png"    << withPngDataByteChanged(png, "IDAT", 2, false)   << "PNG image is not valid";
        QTest::newRow("JPEG cut in its header") << "cut.jpg"  << jpeg.first(100)                                 << "JPEG error #";
        QTest::newRow("not a picture")          << "text.jpg" << QByteArray("not a picture at all")              << QString("JPEG error #%1").arg(JERR_NO_SOI);
        // clang-format on
    }

    void damagedPictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(writeTestFile(path(name), bytes));
        FormFixture f;
        QVERIFY(f.show());
        f.form.Image5Click(f.image(kItemSlots[2].slot));
        f.form.Image4Click(f.image("Image23"));
        const PanelContent before = f.form.document().content();
        const int steps = f.form.document().history().count();
        const QImage shown = f.image(kItemSlots[2].slot)->picture().image();

        QVERIFY(dropOnSlot(f, 3, path(name)));
        QCOMPARE(f.prompts.errors.size(), 1);
        QVERIFY2(f.prompts.errors[0].startsWith(QStringLiteral("Cannot put the picture into item slot 3: ")),
                 qPrintable(f.prompts.errors[0]));
        QVERIFY2(f.prompts.errors[0].contains(reason), qPrintable(f.prompts.errors[0]));
        QVERIFY(f.form.document().content() == before);
        QCOMPARE(f.form.document().history().count(), steps);
        COMPARE_IMAGES(f.image(kItemSlots[2].slot)->picture().image(), shown);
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
