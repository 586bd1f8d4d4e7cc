#include "files/picture_encoder.h"
#include "files/picture_reduction.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/image_quality.h"
#include "support/panel_menu_choice.h"
#include "support/png_files.h"
#include "support/program_run.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_menu.h"
#include "ui/parts/panel_state.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace vantrel;

namespace {

void showSections(FormFixture &f, bool minimap, bool abilities)
{
    const std::pair<const char *, bool> switches[] = {{"CheckBox1", minimap}, {"CheckBox2", abilities}};
    for (const auto &[name, on] : switches) {
        if (f.el<QCheckBox>(name)->isChecked() != on)
            QTest::mouseClick(f.el<QCheckBox>(name), Qt::LeftButton);
    }
}

// A picture with detail at the portrait's pixels at twice its size: squares
// of two colours, as many across its smaller side as the box at twice its
// size has pixels, which at the portrait's own size blend into one.
QImage detailedPicture(QSize size)
{
    const int square = std::max(1, qRound(std::min(size.width(), size.height()) / 128.0));
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, (x / square + y / square) % 2 ? qRgb(230, 200, 40) : qRgb(20, 40, 160));
    return picture;
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// The portrait box's pixels in the picture of the whole panel at that scale.
QImage portraitIn(const QImage &panel, int scale)
{
    // The box's place in the picture with both sections shown.
    const QRect box(QPoint(223, 248) - QPoint(-1, 176), QSize(64, 64));
    return panel.copy(QRect(box.topLeft() * scale, box.size() * scale));
}

} // namespace

