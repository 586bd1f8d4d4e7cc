#include "base/error.h"
#include "files/exif_thumbnail.h"
#include "files/jpeg_codec.h"
#include "files/picture_reduction.h"
#include "support/exif_block.h"
#include "support/hostile_files.h"
#include "support/image_comparison.h"
#include "support/libjpeg_stream.h"
#include "support/png_files.h"
#include "support/scripted_prompts.h"
#include "support/test_files.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/portrait_commands.h"
#include "ui/widgets/image_box.h"
#include "ui/widgets/look.h"
#include "ui/window/window_description.h"

#include <QBuffer>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

using namespace vantrel;

namespace {

QImage plainImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Red across, green down, and blue in cells of an eighth of each side: a
// part taken from the wrong place, or scaled unevenly, shows.
QImage patternImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool cell = (8 * x / size.width() + 8 * y / size.height()) % 2;
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), cell ? 200 : 40));
        }
    }
    return image;
}

// Stripes one pixel wide across and down, in red and green, and blue that
// changes every pixel: a reduction that samples a pixel of each cell, rather
// than taking their mean, shows.
QImage stripesImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 2 ? 255 : 0, y % 2 ? 230 : 10, (x + 2 * y) % 3 * 120));
    return image;
}

QByteArray savedAs(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        qFatal("cannot write the fixture");
    return bytes;
}

// Each pixel the mean of the factor x factor pixels of the part under it.
QImage boxMean(const QImage &picture, QRect part, int factor)
{
    QImage mean(part.size() / factor, QImage::Format_RGB32);
    for (int y = 0; y < mean.height(); ++y) {
        for (int x = 0; x < mean.width(); ++x) {
            qint64 r = 0, g = 0, b = 0;
            for (int v = 0; v < factor; ++v) {
                for (int u = 0; u < factor; ++u) {
                    const QRgb c = picture.pixel(part.x() + x * factor + u, part.y() + y * factor + v);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            const qint64 n = qint64(factor) * factor;
            mean.setPixel(x, y, qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
        }
    }
    return mean;
}

// Seconds of decoding, in a file of some kilobytes; cut short, so that its
// decode ends in a fault.
QByteArray slowFaultyFile()
{
    static const QByteArray bytes = slowRefinementJpeg(2048, 700).chopped(2);
    return bytes;
}

// The colours of a picture's quadrants: top left, top right, bottom left,
// bottom right.
using Quadrants = std::array<QRgb, 4>;

const Quadrants kUpright = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(230, 220, 20)};

QImage quadrantsImage(QSize size, const Quadrants &colours)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colours[size_t(2 * (2 * y >= size.height()) + (2 * x >= size.width()))]);
    return image;
}

// Whether the picture's quadrants, looked at a quarter of a side in from
// their corners, have those colours.
bool hasQuadrants(const QImage &picture, const Quadrants &colours)
{
    const int w = picture.width(), h = picture.height();
    const QPoint centres[4] = {
        {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
    for (size_t i = 0; i < 4; ++i) {
        const QRgb seen = picture.pixel(centres[i]);
        if (std::abs(qRed(seen) - qRed(colours[i])) > 12 ||
            std::abs(qGreen(seen) - qGreen(colours[i])) > 12 ||
            std::abs(qBlue(seen) - qBlue(colours[i])) > 12) {
            qWarning("quadrant %d is #%06x, not #%06x", int(i), seen & 0xffffff, colours[i] & 0xffffff);
            return false;
        }
    }
    return true;
}

// Where the picture comes from.
enum class Source {
    JpegFile,
    ProgressiveJpegFile,
    PastedJpegFile,
    PastedPng,
    PastedBitmap,
    PastedJpeg,
    BitmapFile,
    IconFile, // of a PNG picture
    PngFile,  // dropped
};

} // namespace

Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Quadrants)
Q_DECLARE_METATYPE(Reduction)
Q_DECLARE_METATYPE(PanelChange)

// The portrait commands on a bare image box, without the window.
class PortraitCommandsTest : public QObject
{
    Q_OBJECT

    // Notes what the portrait showed when each error box came.
    struct WatchingPrompts : ScriptedPrompts
    {
        const ImageBox *box = nullptr;
        QList<Picture> shownAtErrors;
        void showError(const QString &text) override
        {
            ScriptedPrompts::showError(text);
            shownAtErrors.append(box->picture());
        }
    };

    // The box shows a plain blue picture before the commands start on it.
    static ImageBox &startingBox(ImageBox &box)
    {
        box.resize(64, 64);
        box.setPicture(Picture(PictureKind::Bitmap, plainImage({64, 64}, Qt::blue)));
        return box;
    }

    struct Portrait
    {
        ImageBox box{ImageMode{.center = true}, nullptr};
        FileDialog openDialog{fileDialogSpec("OpenPictureDialog1")};
        WatchingPrompts prompts;
        PanelDocument document;
        PortraitCommands commands{startingBox(box), openDialog, prompts, document};

        Portrait() { prompts.box = &box; }

        const PortraitContent &current() const { return document.content().portrait; }
        // The document's portrait becomes that one at once, with no history,
        // and the box shows that very picture.
        void showPortrait(const PortraitContent &portrait)
        {
            PanelContent content = document.content();
            content.portrait = portrait;
            document.reset(content);
            box.setPicture(portrait.picture);
        }
    };

    std::unique_ptr<Portrait> p;
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }
    // Waits until every change asked for is made and reported.
    bool settle()
    {
        if (!p->commands.isBusy())
            return true;
        QSignalSpy settled(&p->commands, &PortraitCommands::settled);
        return settled.wait(60000);
    }

    QString jpegFile(const QString &name, QSize size)
    {
        if (!writeTestFile(path(name), encodeJpeg(plainImage(size, Qt::red), {})))
            qFatal("cannot write %s", qPrintable(path(name)));
        return path(name);
    }

