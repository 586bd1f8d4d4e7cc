/*
 * Checks where an ImageBox places a picture, which source pixels reach which painted pixels, and
 * when the twice-size picture takes the ordinary one's place. The test pictures carry their
 * coordinates in red and green and their origin in blue, so a rendered canvas can be read back
 * pixel by pixel. A typical test sizes a box, gives it a picture, renders it onto a transparent
 * canvas through paintedBy() or paintedAt(), and then reduces the canvas to a rectangle with
 * opaqueBounds() or to a set of blues with paintedBlues(). Each test builds its own boxes, so no
 * state passes from one to the next.
 */
#include "support/image_comparison.h"
#include "support/test_main.h"
#include "ui/widgets/drawing_rule.h"
#include "ui/widgets/image_box.h"

#include <QPainter>
#include <QSet>
#include <QTest>

using namespace vantrel;

namespace {

// With both flags a picture too large for the box is reduced in proportion and then centred, while
// a smaller one is centred at its own size.
constexpr ImageMode kFit{.center = true, .proportional = true};
// Centred without reduction: a picture larger than the box loses its edges on both sides.
constexpr ImageMode kCentre{.center = true};
// With neither flag the picture starts at the box's top left corner at its own size.
constexpr ImageMode kPlain{};

// A bitmap whose every pixel tells where it came from: red = x, green = y.
Picture coordinatePicture(QSize size)
{
    // RGB32 holds no transparency, so what a box paints from this picture is opaque and stands out
    // from the transparent canvas. qRgb() keeps the low eight bits of x and y, so in a picture
    // wider than 256 the red starts again from 0; the tests with 300 or 301 columns therefore
    // compare two paintings instead of reading coordinates.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 200));
    return Picture(PictureKind::Bitmap, image);
}

// The same, with another blue, so that a painted pixel tells which picture
// it came from.
Picture twiceSizeCoordinatePicture(QSize size)
{
    // The size is the one the image gets; nothing is doubled here, so callers pass the doubled
    // size themselves. Coordinates are taken modulo 256, since pictures up to 368 pixels wide are
    // made: column 300 gets red 44.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 100));
    return Picture(PictureKind::Bitmap, image);
}

// What the box paints into a transparent image of that device-pixel ratio,
// through a painter of that scale.
QImage paintedAt(ImageBox &box, qreal ratio, qreal painterScale = 1)
{
    // Device pixels for one unit of the box, whether they come from the canvas's ratio or the
    // painter's scale. The canvas size is rounded: a box 183 wide at 1.5 gives 274.5 and so 275
    // pixels.
    const qreal pixels = ratio * painterScale;
    QImage canvas(QSizeF(box.size() * pixels).toSize(), QImage::Format_ARGB32);
    // Set before the painter is opened, because the painter takes its scaling from the canvas when
    // it begins.
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.scale(painterScale, painterScale);
    // DrawChildren alone leaves out the widget's window background, which would otherwise fill the
    // canvas and hide which pixels the picture covers.
    box.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    // The painter has to let go of the canvas before the image is altered and returned.
    painter.end();
    // Back at ratio 1, the returned image's size and coordinates are plain device pixels, as the
    // expected rectangles are.
    canvas.setDevicePixelRatio(1);
    return canvas;
}

// The blues of the painted pixels.
QSet<int> paintedBlues(const QImage &image)
{
    // Fully transparent pixels are passed over, or the canvas's own blue of 0 would join the set.
    // A set of one value shows that the painted pixels came from one picture; an empty set, that
    // nothing was painted.
    QSet<int> blues;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                blues.insert(qBlue(image.pixel(x, y)));
    return blues;
}

// What the box paints, on a transparent background.
QImage paintedBy(ImageBox &box)
{
    // The canvas is just as large as the box at one pixel per unit, so parts of a picture that
    // overhang the box cannot appear in the result.
    QImage canvas(box.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    box.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return canvas;
}

// The smallest rectangle round the pixels that are not fully transparent; a translucent pixel
// counts too. Uniting with a null rectangle gives the other one, so the result stays null when
// nothing was painted, which emptyBoxPaintsNothing() checks. Gaps inside the rectangle do not
// show.
QRect opaqueBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// pixelsShowingArePaintedPixels_data() passes modes through a test data column, which stores its
// values by meta-type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ImageMode)

class ImageBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnRect_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("center");
        QTest::addColumn<bool>("proportional");
        // In box coordinates and before clipping, so it may start at negative positions or reach
        // past the box.
        QTest::addColumn<QRect>("drawn");

        QTest::newRow("icon in a slot")
            << QSize(38, 38) << QSize(32, 32) << true << true << QRect(0, 0, 32, 32);
        QTest::newRow("icon in a picker cell")
            << QSize(38, 38) << QSize(24, 24) << true << true << QRect(0, 0, 24, 24);
        // The spare column is not split: (25 - 24) / 2 is 0, so the icon lies at the left edge.
        QTest::newRow("icon in the wide cell")
            << QSize(38, 38) << QSize(25, 24) << true << true << QRect(0, 0, 24, 24);
        QTest::newRow("icon in the tall cell")
            << QSize(38, 38) << QSize(24, 25) << true << true << QRect(0, 0, 24, 24);
        QTest::newRow("small picture is centred, not enlarged")
            << QSize(16, 16) << QSize(32, 32) << true << true << QRect(8, 8, 16, 16);
        QTest::newRow("wide picture reduced")
            << QSize(100, 50) << QSize(32, 32) << true << true << QRect(0, 8, 32, 16);
        // The width is 30 * 32 / 100 = 9.6, cut to 9, and the left edge (32 - 9) / 2 = 11.5, cut
        // to 11.
        QTest::newRow("tall picture reduced, width truncated")
            << QSize(30, 100) << QSize(32, 32) << true << true << QRect(11, 0, 9, 32);
        // The height is the tighter limit: 60 * 20 / 50 gives a width of 24, and (40 - 24) / 2
        // puts it at 8.
        QTest::newRow("wide picture limited by height")
            << QSize(60, 50) << QSize(40, 20) << true << true << QRect(8, 0, 24, 20);
        QTest::newRow("portrait 100x80")
            << QSize(100, 80) << QSize(64, 64) << true << false << QRect(-18, -8, 100, 80);
        // (64 - 101) / 2 is -18.5, which becomes -18; rounding down would give -19 and move the
        // portrait by a pixel.
        QTest::newRow("portrait 101x101, truncated toward zero")
            << QSize(101, 101) << QSize(64, 64) << true << false << QRect(-18, -18, 101, 101);
        QTest::newRow("portrait 40x30")
            << QSize(40, 30) << QSize(64, 64) << true << false << QRect(12, 17, 40, 30);
        QTest::newRow("portrait 64x64")
            << QSize(64, 64) << QSize(64, 64) << true << false << QRect(0, 0, 64, 64);
        QTest::newRow("section larger than its box")
            << QSize(184, 158) << QSize(183, 157) << false << false << QRect(0, 0, 184, 158);
    }

