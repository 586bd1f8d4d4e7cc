// The default hero portrait: a hooded warden lit by moonlight.
#include "art.h"
#include "art_kit.h"
#include "art_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace art {

using namespace kit;

namespace {

// One closed outline shared by hood(), hoodRim() and face(): the hole in the cloth, the rim around
// it and the clip of the skin line up only because all three take it from here.
QPainterPath faceOpening()
{
    QPainterPath p(QPointF(32, 13));
    p.cubicTo(41.5, 13, 45.5, 23, 44.5, 33);
    p.cubicTo(43.5, 44, 38, 52, 32, 54);
    p.cubicTo(26, 52, 20.5, 44, 19.5, 33);
    p.cubicTo(18.5, 23, 22.5, 13, 32, 13);
    return p;
}

void background(QImage &img)
{
    {
        // The painter lives in its own block so that it has let go of the image before the loop
        // below writes pixels directly.
        QPainter p(&img);
        QRadialGradient sky(QPointF(44, 14), 62);
        sky.setColorAt(0.0, QColor(58, 108, 116));
        sky.setColorAt(0.45, QColor(16, 36, 46));
        sky.setColorAt(1.0, QColor(4, 8, 12));
        // img.rect() counts pixels while the painter draws in units, so at scale 2 this fills 128
        // units, twice the picture; the surplus is clipped.
        p.fillRect(img.rect(), sky);
    }
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Noise is sampled in units, so the mist keeps its shape at either scale. The higher
            // frequency in y makes the drifts wider than they are tall. Noise of 0.5 gives 0.85 +
            // 0.15 = 1, which leaves the sky unchanged.
            const double mist = 0.85 + 0.3 * fbm(unitAt(x) * 0.07f, unitAt(y) * 0.12f, 0x9E11U, 4);
            img.setPixelColor(x, y, scaled(img.pixelColor(x, y), mist));
        }
    }
    // A few stars.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    Rng rng(0x57A2U);
    for (int i = 0; i < 9; ++i) {
        // Each draw has its own statement and y comes before x. Swapping the two lines would move
        // all the stars, since the generator hands out its numbers in call order.
        const double y = rng.range(2, 26);
        const double x = rng.range(2, 62);
        p.setBrush(QColor(220, 250, 255, 90 + rng.below(120)));
        p.drawEllipse(QPointF(x, y), 0.5, 0.5);
    }
}

void shouldersAndCloak(QImage &img)
{
    // The outline runs two units past the left, right and lower borders, so the cloth fills the
    // lower corners completely.
    QPainterPath cloak(QPointF(-2, 66));
    cloak.lineTo(-2, 54);
    cloak.cubicTo(4, 46, 16, 43, 24, 42);
    cloak.lineTo(40, 42);
    cloak.cubicTo(48, 43, 60, 46, 66, 54);
    cloak.lineTo(66, 66);
    cloak.closeSubpath();
    emboss(img, cloak, mottled(QColor(14, 40, 30), QColor(40, 86, 62), 0xC10AU, 0.18f, 0.8f),
           Relief{.bevel = 4.f, .depth = 3.f, .profile = Profile::Pillow, .shadow = 0.6f});

    Material plate = metal(QColor(140, 178, 176), 0xA11DU, 40, 24);
    plate.glossColour = QColor(200, 255, 250);
    // The sign mirrors the pads about x = 32: their centres are at 10 and 54, and with a half
    // width of 12 they reach two units beyond the picture.
    for (double side : {-1.0, 1.0}) {
        const QPointF c(32 + side * 22, 53);
        QPainterPath pad;
        pad.addEllipse(c, 12, 8.5);
        emboss(img, pad, plate,
               Relief{.bevel = 5.f, .depth = 3.5f, .profile = Profile::Pillow, .shadow = 0.7f});
        QPainterPath ridge;
        ridge.addEllipse(c + QPointF(0, 1.5), 8, 5);
        // strokeOutline() turns the line into a filled shape that emboss() can light. Being
        // sunken, it reads as a groove in the pad, so the pad has to be there first.
        emboss(img, strokeOutline(ridge, 1.2), flat(QColor(60, 90, 92), 0.f),
               Relief{.bevel = 0.8f, .depth = 0.6f, .sunken = true});
    }
}

