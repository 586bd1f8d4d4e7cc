#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/image_quality.h"
#include "support/panel_menu_choice.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/parts/panel_menu.h"

#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

using namespace vantrel;

namespace {

const QString kCopy = QStringLiteral("Копировать картинку");
const QString kSave = QStringLiteral("Сохранить jpg…");
const QString kSavePng = QStringLiteral("Сохранить png…");
const QString kTwiceSize = QStringLiteral("Крупнее вдвое");

void showSections(FormFixture &f, bool minimap, bool abilities)
{
    const std::pair<const char *, bool> switches[] = {{"CheckBox1", minimap}, {"CheckBox2", abilities}};
    for (const auto &[name, on] : switches) {
        if (f.el<QCheckBox>(name)->isChecked() != on)
            QTest::mouseClick(f.el<QCheckBox>(name), Qt::LeftButton);
    }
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

    // The picture a menu item made: the clipboard's JPEG stream, or the file.
    QByteArray menuPicture(const QString &item) const
    {
        if (item == kSavePng)
            return readTestFile(path("menu.png"));
        if (item != kCopy)
            return readTestFile(path("menu.jpg"));
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        return copied ? copied->data(QStringLiteral("image/jpeg")) : QByteArray();
    }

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
            f.prompts.answers = {path(item == kSavePng ? "menu.png" : "menu.jpg")};
            const QString failure = choose(f, item);
            const QByteArray picture = failure.isEmpty() ? menuPicture(item) : QByteArray();
            return std::pair{failure, picture};
        };
        const auto [onceFailure, once] = fromMenu();
        QCOMPARE(onceFailure, QString());
        const QImage onceBitmap = f.captureBitmap();
        QCOMPARE(onceBitmap.size(), QSize(800, 170));

        QCOMPARE(choose(f, kTwiceSize), QString());
        QVERIFY(menu.twiceSize->isChecked());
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
        const auto [againFailure, again] = fromMenu();
        QCOMPARE(againFailure, QString());
        QCOMPARE(again, once);
        QVERIFY(f.prompts.errors.isEmpty());
    }
};

VANTREL_TEST_MAIN(TwiceSizeTest)
#include "tst_twice_size.moc"