    void drawnRect()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(bool, center);
        QFETCH(bool, proportional);
        QFETCH(QRect, drawn);
        // The namespace is spelt out because this test slot has the same name and would hide the
        // function under test.
        QCOMPARE(vantrel::drawnRect(picture, box, {center, proportional}), drawn);
    }

    void shownPart_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("proportional");
        // In the picture's own pixels, unlike the drawn rectangle above. For a centred picture it
        // starts where the overhang ends: drawn at (-18, -8), 100x80 is shown from (18, 8).
        QTest::addColumn<QRect>("shown");

        QTest::newRow("portrait 100x80") << QSize(100, 80) << QSize(64, 64) << false << QRect(18, 8, 64, 64);
        QTest::newRow("portrait 101x101")
            << QSize(101, 101) << QSize(64, 64) << false << QRect(18, 18, 64, 64);
        // (6000 - 64) / 2 = 2968 and (4000 - 64) / 2 = 1968, so 64x64 pixels of the whole photo
        // are enough.
        QTest::newRow("camera photo")
            << QSize(6000, 4000) << QSize(64, 64) << false << QRect(2968, 1968, 64, 64);
        // The two directions are independent: 300 columns are cut to the middle 64 from column
        // 118, while the 20 rows all fit.
        QTest::newRow("wide and low") << QSize(300, 20) << QSize(64, 64) << false << QRect(118, 0, 64, 20);
        QTest::newRow("small portrait, whole")
            << QSize(40, 30) << QSize(64, 64) << false << QRect(0, 0, 40, 30);
        // A reduced picture draws on its whole area, so the shown part is the full 38x38 and not
        // the size of the box.
        QTest::newRow("reduced icon, whole") << QSize(38, 38) << QSize(32, 32) << true << QRect(0, 0, 38, 38);
    }

    void shownPart()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(bool, proportional);
        QFETCH(QRect, shown);
        ImageBox imageBox({.center = true, .proportional = proportional}, nullptr);
        imageBox.resize(box);
        // visiblePart() gives back a function from a picture's size to the part shown, so the part
        // is known before the box holds any picture.
        QCOMPARE(imageBox.visiblePart()(picture), shown);
    }

    // A box given only the pixels of the part it shows paints what it paints
    // with the whole picture.
    void partOfAPictureIsDrawnWhereTheWholeIs_data()
    {
        QTest::addColumn<QSize>("picture");
        // The rows cover a picture cut in both directions, one with odd sides where the halves are
        // truncated, one cut in width alone, and one shown whole.
        QTest::newRow("100x80") << QSize(100, 80);
        QTest::newRow("101x101") << QSize(101, 101);
        QTest::newRow("300x20") << QSize(300, 20);
        QTest::newRow("40x30") << QSize(40, 30);
    }

    void partOfAPictureIsDrawnWhereTheWholeIs()
    {
        QFETCH(QSize, picture);
        ImageBox whole(kCentre, nullptr), part(kCentre, nullptr);
        whole.resize(64, 64);
        part.resize(64, 64);
        const Picture full = coordinatePicture(picture);
        const QRect shown = part.visiblePart()(picture);
        whole.setPicture(full);
        // This picture states the full size but holds the pixels of the shown part and where that
        // part begins. For 100x80 they are 64x64 pixels starting at (18, 8). The box has to use
        // the full size for placing and the offset for finding the pixels.
        part.setPicture(Picture(PictureKind::Jpeg, picture, full.image().copy(shown), shown.topLeft()));
        COMPARE_IMAGES(paintedBy(part), paintedBy(whole));
    }

    void paintsOnlyTheDrawnRectangleClippedToTheBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("proportional");
        // The drawn rectangle after the box has cut it: (-18, -8) 100x80 in a 64x64 box leaves (0,
        // 0) 64x64.
        QTest::addColumn<QRect>("painted");

        QTest::newRow("icon fills a slot") << QSize(38, 38) << QSize(32, 32) << true << QRect(0, 0, 32, 32);
        QTest::newRow("wide cell keeps its last column")
            << QSize(38, 38) << QSize(25, 24) << true << QRect(0, 0, 24, 24);
        QTest::newRow("tall cell keeps its last row")
            << QSize(38, 38) << QSize(24, 25) << true << QRect(0, 0, 24, 24);
        QTest::newRow("small picture centred")
            << QSize(16, 16) << QSize(32, 32) << true << QRect(8, 8, 16, 16);
        QTest::newRow("large portrait clipped")
            << QSize(100, 80) << QSize(64, 64) << false << QRect(0, 0, 64, 64);
        QTest::newRow("small portrait") << QSize(40, 30) << QSize(64, 64) << false << QRect(12, 17, 40, 30);
    }

    void paintsOnlyTheDrawnRectangleClippedToTheBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(bool, proportional);
        QFETCH(QRect, painted);

        ImageBox imageBox({.center = true, .proportional = proportional}, nullptr);
        imageBox.resize(box);
        imageBox.setPicture(coordinatePicture(picture));
        QCOMPARE(opaqueBounds(paintedBy(imageBox)), painted);
    }

    void largePortraitShowsItsMiddle()
    {
        ImageBox portrait(kCentre, nullptr);
        portrait.resize(64, 64);
        portrait.setPicture(coordinatePicture({100, 80}));
        const QImage shown = paintedBy(portrait);
        // Box pixel (0, 0) is picture pixel (18, 8); (63, 63) is (81, 71).
        QCOMPARE(shown.pixel(0, 0), qRgb(18, 8, 200));
        QCOMPARE(shown.pixel(63, 63), qRgb(81, 71, 200));
    }

    // A picture of 184x158 in a box of 183x157 is cut, not squeezed: the last visible pixel (182,
    // 156) still carries its own coordinates, and column 183 and row 157 are gone.
    void sectionPictureLosesItsLastRowAndColumn()
    {
        ImageBox section(kPlain, nullptr);
        section.resize(183, 157);
        section.setPicture(coordinatePicture({184, 158}));
        const QImage shown = paintedBy(section);
        QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 200));
        QCOMPARE(shown.pixel(182, 156), qRgb(182, 156, 200));
    }

    void reductionPicksWholeSourcePixels()
    {
        ImageBox slot(kFit, nullptr);
        slot.resize(32, 32);
        slot.setPicture(coordinatePicture({38, 38}));
        const QImage shown = paintedBy(slot);
        // Along the diagonal both axes are reduced alike, so red and green must agree. The bounds
        // allow for either way of rounding the source position: at i = 31, 31 * 38 / 32 is 36, so
        // the red may lie between 31 and 37, the last source column.
        for (int i = 0; i < 32; ++i) {
            const QRgb pixel = shown.pixel(i, i);
            QCOMPARE(qBlue(pixel), 200); // no blending with neighbours
            QCOMPARE(qRed(pixel), qGreen(pixel));
            QVERIFY(qRed(pixel) >= i && qRed(pixel) <= i * 38 / 32 + 1);
        }
    }

    // The pixels a box would show of a picture it does not hold are those it
    // paints once it holds it (onto premultiplied pixels, as the panel's
    // pictures are painted): scaled, centred, clipped, a part decoded, a
    // translucent one; none for no picture.
    void pixelsShowingArePaintedPixels_data()
    {
        QTest::addColumn<ImageMode>("mode");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("picture");
        // When true, the picture is cut down to the box's visible part before use, as a partial
        // decode would leave it.
        QTest::addColumn<bool>("part");
        QTest::addColumn<bool>("translucent");
        // clang-format off
        QTest::newRow("portrait, larger, clipped")  << kCentre << QSize(64, 64) << QSize(100, 80) << false << false;
        QTest::newRow("portrait, smaller, centred") << kCentre << QSize(64, 64) << QSize(40, 30)  << false << false;
        QTest::newRow("portrait, part decoded")     << kCentre << QSize(64, 64) << QSize(301, 157) << true << false;
        QTest::newRow("portrait, translucent")      << kCentre << QSize(64, 64) << QSize(50, 64)  << false << true;
        QTest::newRow("slot, reduced")              << kFit    << QSize(32, 32) << QSize(38, 50)  << false << false;
        QTest::newRow("section, plain")             << kPlain  << QSize(183, 157) << QSize(184, 158) << false << false;
        // clang-format on
    }

    void pixelsShowingArePaintedPixels()
    {
        QFETCH(ImageMode, mode);
        QFETCH(QSize, box);
        QFETCH(QSize, picture);
        QFETCH(bool, part);
        QFETCH(bool, translucent);
        Picture shown = coordinatePicture(picture);
        // The image is converted first because RGB32 has no alpha to store. The alpha (x * 5 + y)
        // % 256 runs through its whole range in the 50x64 picture, from 0 at (0, 0) to 255 at (49,
        // 10), so transparent, translucent and opaque pixels are all compared.
        if (translucent) {
            QImage image = shown.image().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, (image.pixel(x, y) & 0xffffff) | uint((x * 5 + y) % 256) << 24);
            shown = Picture(PictureKind::Png, image);
        }
        ImageBox imageBox(mode, nullptr);
        imageBox.resize(box);
        if (part) {
            // The box must have its size by now, since the visible part depends on it.
            const QRect visible = imageBox.visiblePart()(picture);
            shown = Picture(PictureKind::Jpeg, picture, shown.image().copy(visible), visible.topLeft());
        }
        // The box holds some other picture while it is asked about this one; a wrong source would
        // show as blue 100, and a replaced picture as a changed size.
        imageBox.setPicture(twiceSizeCoordinatePicture({10, 10}));
        const QImage pixels = imageBox.pixelsShowing(shown);
        QCOMPARE(imageBox.picture().size(), QSize(10, 10)); // the box keeps its own
        QCOMPARE(pixels.format(), QImage::Format_ARGB32);
        // Now the box really holds the picture, and painting it gives the reference for the pixels
        // computed before.
        imageBox.setPicture(shown);
        // Painted as the panel's pictures are, onto premultiplied pixels.
        QImage painted(box, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        imageBox.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        // Both sides need the same format, as COMPARE_IMAGES counts a difference in format as a
        // failure.
        COMPARE_IMAGES(pixels, painted.convertToFormat(QImage::Format_ARGB32));
        QVERIFY(imageBox.pixelsShowing(Picture()).isNull());
    }

    // The box is filled first and then cleared, so this also shows that clearPicture() leaves
    // nothing of the former picture to paint.
    void emptyBoxPaintsNothing()
    {
        ImageBox slot(kFit, nullptr);
        slot.resize(32, 32);
        slot.setPicture(coordinatePicture({38, 38}));
        slot.clearPicture();
        QVERIFY(opaqueBounds(paintedBy(slot)).isNull());
    }

    void twiceSizePictureIsDrawnOnDenseDevicesOnly_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("center");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("twiceSize"); // empty for none
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("painterScale");
        QTest::addColumn<int>("blue");      // 100 for the twice-size picture, 200 for the picture
        QTest::addColumn<QRect>("painted"); // in device pixels

        const QSize section(184, 158), sectionTwice(368, 316), icon(38, 38), iconTwice(76, 76);
        const QSize portrait(64, 64), portraitTwice(128, 128);
        // clang-format off
        QTest::newRow("section, ratio 2")        << QSize(183, 157) << false << false << section  << sectionTwice  << 2.0 << 1.0 << 100 << QRect(0, 0, 366, 314);
        QTest::newRow("section, ratio 1")        << QSize(183, 157) << false << false << section  << sectionTwice  << 1.0 << 1.0 << 200 << QRect(0, 0, 183, 157);
        // With the rows for ratio 2 this brackets the switch: at 1.5 the ordinary picture is still
        // drawn, at 2 the twice-size one. The painted size is 274.5x235.5 rounded up.
        QTest::newRow("section, ratio 1.5")      << QSize(183, 157) << false << false << section  << sectionTwice  << 1.5 << 1.0 << 200 << QRect(0, 0, 275, 236);
        QTest::newRow("section, ratio 3")        << QSize(183, 157) << false << false << section  << sectionTwice  << 3.0 << 1.0 << 100 << QRect(0, 0, 549, 471);
        // A painter scaled by 2 on a canvas of ratio 1 reaches the same density as ratio 2 and
        // must choose the same picture.
        QTest::newRow("section, painter x2")     << QSize(183, 157) << false << false << section  << sectionTwice  << 1.0 << 2.0 << 100 << QRect(0, 0, 366, 314);
        QTest::newRow("no twice-size, ratio 2")  << QSize(183, 157) << false << false << section  << QSize()       << 2.0 << 1.0 << 200 << QRect(0, 0, 366, 314);
        QTest::newRow("icon in a slot, ratio 2") << QSize(32, 32)   << true  << true  << icon     << iconTwice     << 2.0 << 1.0 << 100 << QRect(0, 0, 64, 64);
        QTest::newRow("icon in a slot, ratio 1") << QSize(32, 32)   << true  << true  << icon     << iconTwice     << 1.0 << 1.0 << 200 << QRect(0, 0, 32, 32);
        // The place is worked out in box units and then doubled: (50 - 38) / 2 = 6 and (40 - 38) /
        // 2 = 1 become (12, 2).
        QTest::newRow("icon centred, ratio 2")   << QSize(50, 40)   << true  << true  << icon     << iconTwice     << 2.0 << 1.0 << 100 << QRect(12, 2, 76, 76);
        QTest::newRow("portrait, ratio 2")       << QSize(64, 64)   << true  << false << portrait << portraitTwice << 2.0 << 1.0 << 100 << QRect(0, 0, 128, 128);
        QTest::newRow("small portrait, ratio 2") << QSize(64, 64)   << true  << false << QSize(20, 10) << QSize(40, 20) << 2.0 << 1.0 << 100 << QRect(44, 54, 40, 20);
        // clang-format on
    }

    void twiceSizePictureIsDrawnOnDenseDevicesOnly()
    {
        QFETCH(QSize, box);
        QFETCH(bool, center);
        QFETCH(bool, proportional);
        QFETCH(QSize, picture);
        QFETCH(QSize, twiceSize);
        QFETCH(qreal, ratio);
        QFETCH(qreal, painterScale);
        QFETCH(int, blue);
        QFETCH(QRect, painted);

        ImageBox imageBox({.center = center, .proportional = proportional}, nullptr);
        imageBox.resize(box);
        imageBox.setPicture(coordinatePicture(picture));
        if (!twiceSize.isEmpty())
            imageBox.setTwiceSizePicture(twiceSizeCoordinatePicture(twiceSize));
        const QImage shown = paintedAt(imageBox, ratio, painterScale);
        QCOMPARE(opaqueBounds(shown), painted);
        // Comparing the whole set, not one pixel, rules out a painting mixed from both pictures.
        QCOMPARE(paintedBlues(shown), QSet<int>{blue});
    }

    // At twice the drawn size the picture's pixels land one to one on the
    // device's, even where the box shows only a part of it.
    void twiceSizePictureOfTwiceTheDrawnSizeIsDrawnPixelForPixel()
    {
        ImageBox portrait(kCentre, nullptr);
        portrait.resize(64, 64);
        portrait.setPicture(coordinatePicture({100, 80}));
        portrait.setTwiceSizePicture(twiceSizeCoordinatePicture({200, 160}));
        const QImage shown = paintedAt(portrait, 2);
        // Box pixel (0, 0) is picture pixel (18, 8), twice-size pixel (36, 16).
        QCOMPARE(shown.pixel(0, 0), qRgb(36, 16, 100));
        // The next device pixel shows the next picture pixel; had the ordinary picture been
        // enlarged, two neighbours would share one.
        QCOMPARE(shown.pixel(1, 0), qRgb(37, 16, 100));
        // The offset holds to the far corner: 127 + 36 = 163 and 127 + 16 = 143.
        QCOMPARE(shown.pixel(127, 127), qRgb(163, 143, 100));
    }

    void deferredTwiceSizePictureIsMadeOnlyWhenDrawnDensely()
    {
        ImageBox section(kPlain, nullptr);
        section.resize(40, 30);
        section.setPicture(coordinatePicture({40, 30}));
        int made = 0;
        // The function counts its calls. Painting at ratio 1 must come first, to show that it is
        // not called there; the two paintings at ratio 2 then share one result, so the count ends
        // at 1.
        section.setDeferredTwiceSizePicture([&made] {
            ++made;
            return twiceSizeCoordinatePicture({80, 60});
        });
        QCOMPARE(paintedBlues(paintedAt(section, 1)), QSet<int>{200});
        QCOMPARE(made, 0);
        QCOMPARE(paintedBlues(paintedAt(section, 2)), QSet<int>{100});
        QCOMPARE(paintedBlues(paintedAt(section, 2)), QSet<int>{100});
        QCOMPARE(made, 1);
    }

    // A new picture must not be drawn with the old one's twice-size drawing.
    void newPictureDropsTheTwiceSizePicture()
    {
        ImageBox slot(kFit, nullptr);
        slot.resize(32, 32);
        slot.setPicture(coordinatePicture({38, 38}));
        slot.setDeferredTwiceSizePicture([] { return twiceSizeCoordinatePicture({76, 76}); });
        // The twice-size picture belongs to the picture set before it, so a new picture drops it,
        // even one that is still deferred. At ratio 2 the box then falls back to the ordinary
        // picture, blue 200.
        slot.setPicture(coordinatePicture({32, 32}));
        QVERIFY(slot.twiceSizePicture().isNull());
        QCOMPARE(paintedBlues(paintedAt(slot, 2)), QSet<int>{200});
        slot.clearPicture();
        slot.setTwiceSizePicture(twiceSizeCoordinatePicture({76, 76}));
        QVERIFY(opaqueBounds(paintedAt(slot, 2)).isNull()); // nothing without a picture
    }

    // The slot takes its picture from the icon's box, which is then cleared; the slot must still
    // hold and paint all of it.
    void slotCopyIsIndependentOfTheIcon()
    {
        ImageBox icon(kFit, nullptr), slot(kFit, nullptr);
        icon.resize(24, 24);
        slot.resize(32, 32);
        icon.setPicture(coordinatePicture({38, 38}));
        slot.setPicture(icon.picture());
        icon.clearPicture();
        QCOMPARE(slot.picture().size(), QSize(38, 38));
        QCOMPARE(opaqueBounds(paintedBy(slot)), QRect(0, 0, 32, 32));
    }
};

VANTREL_TEST_MAIN(ImageBoxTest)
#include "tst_image_box.moc"