void hood(QImage &img)
{
    QPainterPath shape(QPointF(32, 3));
    shape.cubicTo(47, 4, 53, 18, 53, 32);
    shape.cubicTo(53, 42, 56, 50, 59, 57);
    shape.cubicTo(50, 60, 14, 60, 5, 57);
    shape.cubicTo(8, 50, 11, 42, 11, 32);
    shape.cubicTo(11, 18, 17, 4, 32, 3);
    shape.closeSubpath();
    // The opening is cut out rather than painted over, so no cloth relief or bevel is laid across
    // the face.
    const QPainterPath body = shape.subtracted(faceOpening());
    Material cloth = mottled(QColor(18, 56, 40), QColor(58, 120, 84), 0x400DU, 0.16f, 1.2f);
    cloth.gloss = 0.05f;
    emboss(img, body, cloth,
           Relief{.bevel = 7.f,
                  .depth = 5.f,
                  .profile = Profile::Pillow,
                  .shadow = 0.8f,
                  .shadowOffset = {1.5, 2},
                  .shadowBlur = 2});
    // Folds.
    QPainterPath folds;
    // The three folds are separate subpaths of one path, so a single coverage plane and a single
    // lighting pass serve them all.
    folds.moveTo(18, 12);
    folds.cubicTo(14, 22, 14, 34, 16, 48);
    folds.moveTo(46, 12);
    folds.cubicTo(50, 22, 50, 34, 48, 48);
    folds.moveTo(27, 5);
    folds.quadTo(22, 8, 20, 14);
    emboss(img, strokeCoverage(img.size(), folds, 1.8), flat(QColor(10, 34, 24), 0.f),
           Relief{.bevel = 1.f, .depth = 1.f, .sunken = true});
}

// The inner rim of the hood catches the light.
void hoodRim(QImage &img)
{
    Material rim = mottled(QColor(40, 96, 70), QColor(80, 150, 110), 0x400EU, 0.3f, 0.4f);
    // Half of the 2.2 wide stroke falls on either side of the opening's edge, hiding the seam
    // between cloth and skin. It therefore has to follow both hood() and face().
    emboss(img, strokeOutline(faceOpening(), 2.2), rim, Relief{.bevel = 1.2f, .depth = 1.f});
}