// The panel picture drawn at twice its size: the same panel as at its own
// size, with the finer detail that the 1x picture enlarged lacks; and
// "Крупнее вдвое", the panel menu's check item that asks for it.
class TwiceSizeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

    // Chooses the item in the panel menu opened over the centre section.
    static QString choose(FormFixture &f, const QString &item)
    {
        QWidget *centre = f.el("Image1");
        return chooseInPanelMenu(f.form.windowHandle(), centre->mapTo(&f.form, QPoint(150, 20)), item);
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { closePopups(); }

    void pictureIsThePanelDrawnAtTwiceItsSize_data()
    {
        QTest::addColumn<bool>("minimap");
        QTest::addColumn<bool>("abilities");
        QTest::addColumn<QSize>("size");
        QTest::newRow("both sections") << true << true << QSize(1600, 340);
        QTest::newRow("minimap only") << true << false << QSize(1234, 340);
        QTest::newRow("abilities only") << false << true << QSize(1174, 318);
        QTest::newRow("no section") << false << false << QSize(808, 318);
    }

    void pictureIsThePanelDrawnAtTwiceItsSize()
    {
        QFETCH(bool, minimap);
        QFETCH(bool, abilities);
        QFETCH(QSize, size);
        FormFixture f;
        QVERIFY(f.show());
        showSections(f, minimap, abilities);
        PictureCommands &pictures = f.form.pictureCommands();
        pictures.makePicture();
        const QImage once = f.captureBitmap();
        pictures.makePicture(2);
        const QImage twice = f.captureBitmap();
        QCOMPARE(twice.size(), size);
        QCOMPARE(twice.devicePixelRatio(), 1.0);
        QCOMPARE(f.exportJpeg().bitmap().size(), size);
        QCOMPARE(QImage::fromData(f.exportJpeg().stream(), "JPEG").size(), size);

        // Reduced to its own size, the panel is the 1x one (drawn a device
        // pixel off, it would be some 22 to 24 dB from it; the texts' hinting
        // at each size alone keeps it from equal)...
        const double reducedPsnr = psnr(halved(twice), once);
        QVERIFY2(reducedPsnr >= 27, qPrintable(QString::number(reducedPsnr)));
        // ...but its texts are drawn finer than the 1x picture's enlarged,
        // with or without smoothing: sharper edges where enlarging smooths
        // them, and changes between neighbouring pixels where it repeats them.
        const QImage nearestOnce = doubled(once);
        const QImage smoothOnce = once.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double energy = 0, nearest = 0, smooth = 0;
        const QRect shown = pictures.pictureRect();
        for (int n = 1; n <= PanelRecord::kFields; ++n) {
            const QLineEdit *field = f.edit(n);
            const QRect inPicture =
                QRect(field->pos() - shown.topLeft(), field->size()) & QRect(QPoint(), shown.size());
            if (!field->isVisible() || inPicture.isEmpty() || field->text().isEmpty())
                continue;
            const QRect area(inPicture.topLeft() * 2, inPicture.size() * 2);
            energy += edgeEnergy(twice.copy(area));
            nearest += edgeEnergy(nearestOnce.copy(area));
            smooth += edgeEnergy(smoothOnce.copy(area));
        }
        QVERIFY2(energy > 1.3 * nearest,
                 qPrintable(QStringLiteral("%1 against %2").arg(energy).arg(nearest)));
        QVERIFY2(energy > 2 * smooth, qPrintable(QStringLiteral("%1 against %2").arg(energy).arg(smooth)));

        // Drawing it changed nothing of the 1x picture.
        pictures.makePicture();
        COMPARE_IMAGES(f.captureBitmap(), once);
    }

    // The portrait at twice its size comes from its source picture: a fit,
    // fill or framing reduces the same part of the picture as loaded to twice
    // the size, made on the worker thread once "Крупнее вдвое" is on (before
    // the reduction or after it); a picture no larger than the box is drawn
    // enlarged without smoothing. The panel file keeps it, and the command
    // line's picture at twice the size is the window's.
    void portraitAtTwiceItsSizeIsMadeFromItsSource_data()
    {
        QTest::addColumn<QString>("type");    // the clipboard type the picture is pasted as
        QTest::addColumn<QSize>("source");    // its size
        QTest::addColumn<QString>("change");  // fit, fill, frame or none
        QTest::addColumn<bool>("onBefore");   // "Крупнее вдвое" on before the change
        QTest::addColumn<bool>("fromSource"); // a picture at twice the size is made
        QTest::newRow("PNG, fit, on after") << "image/png" << QSize(300, 200) << "fit" << false << true;
        QTest::newRow("PNG, fill, on before") << "image/png" << QSize(300, 200) << "fill" << true << true;
        QTest::newRow("PNG, framing, on after") << "image/png" << QSize(400, 300) << "frame" << false << true;
        QTest::newRow("JPEG read in part, fill, on after")
            << "image/jpeg" << QSize(1200, 900) << "fill" << false << true;
        QTest::newRow("JPEG read in part, fit, on before")
            << "image/jpeg" << QSize(1200, 900) << "fit" << true << true;
        QTest::newRow("small PNG as loaded") << "image/png" << QSize(40, 52) << "none" << false << false;
    }

    void portraitAtTwiceItsSizeIsMadeFromItsSource()
    {
        QFETCH(QString, type);
        QFETCH(QSize, source);
        QFETCH(QString, change);
        QFETCH(bool, onBefore);
        QFETCH(bool, fromSource);
        FETCH_CTEST_VARIABLE(binary, "VANTREL_BINARY");
        FormFixture f;
        QVERIFY(f.show());
        PanelMenu &menu = f.form.panelMenu();
        PortraitCommands &portrait = f.form.portraitCommands();
        const QImage picture = detailedPicture(source);
        QMimeData data;
        data.setData(type, type == QLatin1String("image/png") ? pngOf(picture) : jpegOf(picture));
        portrait.pastePortrait(&data);
        QVERIFY(f.settlePortrait());
        menu.twiceSize->setChecked(onBefore);
        if (change == QLatin1String("fit"))
            portrait.reducePortrait(Reduction::Fit);
        else if (change == QLatin1String("fill"))
            portrait.reducePortrait(Reduction::Fill);
        else if (change == QLatin1String("frame")) {
            f.prompts.framings = {[](PortraitFrame &frame) {
                frame.zoomIn();
                frame.moveBy(QPoint(-30, 20));
            }};
            portrait.framePortrait();
        }
        QVERIFY(f.settlePortrait());
        menu.twiceSize->setChecked(true);
        QVERIFY(f.settlePortrait());

        const PortraitContent now = f.form.document().content().portrait;
        QCOMPARE(now.twiceSize.isNull(), !fromSource);
        PictureCommands &pictures = f.form.pictureCommands();
        pictures.makePicture();
        const QImage once = portraitIn(f.captureBitmap(), 1);
        pictures.makePicture(2);
        const QImage twice = portraitIn(f.captureBitmap(), 2);
        if (!fromSource) {
            // Centred in the box, as at its own size.
            const QRect drawn(QPoint((64 - source.width()) / 2, (64 - source.height()) / 2), source);
            COMPARE_IMAGES(twice.copy(QRect(drawn.topLeft() * 2, drawn.size() * 2)),
                           doubled(once.copy(drawn)));
            return;
        }
        QCOMPARE(now.twiceSize.size(), now.picture.size() * 2);
        if (type == QLatin1String("image/png")) {
            // The same part of the whole picture, brought to twice the size.
            QVERIFY(now.part);
            COMPARE_IMAGES(now.twiceSize.image(), reducePicture(picture, *now.part, now.picture.size() * 2));
        }
        // The portrait reduced to its own size, not the 1x one enlarged.
        const double reduced = psnr(halved(twice), once);
        QVERIFY2(reduced >= 30, qPrintable(QString::number(reduced)));
        QVERIFY(psnr(twice, doubled(once)) < 30);

        // The panel file keeps it, and its picture from the command line at
        // twice the size is the window's.
        const PanelRecord record = f.form.panelState().record();
        QCOMPARE(record.portraitTwiceSize.size(), QSize(128, 128));
        const QString panel = path("hero.VantrelPanel");
        writePanelFile(panel, record);
        pictures.makePicture(2);
        const QByteArray windows = f.exportJpeg().stream();
        const QString made = path("hero.jpg");
        const ProgramRun run =
            runWithoutDisplay(binary, {QStringLiteral("--export"), made, QStringLiteral("--scale"),
                                       QStringLiteral("2"), panel});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(readTestFile(made) == windows);

        // Undone, the portrait before it has none of its own; redone, the
        // same is made again.
        f.form.undo();
        QVERIFY(f.settlePortrait());
        QVERIFY(f.form.document().content().portrait.twiceSize.isNull());
        f.form.redo();
        QVERIFY(f.settlePortrait());
        COMPARE_IMAGES(f.form.document().content().portrait.twiceSize.image(), now.twiceSize.image());
    }

    // The check item follows "Сохранить png…", off at start; while it is on
    // the three picture items give the panel at twice its size, the button
    // still the 1x picture. Taken back, every item gives the 1x picture again.
    void checkItemDoublesTheMenusPictures_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("copy") << kCopy;
        QTest::newRow("save jpg") << kSave;
        QTest::newRow("save png") << kSavePng;
    }

    void checkItemDoublesTheMenusPictures()
    {
        QFETCH(QString, item);
        FormFixture f;
        QVERIFY(f.show());
        QApplication::setActiveWindow(&f.form);
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        PanelMenu &menu = f.form.panelMenu();
        const QList<QAction *> items = menu.actions();
        QCOMPARE(items.indexOf(menu.twiceSize), items.indexOf(menu.savePng) + 1);
        QCOMPARE(menu.twiceSize->text(), kTwiceSize);
        QVERIFY(menu.twiceSize->isCheckable());
        QVERIFY(!menu.twiceSize->isChecked());

        const auto fromMenu = [&] {
            f.prompts.answers = {menuPictureFile(dir->path(), item)};
            const QString failure = choose(f, item);
            const QByteArray picture = failure.isEmpty() ? menuPicture(dir->path(), item) : QByteArray();
            return std::pair{failure, picture};
        };
        const auto [onceFailure, once] = fromMenu();
        QCOMPARE(onceFailure, QString());
        const QImage onceBitmap = f.captureBitmap();
        QCOMPARE(onceBitmap.size(), QSize(800, 170));

        QCOMPARE(choose(f, kTwiceSize), QString());
        QVERIFY(menu.twiceSize->isChecked());
        // A way of making pictures, not a change of the panel: nothing to undo.
        QCOMPARE(f.form.document().history().count(), 0);
        const auto [twiceFailure, twice] = fromMenu();
        QCOMPARE(twiceFailure, QString());
        QCOMPARE(QImage::fromData(twice).size(), QSize(1600, 340));
        if (item == kSavePng) // the very pixels drawn at twice the size
            COMPARE_IMAGES(QImage::fromData(twice).convertToFormat(QImage::Format_RGB32), f.captureBitmap());
        else
            QCOMPARE(twice, f.exportJpeg().stream());
        // The button's picture stays 1x.
        f.prompts.answers = {path("button.jpg")};
        QTest::mouseClick(f.el("Button1"), Qt::LeftButton);
        COMPARE_IMAGES(f.captureBitmap(), onceBitmap);

        QCOMPARE(choose(f, kTwiceSize), QString());
        QVERIFY(!menu.twiceSize->isChecked());
        QCOMPARE(f.form.document().history().count(), 0);
        const auto [againFailure, again] = fromMenu();
        QCOMPARE(againFailure, QString());
        QCOMPARE(again, once);
        QVERIFY(f.prompts.errors.isEmpty());
    }
};

VANTREL_TEST_MAIN(TwiceSizeTest)
#include "tst_twice_size.moc"
