#include "base/error.h"
#include "files/jpeg_codec.h"
#include "files/picture_loader.h"
#include "support/test_main.h"
#include "support/thrown_error.h"
#include "ui/dialogs/framing_dialog.h"
#include "ui/dialogs/qt_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

using namespace vantrel;

namespace {

constexpr QRgb kLeft = qRgb(200, 40, 40), kRight = qRgb(40, 40, 200);

// The left half in one colour, the right in another.
QImage halvesImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kRight);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, kLeft);
    return image;
}

// The portrait the dialog shows at 64 x 64; null when it shows none.
QImage shownPortrait(const FramingDialog &dialog)
{
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->size() == QSize(64, 64))
            return label->pixmap().toImage();
    }
    return QImage();
}

// The colour the view shows at that point of the picture.
QRgb colourAt(FrameView &view, QPointF point)
{
    const QSizeF picture = view.frame().picture();
    const QSizeF place = picture.scaled(view.size(), Qt::KeepAspectRatio);
    const QPointF origin((view.width() - place.width()) / 2, (view.height() - place.height()) / 2);
    return view.grab().toImage().pixel((origin + point * place.width() / picture.width()).toPoint());
}

// A picture of that size of which only a corner is decoded, with its stream.
Picture partOfJpeg(QSize size)
{
    return Picture(PictureKind::Jpeg, size, QImage(8, 8, QImage::Format_RGB32), QPoint());
}

} // namespace

// The portrait's framing dialog opens at once; its copy of the picture comes
// when it is made.
class FramingDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Before the copy is made, the frame works over a plain place of the
    // picture's shape and no portrait is shown; once made, the copy is drawn
    // and the portrait shown is that of the frame as moved meanwhile.
    void opensBeforeTheCopy()
    {
        QPromise<PictureCopy> copy;
        copy.start();
        FramingDialog dialog(copy.future(), PortraitFrame(QSize(640, 480), 64), nullptr);
        QSignalSpy shown(&dialog, &FramingDialog::pictureShown);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *view = dialog.findChild<FrameView *>();
        QVERIFY(view);
        QVERIFY(!dialog.showsPicture());
        QVERIFY(shownPortrait(dialog).isNull());
        QCOMPARE(colourAt(*view, {160, 240}), view->palette().color(QPalette::Mid).rgb());

        // As far left as the frame goes: two thirds of it over the left half.
        for (int step = 0; step < 10; ++step)
            QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(dialog.frame().frame(), QRect(0, 0, 480, 480));

        copy.addResult(PictureCopy{halvesImage({320, 240}), {}});
        copy.finish();
        QVERIFY(shown.wait(10000));
        QVERIFY(dialog.showsPicture());
        QCOMPARE(colourAt(*view, {160, 240}), kLeft);
        const QImage portrait = shownPortrait(dialog);
        QCOMPARE(portrait.size(), QSize(64, 64));
        QCOMPARE(portrait.pixel(40, 32), kLeft);
        QCOMPARE(portrait.pixel(45, 32), kRight);

        // The whole picture: both halves.
        QTest::keyClick(view, Qt::Key_0);
        const QImage fitted = shownPortrait(dialog);
        QCOMPARE(fitted.pixel(2, fitted.height() / 2), kLeft);
        QCOMPARE(fitted.pixel(61, fitted.height() / 2), kRight);
        QCOMPARE(shown.size(), 1);
    }

    // A copy made before the dialog (a small picture's, at once) is there
    // from its first paint, with the portrait of the frame.
    void aCopyMadeAlreadyIsThereAtOnce()
    {
        const PortraitFrame frame(QSize(640, 480), 64);
        FramingDialog dialog(QtFuture::makeReadyFuture(PictureCopy{halvesImage({640, 480}), {}}), frame,
                             nullptr);
        QVERIFY(dialog.showsPicture());
        QCOMPARE(shownPortrait(dialog).size(), QSize(64, 64));
    }

    // A dialog closed before its copy is made leaves nothing behind: the copy
    // made afterwards goes nowhere, and the real copy's making, dropped with
    // the dialog, ends.
    void closingBeforeTheCopyIsSafe()
    {
        QPromise<PictureCopy> copy;
        copy.start();
        {
            FramingDialog dialog(copy.future(), PortraitFrame(QSize(640, 480), 64), nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.reject();
        }
        copy.addResult(PictureCopy{halvesImage({320, 240}), {}});
        copy.finish();
        QCoreApplication::processEvents();

        const QSize size(2400, 1600);
        const QByteArray stream = encodeJpeg(halvesImage(size), {.progressive = true});
        QFuture<PictureCopy> made;
        {
            const PictureView view = PictureLoader::view(partOfJpeg(size), stream, {}, QSize(1024, 768));
            made = view.copy;
            QTimer::singleShot(0, [] {
                if (QWidget *dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
            QtPrompts prompts;
            QCOMPARE(prompts.askFraming(FramingRequest{view, PortraitFrame(view.size, 64)}), std::nullopt);
        }
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(made.isFinished());
        // Made, or stopped.
        const PictureCopy result = made.result();
        QVERIFY(!result.image.isNull() || result.fault);
    }

    // A copy that cannot be made closes the dialog, as cancelled, and its
    // error is the framing's, whether it fails before the dialog opens or
    // while it is open.
    void aFailedCopyClosesTheDialog_data()
    {
        QTest::addColumn<int>("failAfterMs"); // -1: before the dialog opens
        QTest::newRow("before it opens") << -1;
        QTest::newRow("while it is open") << 50;
    }

    void aFailedCopyClosesTheDialog()
    {
        QFETCH(int, failAfterMs);
        QPromise<PictureCopy> copy;
        copy.start();
        const auto fail = [&copy] {
            copy.addResult(
                PictureCopy{{}, std::make_exception_ptr(Error(QStringLiteral("Cannot open file gone.jpg")))});
            copy.finish();
        };
        if (failAfterMs < 0)
            fail();
        else
            QTimer::singleShot(failAfterMs, fail);
        PictureView view;
        view.copy = copy.future();
        view.size = QSize(640, 480);
        QtPrompts prompts;
        QCOMPARE(errorOf([&] {
                     prompts.askFraming(FramingRequest{view, PortraitFrame(view.size, 64)});
                 }),
                 QStringLiteral("Cannot open file gone.jpg"));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

VANTREL_TEST_MAIN(FramingDialogTest)
#include "tst_framing_dialog.moc"