void face(QImage &img)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The clip holds for the rest of the function, which is why the 64-unit rectangles and the
    // hair below may spill over the opening.
    p.setClipPath(faceOpening());
    p.setPen(Qt::NoPen);
    // Skin, lit from below left by moonlight.
    QRadialGradient skin(QPointF(30, 44), 16);
    // Skin farther than 16 units from the gradient's centre keeps the last colour, so the forehead
    // is already dark before the hood's shadow is added.
    skin.setColorAt(0.0, QColor(176, 160, 200));
    skin.setColorAt(0.6, QColor(120, 104, 150));
    skin.setColorAt(1.0, QColor(48, 40, 66));
    p.fillRect(QRect(0, 0, 64, 64), skin);
    // Hair falling from under the hood.
    p.setBrush(QColor(30, 84, 86));
    for (double side : {-1.0, 1.0}) {
        QPainterPath hair(QPointF(32 + side * 2, 14));
        // The outer edge of each lock swings out to x = 18 or 46, beyond the opening, and the clip
        // trims it to the hood's edge.
        hair.cubicTo(32 + side * 10, 16, 32 + side * 13, 30, 32 + side * 12.5, 50);
        hair.lineTo(32 + side * 14, 50);
        hair.cubicTo(32 + side * 15, 30, 32 + side * 12, 14, 32 + side * 2, 13);
        hair.closeSubpath();
        p.drawPath(hair);
    }
    // Nose and cheek shading.
    p.setBrush(QColor(70, 56, 92, 150));
    QPainterPath noseShade(QPointF(32.5, 34));
    noseShade.cubicTo(34, 38, 34.5, 41, 33.5, 43);
    noseShade.lineTo(31.5, 43);
    noseShade.cubicTo(32.5, 41, 32.5, 38, 32.5, 34);
    p.drawPath(noseShade);
    p.setBrush(QColor(215, 200, 235, 120));
    p.drawEllipse(QPointF(30.6, 40.5), 0.9, 2.6);
    p.drawEllipse(QPointF(32, 51), 3, 1.3);
    // Mouth.
    p.setPen(QPen(QColor(60, 40, 70, 220), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth(QPointF(28.8, 46.8));
    mouth.quadTo(32, 47.6, 35.2, 46.6);
    p.drawPath(mouth);
    p.setPen(QPen(QColor(200, 180, 220, 110), 0.8));
    p.drawLine(QPointF(30, 48.5), QPointF(34, 48.5));
    // The hood's shadow over the brow.
    QLinearGradient shade(QPointF(0, 13), QPointF(0, 40));
    // The shadow falls from nearly black at y = 13 to alpha 170 near y = 28 and to nothing at y =
    // 40. It dims what is already painted, so the brows come after it to keep their own colour.
    shade.setColorAt(0.0, QColor(0, 0, 0, 250));
    shade.setColorAt(0.55, QColor(0, 0, 0, 170));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, 0, 64, 64), shade);
    QRadialGradient sides(QPointF(32, 40), 15);
    // The middle stays untouched out to 0.6 of the radius, 9 units from the centre; only the
    // cheeks beyond that darken.
    sides.setColorAt(0.6, QColor(0, 0, 0, 0));
    sides.setColorAt(1.0, QColor(0, 0, 0, 170));
    p.fillRect(QRect(0, 0, 64, 64), sides);
    // Brows.
    p.setPen(QPen(QColor(10, 20, 24, 230), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 30.2), QPointF(30, 32));
    p.drawLine(QPointF(40, 30.2), QPointF(34, 32));
}

void eyes(QImage &img)
{
    QPainterPath eye;
    for (double side : {-1.0, 1.0}) {
        // The eyes sit at x = 27 and 37. Multiplying the offsets by the side mirrors them, with
        // the inner corners lower than the outer ones.
        const double cx = 32 + side * 5;
        QPainterPath e(QPointF(cx - side * 2.8, 34.6));
        e.quadTo(cx, 32.6, cx + side * 3.2, 33.2);
        e.quadTo(cx, 35.6, cx - side * 2.8, 34.6);
        e.closeSubpath();
        eye.addPath(e);
    }
    // The glow adds light over the eyes as well as around them, so the crisp fill comes
    // afterwards. Both follow face(), or its shadows would dim them.
    glow(img, coverage(img.size(), eye), 2, QColor(80, 240, 220), 2.2f);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(eye, QColor(210, 255, 250));
}

void clasp(QImage &img)
{
    theme::leafAt(img, QPointF(31, 58), QPointF(22, 54), 2.8, 0x1EAFU);
    theme::leafAt(img, QPointF(33, 58), QPointF(42, 54), 2.8, 0x1EB0U);
    Material silver = metal(QColor(200, 220, 224), 0x5117U, 52, 10);
    // Drawn last so that the gem covers the roots of the two leaves, which start one unit to
    // either side of its centre.
    theme::gem(img, QPointF(32, 58), 3.2, QColor(50, 200, 190), silver);
}

} // namespace

QImage defaultPortrait()
{
    QImage img = image({64, 64});
    // The layers go from back to front, each painting over the one before. background() also
    // covers every pixel of the new image, so nothing transparent remains when the alpha channel
    // is dropped on return.
    background(img);
    shouldersAndCloak(img);
    hood(img);
    face(img);
    hoodRim(img);
    eyes(img);
    clasp(img);
    vignette(img, QRect(0, 0, 64, 64), 0.5f, 10.f);
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace art