private Q_SLOTS:
    void init()
    {
        p = std::make_unique<Portrait>();
        dir = std::make_unique<QTemporaryDir>();
    }

    void theChosenFileBecomesThePortrait()
    {
        p->prompts.answers = {jpegFile("face.jpg", {40, 30})};
        p->commands.openPortrait();
        QVERIFY(settle());
        QCOMPARE(p->prompts.dialogs.size(), 1);
        QCOMPARE(p->prompts.dialogs[0].mode, FileDialogRequest::Mode::Open);
        QCOMPARE(p->box.picture().size(), QSize(40, 30));
        QCOMPARE(p->box.picture().kind(), PictureKind::Jpeg);
        QCOMPARE(p->openDialog.FileName, path("face.jpg"));
    }

    void aCancelledDialogKeepsThePortrait()
    {
        p->commands.openPortrait();
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
        QCOMPARE(p->box.picture().kind(), PictureKind::Bitmap);
    }

    // The box shows the middle 64 x 64 of a larger picture: only that is decoded.
    void onlyThePartShownIsDecoded()
    {
        p->commands.loadPortrait(jpegFile("large.jpg", {640, 480}));
        QVERIFY(settle());
        const Picture &picture = p->box.picture();
        QCOMPARE(picture.size(), QSize(640, 480));
        QVERIFY(!picture.isWhole());
        QVERIFY(picture.decodedRect().contains(QRect(288, 208, 64, 64)));
    }

    void aFileThatCannotBeReadKeepsThePortrait_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown extension") << "face.png" << QByteArray("x");
        QTest::newRow("not a JPEG") << "face.jpg" << QByteArray("not a picture");
        QTest::newRow("missing file") << "missing.jpg" << QByteArray();
    }

    void aFileThatCannotBeReadKeepsThePortrait()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            QVERIFY(writeTestFile(path(name), bytes));
        p->commands.loadPortrait(path(name));
        QVERIFY(settle());
        QCOMPARE(p->prompts.errors.size(), 1);
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
    }

    // A fault in the image data still shows what came before it, then is reported.
    void aFaultInTheDataShowsThePictureThenThrows()
    {
        // An unknown marker in place of the end of image: libjpeg faults
        // after the last row.
        QByteArray bytes = encodeJpeg(plainImage({64, 64}, Qt::green), {});
        QCOMPARE(uchar(bytes.back()), uchar(0xD9));
        bytes.back() = char(0x02);
        QVERIFY(writeTestFile(path("fault.jpg"), bytes));
        p->commands.loadPortrait(path("fault.jpg"));
        QVERIFY(settle());
        QCOMPARE(p->prompts.errors.size(), 1);
        COMPARE_IMAGES(p->prompts.shownAtErrors.at(0).image(), p->box.picture().image());
        QCOMPARE(p->box.picture().kind(), PictureKind::Jpeg);
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
        QVERIFY(p->box.picture().image().pixelColor(0, 0).green() > 240);
    }

    void pasteTakesAPictureFileOrElseAnImage_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QSize>("size"); // of the portrait after the paste
        QTest::newRow("a picture file") << true << false << QSize(40, 30);
        QTest::newRow("an image") << false << true << QSize(20, 10);
        QTest::newRow("the file before the image") << true << true << QSize(40, 30);
    }

    void pasteTakesAPictureFileOrElseAnImage()
    {
        QFETCH(bool, file);
        QFETCH(bool, image);
        QFETCH(QSize, size);
        QMimeData data;
        if (file)
            data.setUrls({QUrl::fromLocalFile(jpegFile("face.jpg", {40, 30}))});
        if (image)
            data.setData(QStringLiteral("image/png"), pngOf(plainImage({20, 10}, Qt::yellow)));
        p->commands.pastePortrait(&data);
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), size);
    }

    void pasteOfNothingReadableIsRefused_data()
    {
        QTest::addColumn<bool>("noData");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("imageData");
        QTest::newRow("no data") << true << QString() << false;
        QTest::newRow("text only") << false << "a face" << false;
        // Only bytes are read, by the program's readers: never the image
        // that the toolkit would decode.
        QTest::newRow("image data without bytes") << false << QString() << true;
    }

    void pasteOfNothingReadableIsRefused()
    {
        QFETCH(bool, noData);
        QFETCH(QString, text);
        QFETCH(bool, imageData);
        QMimeData data;
        data.setText(text);
        if (imageData)
            data.setImageData(plainImage({20, 10}, Qt::yellow));
        try {
            p->commands.pastePortrait(noData ? nullptr : &data);
            QFAIL("pasted");
        } catch (const Error &error) {
            QCOMPARE(error.message(), QStringLiteral("The clipboard holds no picture that can be read"));
        }
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
    }
    // Fit and fill bring the whole picture to the box, each pixel the mean of
    // the pixels it covers, whatever the picture came from; a JPEG file or
    // pasted JPEG shown in part is read again whole. The factors are whole
    // numbers, so that the mean is exact.
    void reductionIsTheAreaMeanOfTheWholePicture_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Reduction>("how");
        QTest::addColumn<QSize>("reduced");
        QTest::addColumn<int>("tolerance"); // levels per channel

        const auto row = [](const char *name, Source source, QSize size, Reduction how, QSize reduced) {
            const bool jpeg = source == Source::JpegFile || source == Source::ProgressiveJpegFile ||
                              source == Source::PastedJpegFile || source == Source::PastedJpeg;
            QTest::newRow(name) << source << size << how << reduced << (jpeg ? 3 : 1);
        };
        const Reduction fit = Reduction::Fit, fill = Reduction::Fill;
        row("wide pasted PNG, fit", Source::PastedPng, {640, 320}, fit, {64, 32});
        row("wide pasted PNG, fill", Source::PastedPng, {640, 320}, fill, {64, 64});
        row("tall pasted PNG, fit", Source::PastedPng, {192, 384}, fit, {32, 64});
        row("tall pasted PNG, fill", Source::PastedPng, {192, 384}, fill, {64, 64});
        row("pasted bitmap, fit", Source::PastedBitmap, {640, 320}, fit, {64, 32});
        row("pasted bitmap, fill", Source::PastedBitmap, {640, 320}, fill, {64, 64});
        row("wide JPEG, fit", Source::JpegFile, {1024, 512}, fit, {64, 32});
        row("wide JPEG, fill", Source::JpegFile, {1024, 512}, fill, {64, 64});
        row("tall JPEG, fit", Source::JpegFile, {512, 2048}, fit, {16, 64});
        row("tall JPEG, fill", Source::JpegFile, {512, 2048}, fill, {64, 64});
        row("huge JPEG, fit", Source::JpegFile, {4096, 2048}, fit, {64, 32});
        row("huge JPEG, fill", Source::JpegFile, {4096, 2048}, fill, {64, 64});
        row("progressive JPEG, fit", Source::ProgressiveJpegFile, {2048, 1024}, fit, {64, 32});
        row("progressive JPEG, fill", Source::ProgressiveJpegFile, {2048, 1024}, fill, {64, 64});
        row("pasted JPEG file, fill", Source::PastedJpegFile, {1024, 512}, fill, {64, 64});
        row("pasted JPEG, fit", Source::PastedJpeg, {1024, 512}, fit, {64, 32});
        // One-pixel stripes, reduced by whole factors.
        row("stripes, pasted PNG, fit", Source::PastedPng, {640, 320}, fit, {64, 32});
        row("stripes, pasted bitmap, fill", Source::PastedBitmap, {640, 320}, fill, {64, 64});
        row("stripes, bitmap, fit", Source::BitmapFile, {640, 320}, fit, {64, 32});
        row("stripes, bitmap, fill", Source::BitmapFile, {384, 192}, fill, {64, 64});
        row("stripes, icon, fit", Source::IconFile, {192, 384}, fit, {32, 64});
        row("stripes, PNG, fit", Source::PngFile, {640, 320}, fit, {64, 32});
        row("stripes, PNG, fill", Source::PngFile, {640, 320}, fill, {64, 64});
    }

    void reductionIsTheAreaMeanOfTheWholePicture()
    {
        QFETCH(Source, source);
        QFETCH(QSize, size);
        QFETCH(Reduction, how);
        QFETCH(QSize, reduced);
        QFETCH(int, tolerance);

        const bool stripes = QByteArray(QTest::currentDataTag()).startsWith("stripes");
        QImage whole = stripes ? stripesImage(size) : patternImage(size);
        if (source == Source::BitmapFile || source == Source::IconFile || source == Source::PngFile) {
            const char *const name = source == Source::BitmapFile ? "photo.bmp"
                                     : source == Source::IconFile ? "photo.ico"
                                                                  : "photo.png";
            const QByteArray png = savedAs(whole, "PNG");
            const QByteArray bytes = source == Source::BitmapFile ? savedAs(whole, "BMP")
                                     : source == Source::IconFile ? iconFileOf(png)
                                                                  : png;
            QVERIFY(writeTestFile(path(name), bytes));
            p->commands.loadPortrait(path(name), PictureNames::DropOrPaste);
        } else if (source == Source::PastedPng || source == Source::PastedBitmap) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(whole.save(&buffer, source == Source::PastedPng ? "PNG" : "BMP"));
            QMimeData data;
            const QString type =
                source == Source::PastedPng ? QStringLiteral("image/png") : QStringLiteral("image/bmp");
            data.setData(type, bytes);
            p->commands.pastePortrait(&data);
        } else {
            const QByteArray bytes =
                encodeJpeg(whole, {.quality = 95, .progressive = source == Source::ProgressiveJpegFile});
            QVERIFY(writeTestFile(path("photo.jpg"), bytes));
            whole = decodeJpeg(bytes).image;
            QMimeData data;
            if (source == Source::PastedJpegFile) {
                data.setUrls({QUrl::fromLocalFile(path("photo.jpg"))});
                p->commands.pastePortrait(&data);
            } else if (source == Source::PastedJpeg) {
                data.setData(QStringLiteral("image/jpeg"), bytes);
                p->commands.pastePortrait(&data);
                QVERIFY(settle());
                QVERIFY(!p->box.picture().isWhole());
            } else {
                p->commands.loadPortrait(path("photo.jpg"));
            }
        }
        QVERIFY(settle());
        QVERIFY(p->commands.canReduce());
        // The file is gone: what was read is kept.
        for (const char *name : {"photo.jpg", "photo.bmp", "photo.ico", "photo.png"})
            QFile::remove(path(name));

        p->commands.reducePortrait(how);
        QVERIFY(settle());
        QCOMPARE(p->prompts.errors, QStringList());
        const Picture &picture = p->box.picture();
        QVERIFY(picture.isWhole());
        QCOMPARE(picture.size(), reduced);
        QCOMPARE(picture.image().devicePixelRatio(), 1.0);
        QCOMPARE(p->box.drawnRect(),
                 QRect(QPoint((64 - reduced.width()) / 2, (64 - reduced.height()) / 2), reduced));
        QVERIFY(p->commands.canReduce()); // it works on the picture as loaded

        const int side = std::min(size.width(), size.height());
        const QRect part = how == Reduction::Fit
                               ? QRect(QPoint(), size)
                               : QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
        const QImage expected = boxMean(whole, part, part.width() / reduced.width());
        QCOMPARE(expected.size(), reduced);
        const int difference = largestDifference(picture.image(), expected);
        QVERIFY2(difference <= tolerance, qPrintable(QStringLiteral("differs by %1").arg(difference)));
    }

    // A photo is fitted and filled upright whatever Exif orientation it is
    // stored in, loaded from its file, dropped, pasted as a file or as its
    // bytes; the plain load still shows it as stored. Each row gives the
    // stored picture's quadrants, which shown upright are kUpright; an upright
    // picture twice as wide as high is stored twice as high for 5 to 8.
    void photosAreFittedAndFilledUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<Quadrants>("stored");
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("side"); // of the upright picture's height

        const QRgb r = kUpright[0], g = kUpright[1], b = kUpright[2], y = kUpright[3];
        // clang-format off
        QTest::newRow("1 as stored")              << 1 << Quadrants{r, g, b, y} << Source::JpegFile << 128;
        QTest::newRow("2 mirrored")               << 2 << Quadrants{g, r, y, b} << Source::JpegFile << 128;
        QTest::newRow("3 half turn")              << 3 << Quadrants{y, b, g, r} << Source::JpegFile << 128;
        QTest::newRow("4 flipped")                << 4 << Quadrants{b, y, r, g} << Source::JpegFile << 128;
        QTest::newRow("5 transposed")             << 5 << Quadrants{r, b, g, y} << Source::JpegFile << 128;
        QTest::newRow("6 a quarter clockwise")    << 6 << Quadrants{g, y, r, b} << Source::JpegFile << 128;
        QTest::newRow("7 transversed")            << 7 << Quadrants{y, g, b, r} << Source::JpegFile << 128;
        QTest::newRow("8 a quarter anticlockwise") << 8 << Quadrants{b, r, y, g} << Source::JpegFile << 128;
        QTest::newRow("6, decoded at an eighth")  << 6 << Quadrants{g, y, r, b} << Source::JpegFile << 1024;
        QTest::newRow("5, decoded at an eighth")  << 5 << Quadrants{r, b, g, y} << Source::JpegFile << 1024;
        QTest::newRow("6, dropped")               << 6 << Quadrants{g, y, r, b} << Source::PngFile << 128;
        QTest::newRow("8, pasted file")           << 8 << Quadrants{b, r, y, g} << Source::PastedJpegFile << 128;
        QTest::newRow("3, pasted bytes")          << 3 << Quadrants{y, b, g, r} << Source::PastedJpeg << 128;
        // clang-format on
    }

    void photosAreFittedAndFilledUpright()
    {
        QFETCH(int, orientation);
        QFETCH(Quadrants, stored);
        QFETCH(Source, source);
        QFETCH(int, side);

        const QSize upright(2 * side, side);
        const QSize storedSize = orientation >= 5 ? upright.transposed() : upright;
        const QByteArray bytes = withApp1(encodeJpeg(quadrantsImage(storedSize, stored), {.quality = 95}),
                                          exifPayload(orientation, {}));
        QVERIFY(writeTestFile(path("photo.jpg"), bytes));
        const auto load = [&] {
            QMimeData data;
            switch (source) {
            case Source::PngFile: // a drop names the file
                p->commands.loadPortrait(path("photo.jpg"), PictureNames::DropOrPaste,
                                         PanelChange::PortraitDropped);
                break;
            case Source::PastedJpegFile:
                data.setUrls({QUrl::fromLocalFile(path("photo.jpg"))});
                p->commands.pastePortrait(&data);
                break;
            case Source::PastedJpeg:
                data.setData(QStringLiteral("image/jpeg"), bytes);
                p->commands.pastePortrait(&data);
                break;
            default:
                p->commands.loadPortrait(path("photo.jpg"));
            }
            return settle();
        };

        QVERIFY(load());
        // As stored, its middle at the box's middle.
        QCOMPARE(p->box.picture().size(), storedSize);
        QVERIFY(hasQuadrants(p->box.grab().toImage(), stored));

        p->commands.reducePortrait(Reduction::Fit);
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), QSize(64, 32));
        QVERIFY(hasQuadrants(p->box.picture().image(), kUpright));

        QVERIFY(load());
        p->commands.reducePortrait(Reduction::Fill);
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
        QVERIFY(hasQuadrants(p->box.picture().image(), kUpright));
        QCOMPARE(p->prompts.errors, QStringList());
    }

    // Turning works on any picture: four turns one way, or one each way,
    // give the picture back, whole or decoded in part (of odd sides, so that
    // the part the box shows turned is not the stored part turned), at its
    // own size or fitted; each turn shows what the whole picture turned would.
    void turnsGiveThePictureBack_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<QList<int>>("turns");

        const QList<int> rights{1, 1, 1, 1}, lefts{-1, -1, -1, -1}, leftRight{-1, 1}, rightLeft{1, -1};
        // clang-format off
        QTest::newRow("the box's own picture, four right")    << Source::BitmapFile << QSize()          << false << rights;
        QTest::newRow("bitmap, four left")                    << Source::PastedBitmap << QSize(90, 41)  << false << lefts;
        QTest::newRow("bitmap, left then right")              << Source::PastedBitmap << QSize(90, 41)  << false << leftRight;
        QTest::newRow("JPEG in part, four right")             << Source::JpegFile   << QSize(301, 157)  << false << rights;
        QTest::newRow("JPEG in part, four left")              << Source::JpegFile   << QSize(157, 301)  << false << lefts;
        QTest::newRow("JPEG in part, right then left")        << Source::JpegFile   << QSize(301, 157)  << false << rightLeft;
        QTest::newRow("JPEG in part, left then right")        << Source::JpegFile   << QSize(301, 157)  << false << leftRight;
        QTest::newRow("pasted JPEG in part, four right")      << Source::PastedJpeg << QSize(301, 157)  << false << rights;
        QTest::newRow("fitted JPEG, four right")              << Source::JpegFile   << QSize(301, 157)  << true  << rights;
        QTest::newRow("fitted JPEG, left then right")         << Source::JpegFile   << QSize(301, 157)  << true  << leftRight;
        // clang-format on
    }

    void turnsGiveThePictureBack()
    {
        QFETCH(Source, source);
        QFETCH(QSize, size);
        QFETCH(bool, fitted);
        QFETCH(QList<int>, turns);

        QImage whole = patternImage(size.isEmpty() ? QSize(64, 64) : size);
        if (size.isEmpty()) {
            p->showPortrait(PortraitContent{Picture(PictureKind::Bitmap, whole), {}, {}, {}, {}, {}, {}});
        } else if (source == Source::PastedBitmap) {
            QMimeData data;
            data.setData(QStringLiteral("image/bmp"), savedAs(whole, "BMP"));
            p->commands.pastePortrait(&data);
        } else {
            const QByteArray bytes = encodeJpeg(whole, {.quality = 95});
            whole = decodeJpeg(bytes).image;
            QMimeData data;
            data.setData(QStringLiteral("image/jpeg"), bytes);
            if (source == Source::PastedJpeg) {
                p->commands.pastePortrait(&data);
            } else {
                QVERIFY(writeTestFile(path("photo.jpg"), bytes));
                p->commands.loadPortrait(path("photo.jpg"));
            }
        }
        QVERIFY(settle());
        if (fitted) {
            p->commands.reducePortrait(Reduction::Fit);
            QVERIFY(settle());
        }
        QCOMPARE(p->box.picture().isWhole(), fitted || size.isEmpty() || source == Source::PastedBitmap);
        const Picture before = p->box.picture();
        const QImage shownBefore = p->box.grab().toImage();
        // What a box holding the whole picture would show, turned so far.
        ImageBox reference(ImageMode{.center = true}, nullptr);
        reference.resize(64, 64);
        QImage turned = fitted ? before.image() : whole;
        int quarters = 0;
        for (const int turn : turns) {
            QVERIFY(p->commands.canTurn());
            p->commands.turnPortrait(turn);
            QVERIFY(settle());
            quarters += turn;
            turned = turned.transformed(QTransform().rotate(90 * turn));
            reference.setPicture(Picture(PictureKind::Bitmap, turned));
            QCOMPARE(p->box.picture().size(), quarters % 2 ? before.size().transposed() : before.size());
            if (!fitted)
                COMPARE_IMAGES(p->box.grab().toImage(), reference.grab().toImage());
        }
        QCOMPARE(p->prompts.errors, QStringList());
        const Picture &after = p->box.picture();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.decodedRect(), before.decodedRect());
        QVERIFY(after.image() == before.image());
        COMPARE_IMAGES(p->box.grab().toImage(), shownBefore);
    }

    // Fit, fill and turns work on the picture as loaded, in any order, with
    // no load between: a photo turned right is fitted and filled turned
    // right, one fitted and then turned stays turned when filled, and a fit
    // after a fill is the fit of the whole picture.
    void fitFillAndTurnsWorkOnThePictureAsLoaded_data()
    {
        QTest::addColumn<int>("orientation"); // of the photo, upright as kUpright; 0: a bitmap
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Quadrants>("quadrants");

        const QRgb r = kUpright[0], g = kUpright[1], b = kUpright[2], y = kUpright[3];
        const Quadrants upright = kUpright, right{b, r, y, g}, left{g, y, r, b}, half{y, b, g, r};
        // clang-format off
        QTest::newRow("fit, fill, fit")              << 1 << QStringList{"fit", "fill", "fit"}             << QSize(64, 32) << upright;
        QTest::newRow("fill, fit, fill")             << 1 << QStringList{"fill", "fit", "fill"}            << QSize(64, 64) << upright;
        QTest::newRow("right, fit")                  << 1 << QStringList{"right", "fit"}                  << QSize(32, 64) << right;
        QTest::newRow("left, fill")                  << 1 << QStringList{"left", "fill"}                  << QSize(64, 64) << left;
        QTest::newRow("fit, right, fill")            << 1 << QStringList{"fit", "right", "fill"}          << QSize(64, 64) << right;
        QTest::newRow("fit, right")                  << 1 << QStringList{"fit", "right"}                  << QSize(32, 64) << right;
        QTest::newRow("fill, left, left, fit")       << 1 << QStringList{"fill", "left", "left", "fit"}   << QSize(64, 32) << half;
        QTest::newRow("Exif 6, fit, right")          << 6 << QStringList{"fit", "right"}                  << QSize(32, 64) << right;
        QTest::newRow("Exif 6, fill, left, fit")     << 6 << QStringList{"fill", "left", "fit"}           << QSize(32, 64) << left;
        QTest::newRow("Exif 8, fit, fit")            << 8 << QStringList{"fit", "fit"}                    << QSize(64, 32) << upright;
        // Turned by hand from as stored (a quarter anticlockwise) to upright.
        QTest::newRow("Exif 6, right as stored, fit") << 6 << QStringList{"right", "fit"}                << QSize(64, 32) << upright;
                QTest::newRow("bitmap, right, fill")         << 0 << QStringList{"right", "fill"}                 << QSize(64, 64) << right;
        QTest::newRow("bitmap, fit, left, fill, fit") << 0 << QStringList{"fit", "left", "fill", "fit"}   << QSize(32, 64) << left;
        QTest::newRow("bitmap, left, left, fit")     << 0 << QStringList{"left", "left", "fit"}           << QSize(64, 32) << half;
        // clang-format on
    }

    void fitFillAndTurnsWorkOnThePictureAsLoaded()
    {
        QFETCH(int, orientation);
        QFETCH(QStringList, steps);
        QFETCH(QSize, size);
        QFETCH(Quadrants, quadrants);

        // Stored as orientation 1 or as 6 and 8 need it.
        const QRgb r = kUpright[0], g = kUpright[1], b = kUpright[2], y = kUpright[3];
        const Quadrants stored = orientation == 6   ? Quadrants{g, y, r, b}
                                 : orientation == 8 ? Quadrants{b, r, y, g}
                                                    : kUpright;
        const QSize storedSize = orientation <= 1 ? QSize(512, 256) : QSize(256, 512);
        if (orientation == 0) {
            QVERIFY(writeTestFile(path("photo.bmp"), savedAs(quadrantsImage(storedSize, stored), "BMP")));
            p->commands.loadPortrait(path("photo.bmp"));
        } else {
            QVERIFY(
                writeTestFile(path("photo.jpg"), withApp1(encodeJpeg(quadrantsImage(storedSize, stored), {}),
                                                          exifPayload(orientation, {}))));
            p->commands.loadPortrait(path("photo.jpg"));
        }
        QVERIFY(settle());
        QFile::remove(path("photo.jpg")); // what was read is kept
        QFile::remove(path("photo.bmp"));
        for (const QString &step : steps) {
            QVERIFY(p->commands.canReduce());
            if (step == "fit")
                p->commands.reducePortrait(Reduction::Fit);
            else if (step == "fill")
                p->commands.reducePortrait(Reduction::Fill);
            else
                p->commands.turnPortrait(step == "right" ? 1 : -1);
            QVERIFY(settle());
        }
        QCOMPARE(p->prompts.errors, QStringList());
        QCOMPARE(p->box.picture().size(), size);
        QVERIFY(hasQuadrants(p->box.picture().image(), quadrants));
    }

    // A whole picture is reduced turned, without a turned copy of it, to
    // exactly what reducing its turned copy gives, in each orientation; its
    // odd sides put a fill's square off centre by half a pixel.
    void reductionOfATurnedPictureIsThatOfItsTurnedCopy()
    {
        const QImage picture = stripesImage({301, 157});
        for (int orientation = 1; orientation <= 8; ++orientation) {
            for (const Reduction how : {Reduction::Fit, Reduction::Fill}) {
                const QImage expected = reducePicture(orientedImage(picture, orientation), {64, 64}, how);
                QCOMPARE(expected.size(),
                         how == Reduction::Fill ? QSize(64, 64) : orientedSize({64, 33}, orientation));
                COMPARE_IMAGES(reducePicture(picture, {64, 64}, how, orientation), expected);
            }
        }
    }

    // The commands are greyed for a picture of at most the box's size, which
    // they leave as it is; any larger one is brought to the box.
    void reductionOnlyOfPicturesLargerThanTheBox_data()
    {
        QTest::addColumn<QSize>("size"); // empty: no picture
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QSize>("fitted");
        // clang-format off
        QTest::newRow("no picture")           << QSize()           << false << QSize();
        QTest::newRow("exactly 64 x 64")      << QSize(64, 64)     << false << QSize(64, 64);
        QTest::newRow("smaller")              << QSize(40, 30)     << false << QSize(40, 30);
        QTest::newRow("one side 64")          << QSize(64, 10)     << false << QSize(64, 10);
        QTest::newRow("one pixel wider")      << QSize(65, 64)     << true  << QSize(64, 63);
        QTest::newRow("one pixel taller")     << QSize(64, 65)     << true  << QSize(63, 64);
        QTest::newRow("narrow and tall")      << QSize(30, 200)    << true  << QSize(10, 64);
        QTest::newRow("a line")               << QSize(1000, 1)    << true  << QSize(64, 1);
        // clang-format on
    }

    void reductionOnlyOfPicturesLargerThanTheBox()
    {
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QFETCH(QSize, fitted);

        for (const Reduction how : {Reduction::Fit, Reduction::Fill}) {
            const Picture before =
                size.isEmpty() ? Picture() : Picture(PictureKind::Bitmap, patternImage(size));
            p->showPortrait(PortraitContent{before, {}, {}, {}, {}, {}, {}});
            QCOMPARE(p->commands.canReduce(), enabled);
            p->commands.reducePortrait(how);
            QVERIFY(settle());
            const Picture &after = p->box.picture();
            if (!enabled) {
                QCOMPARE(after.image().cacheKey(), before.image().cacheKey());
                continue;
            }
            QCOMPARE(after.size(), how == Reduction::Fit ? fitted : QSize(64, 64));
            QCOMPARE(after.kind(), PictureKind::Bitmap);
        }
        QCOMPARE(p->prompts.errors, QStringList());
    }

    // The framing opens on the whole picture, upright, framed as the fill
    // frames it, and brings the square chosen to the box as the fill does:
    // each pixel the mean of those it covers (the factors are whole numbers,
    // so the mean is exact); "0" gives what the fit gives. Each row's steps:
    // "left" (a drag as far as it goes), "zoom X Y" (in twice as much about
    // the point), "fit"; none leaves the frame as it opened.
    void framingIsTheFillOfTheFramedSquare_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size"); // upright
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QRect>("framed");
        // clang-format off
        QTest::newRow("PNG, as opened")       << Source::PastedPng << 1 << QSize(512, 256)   << ""             << QRect(128, 0, 256, 256);
        QTest::newRow("PNG, to the left")     << Source::PastedPng << 1 << QSize(512, 256)   << "left"         << QRect(0, 0, 256, 256);
        QTest::newRow("PNG, zoomed")          << Source::PastedPng << 1 << QSize(512, 256)   << "zoom 256 128" << QRect(192, 64, 128, 128);
        QTest::newRow("PNG, 0")               << Source::PastedPng << 1 << QSize(512, 256)   << "fit"          << QRect(0, 0, 512, 256);
        QTest::newRow("bitmap, to the left")  << Source::BitmapFile << 1 << QSize(384, 192)  << "left"         << QRect(0, 0, 192, 192);
        QTest::newRow("JPEG, as opened")      << Source::JpegFile  << 1 << QSize(1024, 512)  << ""             << QRect(256, 0, 512, 512);
        QTest::newRow("JPEG, to the left")    << Source::JpegFile  << 1 << QSize(1024, 512)  << "left"         << QRect(0, 0, 512, 512);
        QTest::newRow("JPEG, zoomed")         << Source::JpegFile  << 1 << QSize(1024, 512)  << "zoom 0 0"     << QRect(128, 0, 256, 256);
        QTest::newRow("JPEG, 0")              << Source::JpegFile  << 1 << QSize(1024, 512)  << "fit"          << QRect(0, 0, 1024, 512);
        QTest::newRow("progressive, zoomed")  << Source::ProgressiveJpegFile << 1 << QSize(2048, 1024) << "zoom 1024 512"
                                                                                                               << QRect(768, 256, 512, 512);
        QTest::newRow("huge JPEG, zoomed in") << Source::JpegFile  << 1 << QSize(4096, 2048) << "zoom 2048 1024;zoom 2048 1024;zoom 2048 1024;zoom 2048 1024"
                                                                                                               << QRect(1984, 960, 128, 128);
        QTest::newRow("turned 6, to the left") << Source::JpegFile << 6 << QSize(1024, 512)  << "left"         << QRect(0, 0, 512, 512);
        QTest::newRow("turned 8, zoomed")     << Source::JpegFile  << 8 << QSize(1024, 512)  << "zoom 1024 512" << QRect(640, 256, 256, 256);
        QTest::newRow("pasted JPEG, left")    << Source::PastedJpeg << 1 << QSize(1024, 512) << "left"         << QRect(0, 0, 512, 512);
        // clang-format on
    }

    void framingIsTheFillOfTheFramedSquare()
    {
        QFETCH(Source, source);
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(QString, steps);
        QFETCH(QRect, framed);

        QImage whole = patternImage(size);
        const QSize stored = orientation >= 5 ? size.transposed() : size;
        // The stored picture that shows upright as whole.
        QTransform turn;
        if (orientation == 6)
            turn.rotate(-90);
        else if (orientation == 8)
            turn.rotate(90);
        const QImage storedImage = whole.transformed(turn);
        QCOMPARE(storedImage.size(), stored);
        QMimeData data;
        if (source == Source::PastedPng) {
            data.setData(QStringLiteral("image/png"), savedAs(whole, "PNG"));
            p->commands.pastePortrait(&data);
        } else if (source == Source::BitmapFile) {
            QVERIFY(writeTestFile(path("photo.bmp"), savedAs(whole, "BMP")));
            p->commands.loadPortrait(path("photo.bmp"));
        } else {
            QByteArray bytes = encodeJpeg(
                storedImage, {.quality = 95, .progressive = source == Source::ProgressiveJpegFile});
            whole = orientedImage(decodeJpeg(bytes).image, orientation);
            if (orientation != 1)
                bytes = withApp1(bytes, exifPayload(orientation, {}));
            if (source == Source::PastedJpeg) {
                data.setData(QStringLiteral("image/jpeg"), bytes);
                p->commands.pastePortrait(&data);
            } else {
                QVERIFY(writeTestFile(path("photo.jpg"), bytes));
                p->commands.loadPortrait(path("photo.jpg"));
            }
        }
        QVERIFY(settle());
        const PortraitContent loaded = p->current();

        QSignalSpy replaced(&p->commands, &PortraitCommands::replaced);
        p->prompts.framings = {[&](PortraitFrame &frame) {
            for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
                const QStringList words = step.split(u' ');
                if (words[0] == u"left")
                    frame.moveBy(QPoint(-size.width(), 0));
                else if (words[0] == u"zoom")
                    frame.zoomAbout(QPointF(words[1].toDouble(), words[2].toDouble()), 2);
                else
                    frame.fit();
            }
        }};
        p->commands.framePortrait();
        QVERIFY(settle());
        QCOMPARE(p->prompts.errors, QStringList());
        QCOMPARE(p->prompts.framingsShown.size(), 1);
        const auto [opened, viewSize] = p->prompts.framingsShown[0];
        QCOMPARE(opened, PortraitFrame(size, 64));
        QCOMPARE(opened.frame(), reducedPart(size, QSize(64, 64), Reduction::Fill));
        QCOMPARE(viewSize, size.scaled(size.boundedTo(QSize(1024, 768)), Qt::KeepAspectRatio));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced[0][0].value<PanelChange>(), PanelChange::PortraitFramed);
        const QImage result = p->box.picture().image();

        const QSize reduced =
            framed.size() == size ? size.scaled(64, 64, Qt::KeepAspectRatio) : QSize(64, 64);
        const QImage expected = boxMean(whole, framed, framed.width() / reduced.width());
        QCOMPARE(result.size(), reduced);
        const bool jpeg = source != Source::PastedPng && source != Source::BitmapFile;
        const int difference = largestDifference(result, expected);
        QVERIFY2(difference <= (jpeg ? 3 : 1), qPrintable(QStringLiteral("differs by %1").arg(difference)));

        // As opened, the very fill; after "0", the very fit.
        if (steps.isEmpty() || steps == u"fit") {
            p->showPortrait(loaded);
            p->commands.reducePortrait(steps.isEmpty() ? Reduction::Fill : Reduction::Fit);
            QVERIFY(settle());
            QCOMPARE(result, p->box.picture().image());
        }
    }

    // A cancelled framing leaves the portrait as it was; a fit done before
    // does not grey it; none opens for a picture no larger than the box.
    void aCancelledFramingKeepsThePortrait()
    {
        p->commands.loadPortrait(jpegFile("photo.jpg", {640, 480}));
        QVERIFY(settle());
        const Picture before = p->box.picture();
        QSignalSpy replaced(&p->commands, &PortraitCommands::replaced);
        p->prompts.framings = {std::nullopt};
        p->commands.framePortrait();
        QVERIFY(settle());
        QCOMPARE(p->prompts.framingsShown.size(), 1);
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(p->box.picture().image().cacheKey(), before.image().cacheKey());

        // After a fit, the framing is of the whole picture as loaded.
        p->commands.reducePortrait(Reduction::Fit);
        QVERIFY(settle());
        QVERIFY(p->commands.canReduce());
        p->prompts.framings = {std::nullopt};
        p->commands.framePortrait();
        QVERIFY(settle());
        QCOMPARE(p->prompts.framingsShown.size(), 2);
        QCOMPARE(p->prompts.framingsShown[1].first, PortraitFrame(QSize(640, 480), 64));
        QCOMPARE(p->prompts.framingsShown[1].second, QSize(640, 480));
        QCOMPARE(p->box.picture().size(), QSize(64, 48));

        p->showPortrait(PortraitContent{Picture(PictureKind::Bitmap, plainImage({64, 64}, Qt::green))});
        p->commands.framePortrait();
        QVERIFY(settle());
        QCOMPARE(p->prompts.framingsShown.size(), 2);
    }

    // The document holds the portrait: each new one is a change there, which
    // the box shows; an undo brings back the picture and what it was read
    // from, which the next fit works on; a portrait the document is given
    // elsewhere (an opened panel file) is what the commands work on next,
    // and drops the work under way.
    void theDocumentHoldsThePortrait()
    {
        QVERIFY(writeTestFile(path("wide.jpg"), encodeJpeg(patternImage({640, 320}), {})));
        const Picture start = p->box.picture();
        p->commands.loadPortrait(path("wide.jpg"));
        QVERIFY(settle());
        const PortraitContent loaded = p->current();
        QVERIFY(!loaded.picture.isWhole());
        QCOMPARE(loaded.picture.image().cacheKey(), p->box.picture().image().cacheKey());
        QVERIFY(!loaded.stream.isEmpty());
        QCOMPARE(loaded.shown, p->box.pixelsShowing(p->box.picture()));
        p->commands.reducePortrait(Reduction::Fit);
        QVERIFY(settle());
        QCOMPARE(p->current().reduction, std::optional(Reduction::Fit));
        QCOMPARE(p->box.picture().size(), QSize(64, 32));
        QCOMPARE(p->document.history().undoText(), panelChangeName(PanelChange::PortraitFitted));

        p->document.history().undo();
        QVERIFY(p->current() == loaded);
        QCOMPARE(p->box.picture().image().cacheKey(), loaded.picture.image().cacheKey());
        QVERIFY(p->commands.canReduce());
        p->commands.reducePortrait(Reduction::Fill);
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), QSize(64, 64));
        QCOMPARE(p->document.history().count(), 2); // the fill stands where the fit was
        p->document.history().undo();
        p->document.history().undo();
        QCOMPARE(p->box.picture().image().cacheKey(), start.image().cacheKey());
        QVERIFY(!p->commands.canReduce());

        PanelContent opened = p->document.content();
        opened.portrait.picture = Picture(PictureKind::Bitmap, patternImage({200, 100}));
        p->commands.loadPortrait(path("wide.jpg"));
        p->document.apply(PanelChange::PanelOpened, {}, opened);
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), QSize(200, 100)); // the load was dropped
        QVERIFY(p->commands.canReduce());
        p->commands.reducePortrait(Reduction::Fit);
        QVERIFY(settle());
        QCOMPARE(p->box.picture().size(), QSize(64, 32));
        QCOMPARE(p->current().loaded.size(), QSize(200, 100));
        QCOMPARE(p->prompts.errors, QStringList());
    }

    // Changes are taken in order: a load stops the one under way and drops
    // its result and a fit still waiting; a fit, and a click that opens the
    // dialog, wait for the work under way. Each step: "load NAME", "fit",
    // "open" (the dialog, answered with the next load's name).
    void changesAreTakenInOrder_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QSize>("size"); // of the portrait at the end
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("dialogs");
        // clang-format off
        QTest::newRow("a later load supersedes a slow one")      << QStringList{"load slow.jpg", "load small.jpg"}              << QSize(40, 30)   << true  << 0;
        QTest::newRow("a fit waits for the load under way")      << QStringList{"load wide.jpg", "fit"}                         << QSize(64, 32)   << true  << 0;
        QTest::newRow("a load drops a fit still waiting")        << QStringList{"load slow.jpg", "fit", "load wide.jpg"}        << QSize(640, 320) << false << 0;
        QTest::newRow("a fit after a superseded load")           << QStringList{"load slow.jpg", "load wide.jpg", "fit"}        << QSize(64, 32)   << true  << 0;
        QTest::newRow("a click waits for the load under way")    << QStringList{"load wide.jpg", "open small.jpg"}              << QSize(40, 30)   << true  << 1;
        QTest::newRow("a click waits for a fit")                 << QStringList{"load wide.jpg", "fit", "open small.jpg"}       << QSize(40, 30)   << true  << 1;
        // clang-format on
    }

    void changesAreTakenInOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QSize, size);
        QFETCH(bool, whole);
        QFETCH(int, dialogs);
        QVERIFY(writeTestFile(path("slow.jpg"), slowFaultyFile()));
        jpegFile("small.jpg", {40, 30});
        QVERIFY(writeTestFile(path("wide.jpg"), encodeJpeg(patternImage({640, 320}), {})));

        for (const QString &step : steps) {
            const QString name = step.section(u' ', 1);
            if (step.startsWith(QLatin1String("load"))) {
                p->commands.loadPortrait(path(name));
            } else if (step == QLatin1String("fit")) {
                p->commands.reducePortrait(Reduction::Fit);
            } else {
                p->prompts.answers = {path(name)};
                p->commands.openPortrait();
                QCOMPARE(p->prompts.dialogs.size(), 0); // not while work is under way
            }
            QVERIFY(p->commands.isBusy());
        }
        QVERIFY(settle());
        QCOMPARE(p->prompts.dialogs.size(), dialogs);
        QCOMPARE(p->prompts.errors, QStringList()); // a superseded load reports nothing
        QCOMPARE(p->box.picture().size(), size);
        QCOMPARE(p->box.picture().isWhole(), whole);
    }

    // The event loop runs all through a slow decode; the portrait and the
    // error box change only when it ends, the picture first.
    void theWindowWorksWhileASlowFileIsDecoded()
    {
        QVERIFY(writeTestFile(path("slow.jpg"), slowFaultyFile()));
        const QImage before = p->box.picture().image();
        int ticks = 0;
        bool changedEarly = false;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!p->commands.isBusy())
                return;
            ++ticks;
            changedEarly = changedEarly || !p->prompts.errors.isEmpty() ||
                           p->box.picture().image().cacheKey() != before.cacheKey();
        });
        ticker.start(10);
        p->commands.loadPortrait(path("slow.jpg"));
        QVERIFY(settle());
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QVERIFY(!changedEarly);
        QCOMPARE(p->prompts.errors.size(), 1);
        COMPARE_IMAGES(p->prompts.shownAtErrors.at(0).image(), p->box.picture().image());
    }

    // A real process: the program ends while a slow file is being decoded
    // as the portrait, at once instead of after the decode: in a small part
    // of the time the same decode takes here.
    void programEndsWhileThePortraitIsDecoded()
    {
        QVERIFY(writeTestFile(path("slow.jpg"), slowFaultyFile()));
        QElapsedTimer decode;
        decode.start();
        p->commands.loadPortrait(path("slow.jpg"));
        QVERIFY(settle());
        const qint64 decodeMs = decode.elapsed();

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--load-then-quit"), path("slow.jpg")});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        while (!output.contains("quitting\n") && program.waitForReadyRead(60000))
            output += program.readAllStandardOutput();
        QCOMPARE(output, QByteArray("quitting\n"));
        QElapsedTimer ending;
        ending.start();
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(
            ending.elapsed() < decodeMs / 3,
            qPrintable(QStringLiteral("%1 ms to end, %2 ms to decode").arg(ending.elapsed()).arg(decodeMs)));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

namespace {

// The portrait starts reading the file, and the program ends while it does;
// prints "quitting" as it asks to end.
int loadThenQuit(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ImageBox box(ImageMode{.center = true}, nullptr);
    box.resize(64, 64);
    FileDialog openDialog(fileDialogSpec("OpenPictureDialog1"));
    ScriptedPrompts prompts;
    PanelDocument document;
    PortraitCommands commands(box, openDialog, prompts, document);
    commands.loadPortrait(app.arguments().at(2));
    QTimer::singleShot(100, &app, [&app] {
        std::printf("quitting\n");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--load-then-quit") == 0)
        return loadThenQuit(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    look::applyLook();
    PortraitCommandsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_portrait_commands.moc"
