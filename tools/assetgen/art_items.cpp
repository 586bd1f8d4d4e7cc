// The item icons. The picker shows them column by column in five rows, so
// each column holds one kind of item in five looks.
#include "art.h"
#include "art_kit.h"
#include "art_theme.h"

#include "assets/picture_manifest.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace art {

using namespace kit;

namespace {

// Side of an item icon in units. Upright shapes below are written straight into this 38 x 38
// square, with its centre at (19, 19); it also serves as a width that surely spans the icon when a
// shape is clipped.
constexpr int S = 38;
constexpr double kPi = 3.14159265358979;

QPainterPath box(double x, double y, double w, double h, double radius = 0)
{
    QPainterPath p;
    if (radius > 0)
        p.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    else
        p.addRect(QRectF(x, y, w, h));
    return p;
}

QPainterPath ellipse(QPointF c, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// Returns the outline of the stroke rather than the bare segment, so a strap or a lace can be
// united, clipped and embossed like any filled shape.
QPainterPath line(QPointF a, QPointF b, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPath p(a);
    p.lineTo(b);
    return strokeOutline(p, width, cap);
}

// Points of a regular star.
QPainterPath star(QPointF c, int points, double outer, double inner, double turn = -90)
{
    QPainterPath p;
    // Even vertices lie on the outer radius and odd ones on the inner, 180 / points degrees apart:
    // 36 degrees for five points. Y grows downwards, so the default turn of -90 puts the first
    // point straight up.
    for (int i = 0; i < points * 2; ++i) {
        const double a = (turn + i * 180.0 / points) * kPi / 180;
        const double r = i % 2 ? inner : outer;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Places shapes that are drawn around the origin: they are rotated first and then moved to the
// centre. Positive angles turn clockwise on screen, so a sword tip at (0, -20), turned 45 degrees
// about (19.5, 18.5), lands near (33.6, 4.4), in the upper right.
QTransform turned(double degrees, QPointF centre = QPointF(19, 19))
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t;
}

// Rotation about a point of shapes drawn in icon coordinates.
QTransform turnedAbout(double degrees, QPointF centre)
{
    // The extra shift acts first and brings the given centre to the origin, so that point stays
    // where it is while the rest turns around it.
    QTransform t = turned(degrees, centre);
    t.translate(-centre.x(), -centre.y());
    return t;
}

// Materials.
Material steel(std::uint32_t s)
{
    // The metals of this file pass the same top 2 and height 34, so the parts of an item are
    // shaded over one common span, from 2 to 36, instead of a separate one for each part.
    return metal(QColor(180, 188, 202), s, 2, 34);
}
Material darkIron(std::uint32_t s)
{
    Material m = metal(QColor(86, 90, 106), s, 2, 34);
    m.gloss = 0.3f;
    return m;
}
Material goldMetal(std::uint32_t s)
{
    Material m = metal(QColor(232, 176, 60), s, 2, 34);
    m.glossColour = QColor(255, 240, 180);
    return m;
}
Material silverMetal(std::uint32_t s)
{
    Material m = metal(QColor(206, 216, 226), s, 2, 34);
    m.glossColour = QColor(220, 255, 255);
    return m;
}
Material bronzeMetal(std::uint32_t s)
{
    Material m = metal(QColor(200, 124, 62), s, 2, 34);
    m.glossColour = QColor(255, 220, 170);
    return m;
}
Material tinted(const QColor &c, std::uint32_t s)
{
    Material m = metal(c, s, 2, 34);
    m.glossColour = c.lighter(160);
    return m;
}
Material wooden(std::uint32_t s, double angle, const QColor &dark = QColor(72, 42, 20),
                const QColor &light = QColor(158, 106, 58))
{
    // For the hafts and staves the angle is mostly the item's own turn plus 90: a haft turned by
    // 38 passes 128, one turned by 40 passes 130. When a turn is changed, the angle at the call
    // should follow it.
    return wood(dark, light, s, angle, 0.45f);
}
Material leather(const QColor &c, std::uint32_t s)
{
    // The given colour is the light end of the mottling; the dark end is the same colour with its
    // brightness divided by 1.65.
    Material m = mottled(c.darker(165), c, s, 0.4f, 0.35f);
    m.gloss = 0.1f;
    return m;
}
Material cloth(const QColor &c, std::uint32_t s)
{
    // Both ends are derived here: brightness divided by 1.75 for the shadows and raised by 12 %
    // for the lights, so the named colour itself lies in between.
    Material m = mottled(c.darker(175), c.lighter(112), s, 0.22f, 0.6f);
    m.gloss = 0.04f;
    return m;
}
// Cord wound around a grip.
Material wrap(const QColor &c)
{
    Material m;
    // Colour and bump use the same sine, so the bright bands are also the raised ones. Brightness
    // swings between 0.40 and 1.10 of the colour, and the pattern repeats about every 3.7 units of
    // x + y.
    m.colour = [c](float x, float y) { return scaled(c, 0.75 + 0.35 * std::sin((x + y) * 1.7)); };
    m.bump = [](float x, float y) { return float(std::sin((x + y) * 1.7)) * 0.4f; };
    m.gloss = 0.08f;
    return m;
}
Material glossy(const QColor &c, float gloss = 0.45f)
{
    Material m = flat(c, gloss);
    m.shininess = 22.f;
    return m;
}
Material fur(const QColor &c, std::uint32_t s)
{
    Material m;
    // The noise is sampled 3.6 times more densely across than down, which stretches its blobs into
    // upright strands. Colour and bump read the same sample with the same seed, so light strands
    // stand out; changing one without the other would break that.
    m.colour = [c, s](float x, float y) {
        const float n = valueNoise(x * 0.9f, y * 0.25f, s);
        return scaled(c, 0.7 + 0.45 * n);
    };
    m.bump = [s](float x, float y) { return valueNoise(x * 0.9f, y * 0.25f, s) * 0.9f; };
    m.gloss = 0.03f;
    return m;
}

// One icon while it is being painted. The constructor lays the backdrop, an item function then
// adds halo, parts and lights from back to front, and finish() puts on the border and hands out
// the picture. Later steps paint over earlier ones, so the order of calls decides what lies in
// front. The image is public because the item functions also open painters on it and set gems into
// it.
class Icon
{
public:
    // The light of the gradient sits up and left of the middle, to agree with the lit sides of the
    // border. The seed drives the mottling of the backdrop and, through seed(), the materials of
    // the parts.
    Icon(const QColor &bg, std::uint32_t seed) : img(image({S, S})), m_seed(seed)
    {
        QPainter p(&img);
        QRadialGradient g(QPointF(15, 13), 30);
        g.setColorAt(0.0, bg.lighter(175));
        g.setColorAt(0.5, bg);
        g.setColorAt(1.0, bg.darker(280));
        p.fillRect(img.rect(), g);
        // The painter is still in scope here, so it is ended by hand before the loop writes pixels
        // to the same image.
        p.end();
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                // Noise is read at unit positions rather than pixel positions, so the mottling
                // keeps its size relative to the icon at another pixel scale. A noise value of 0.5
                // leaves a pixel as it was; lower values darken and higher ones lighten it.
                const double k = 0.9 + 0.2 * fbm(unitAt(x) * 0.22f, unitAt(y) * 0.22f, seed, 3);
                img.setPixelColor(x, y, scaled(img.pixelColor(x, y), k));
            }
        }
    }

    // A dark rim and a cast shadow behind the whole object.
    void halo(const QPainterPath &silhouette, float strength = 0.8f)
    {
        // Expects the united outline of the parts and has to run before they are painted, since it
        // darkens whatever is already there. One coverage plane serves both passes: the first is
        // shifted down and to the right, the second stays in place and spreads around the outline
        // as the rim.
        const Plane c = coverage(img.size(), silhouette);
        dropShadow(img, c, {1.6, 2.0}, 1, 0.5f);
        dropShadow(img, c, {0, 0}, 1, strength);
    }

    void part(const QPainterPath &p, const Material &m, float bevel = 1.6f, float depth = 1.2f,
              Profile profile = Profile::Round)
    {
        // Raised relief; the profile picks the shape of the bevel. Overlapping parts need no
        // cutting, since a later one covers an earlier one.
        emboss(img, p, m, Relief{.bevel = bevel, .depth = depth, .profile = profile});
    }

    void hollow(const QPainterPath &p, const QColor &c, float bevel = 1.f)
    {
        // The sunken counterpart of part(), without gloss, for grooves, eye sockets and visor
        // slits. It paints its own colour over the area, so a glow meant to be seen inside has to
        // be added afterwards.
        emboss(img, p, flat(c, 0.f), Relief{.bevel = bevel, .depth = 1.f, .sunken = true});
    }

    void shine(const QPainterPath &p, const QColor &c, int blur, float strength)
    {
        // Light spreads from the shape's coverage over the pixels around it. Called before part(),
        // it shows as an aura around the object; called after, it also brightens the surface
        // itself.
        glow(img, coverage(img.size(), p), blur, c, strength);
    }

    void sparkle(QPointF at, double size, const QColor &c = QColor(255, 255, 255))
    {
        // The star is drawn twice, first as a soft glow and then crisp on top. The painter is
        // opened after the glow, so the two do not work on the image at the same time. With size
        // 3.2 the waist between the points is about 0.7 units.
        shine(star(at, 4, size, size * 0.22, 0), c, 1, 0.8f);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(star(at, 4, size, size * 0.22, 0));
    }

    // The bevelled border of a game icon, in steps of a unit; the lit and the
    // shaded sides meet on the diagonal, in pixels.
    QImage finish()
    {
        // Meant as the last call, because it tints whatever the art left in the outer four units.
        // At one pixel per unit, (2, 20) is two steps in on the lit side and moves 24 % towards
        // cream, while (35, 20) is two steps in on the shaded side and keeps 65 % of its
        // brightness.
        const int w = img.width(), h = img.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int d = std::min({x, y, w - 1 - x, h - 1 - y}) / pixelScale();
                if (d > 3)
                    continue;
                QColor c = img.pixelColor(x, y);
                if (d == 0) {
                    c = QColor(10, 9, 8);
                } else {
                    // Compares the distance to the top or left edge with that to the bottom or
                    // right one; a tie on the diagonal counts as lit. Step 0 was handled above, so
                    // d - 1 stays between 0 and 2 for both tables.
                    const bool lit = std::min(x, y) <= std::min(w - 1 - x, h - 1 - y);
                    static const double light[3] = {0.42, 0.24, 0.1};
                    static const double dark[3] = {0.55, 0.35, 0.15};
                    if (lit)
                        c = mix(c, QColor(255, 246, 220), light[d - 1]);
                    else
                        c = scaled(c, 1.0 - dark[d - 1]);
                }
                img.setPixelColor(x, y, c);
            }
        }
        return img.convertToFormat(QImage::Format_RGB32);
    }

    // Derives a separate seed for each material of the icon. Column icons have seeds 17 apart,
    // which puts their ranges 2227 apart, and k stays below 10 in this file, so two of them do not
    // share a texture. Unsigned arithmetic makes an overflow harmless.
    std::uint32_t seed(int k) const { return m_seed * 131U + std::uint32_t(k); }

    QImage img;

private:
    std::uint32_t m_seed;
};

// ---------------------------------------------------------------- weapons

void sword(Icon &ic, int v)
{
    // The sword is drawn upright around the origin, with the blade towards negative y and the grip
    // below, and T tilts it to the upper right. T has to be applied to each path before it goes to
    // the icon.
    const QTransform T = turned(45, QPointF(19.5, 18.5));
    QPainterPath blade, guard, grip, pommel;
    // Defaults for the common look; a variant below replaces just the materials in which it
    // differs. The shapes have no defaults, so a new variant has to set all four paths.
    Material bladeM = steel(ic.seed(1)), guardM = goldMetal(ic.seed(2)), gripM = wrap(QColor(110, 60, 30)),
             pommelM = goldMetal(ic.seed(3));
    switch (v) {
    case 0: // longsword
        blade = polygon({{-2.8, 5}, {-2.8, -13}, {0, -20}, {2.8, -13}, {2.8, 5}});
        guard = box(-8.5, 4.5, 17, 3.2, 1.4);
        grip = box(-1.6, 7.5, 3.2, 7.5);
        pommel = circle({0, 16.5}, 2.4);
        break;
    case 1: // broadsword with a sapphire
        blade = polygon({{-4.3, 5}, {-4.3, -12}, {0, -19.5}, {4.3, -12}, {4.3, 5}});
        guard = polygon({{-11, 2}, {-6, 4.5}, {6, 4.5}, {11, 2}, {10, 6}, {6, 8}, {-6, 8}, {-10, 6}});
        grip = box(-1.7, 8, 3.4, 7);
        pommel = polygon({{0, 14}, {2.8, 16.5}, {0, 19}, {-2.8, 16.5}});
        guardM = bronzeMetal(ic.seed(2));
        pommelM = bronzeMetal(ic.seed(3));
        gripM = wrap(QColor(40, 50, 90));
        break;
    // Both edges bend to the same side and meet in the tip at (6, -20.5), so the guard and the
    // pommel are set slightly right of the axis to sit under the blade.
    case 2: { // scimitar
        QPainterPath b(QPointF(-2.6, 5));
        b.lineTo(-2.6, -5);
        b.cubicTo(-2.6, -12, 0, -17, 6, -20.5);
        b.cubicTo(4.5, -14, 3.4, -8, 3.4, -2);
        b.lineTo(3.4, 5);
        b.closeSubpath();
        blade = b;
        guard = ellipse({0.4, 6}, 7.5, 1.9).united(circle({-7.2, 4.6}, 1.5)).united(circle({8, 4.6}, 1.5));
        grip = box(-1.5, 7.5, 3.2, 7.5);
        pommel = circle({0.1, 16.3}, 2.2);
        gripM = wrap(QColor(140, 30, 30));
        break;
    }
    case 3: // rune blade
        blade = polygon({{-3.4, 5}, {-3.4, -12}, {0, -20}, {3.4, -12}, {3.4, 5}});
        guard = polygon({{-10, 0}, {-4, 4.5}, {4, 4.5}, {10, 0}, {6, 8}, {-6, 8}});
        grip = box(-1.6, 8, 3.2, 7);
        pommel = star({0, 16.5}, 4, 3.2, 1.3, 0);
        bladeM = tinted(QColor(70, 78, 104), ic.seed(1));
        guardM = darkIron(ic.seed(2));
        pommelM = darkIron(ic.seed(3));
        gripM = wrap(QColor(50, 40, 70));
        break;
    default: { // flame sword
        // Nine points run up each side from y 5 to -12.6 before the sides meet at the tip. The
        // right side's sine is shifted by 1.2, so the edges ripple out of step. Each side stays
        // between 1.9 and 4.1 units from the axis, which keeps the blade from pinching off.
        QPainterPath b(QPointF(-3, 5));
        for (int i = 0; i <= 8; ++i) {
            const double y = 5 - i * 2.2;
            b.lineTo(-3 - 1.1 * std::sin(i * 1.6), y);
        }
        b.lineTo(0, -20.5);
        for (int i = 8; i >= 0; --i) {
            const double y = 5 - i * 2.2;
            b.lineTo(3 + 1.1 * std::sin(i * 1.6 + 1.2), y);
        }
        b.closeSubpath();
        blade = b;
        guard = polygon({{-9, 6}, {-5, 3.5}, {5, 3.5}, {9, 6}, {5, 8}, {-5, 8}});
        grip = box(-1.6, 8, 3.2, 7);
        pommel = circle({0, 16.5}, 2.3);
        bladeM = mottled(QColor(210, 50, 10), QColor(255, 214, 90), ic.seed(1), 0.3f, 0.3f);
        bladeM.gloss = 0.4f;
        guardM = darkIron(ic.seed(2));
        pommelM = darkIron(ic.seed(3));
        gripM = wrap(QColor(60, 30, 20));
        break;
    }
    }
    // One union for the whole weapon, so the dark rim follows its outer contour and leaves no line
    // at the joints. The guard is painted after blade and grip because it covers the ends of both.
    ic.halo(T.map(blade.united(guard).united(grip).united(pommel)));
    if (v == 4)
        ic.shine(T.map(blade), QColor(255, 120, 20), 2, 1.2f);
    ic.part(T.map(blade), bladeM, v == 4 ? 1.8f : 2.4f, 1.6f, Profile::Chamfer);
    // The groove of the two plain blades ends at y 4, half a unit above the guard. It goes on
    // after the blade, which would otherwise paint over it.
    if (v == 0 || v == 1)
        ic.hollow(T.map(box(-0.6, -11, 1.2, 15)), QColor(120, 130, 146));
    ic.part(T.map(grip), gripM, 1.2f, 1.f);
    ic.part(T.map(guard), guardM, 1.2f, 1.2f);
    ic.part(T.map(pommel), pommelM, 1.6f, 1.3f, Profile::Pillow);
    if (v == 1)
        theme::gem(ic.img, T.map(QPointF(0, 6.2)), 1.6, QColor(60, 120, 255), bronzeMetal(ic.seed(4)));
    if (v == 3) {
        QPainterPath runes;
        // Four signs, 3.6 units apart, climb the blade from y 1. Each is a stem of 2.6 units with
        // a short branch that alternates between left and right. The strokes are turned into one
        // filled outline, which serves for the glow and then for the crisp fill on top.
        for (int i = 0; i < 4; ++i) {
            const double y = 1 - i * 3.6;
            runes.moveTo(0, y);
            runes.lineTo(0, y - 2.6);
            runes.moveTo(0, y - 1.3);
            runes.lineTo(i % 2 ? 1.4 : -1.4, y - 2.4);
        }
        const QPainterPath r = T.map(strokeOutline(runes, 0.9, Qt::FlatCap));
        ic.shine(r, QColor(60, 240, 220), 1, 2.f);
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(r, QColor(170, 255, 245));
    }
    if (v == 0)
        ic.sparkle(T.map(QPointF(-1.2, -13)), 3.2);
}

// One half of an axe head, starting 1.2 units off the axis; side is 1 or -1 and mirrors it. The
// neck heights tell where it meets the haft, the edge heights where the cutting edge begins and
// ends. The edge's control point lies 3.2 beyond the reach, so the edge bulges by half of that:
// with reach 11 it comes out to 12.6.
QPainterPath axeBlade(double side, double neckTop, double neckBot, double reach, double edgeTop,
                      double edgeBot)
{
    QPainterPath p(QPointF(side * 1.2, neckTop));
    p.cubicTo(side * reach * 0.5, neckTop, side * reach * 0.8, edgeTop + 1.5, side * reach, edgeTop);
    p.quadTo(side * (reach + 3.2), (edgeTop + edgeBot) / 2, side * reach, edgeBot);
    p.cubicTo(side * reach * 0.8, edgeBot - 1.5, side * reach * 0.5, neckBot, side * 1.2, neckBot);
    p.closeSubpath();
    return p;
}

void axe(Icon &ic, int v)
{
    const QTransform T = turned(38, QPointF(17.5, 21));
    // The haft runs from y -17 to 19 and is shared by the five variants, which differ in the head
    // and the materials. Heads are placed around y -12, where the two bands below clamp them.
    QPainterPath haft = box(-1.7, -17, 3.4, 36, 1.5);
    QPainterPath head;
    Material headM = steel(ic.seed(1));
    Material haftM = wooden(ic.seed(7), 128);
    switch (v) {
    case 0: // battle axe with a back spike
        head = axeBlade(1, -15, -8, 11, -21, -1).united(polygon({{-1, -14}, {-7, -12}, {-1, -9.5}}));
        break;
    case 1: // double-bitted
        head = axeBlade(1, -15, -8, 10, -20, -3).united(axeBlade(-1, -15, -8, 10, -20, -3));
        head = head.united(polygon({{-1.5, -16}, {0, -21}, {1.5, -16}}));
        headM = darkIron(ic.seed(1));
        break;
    case 2: // bearded
        head = axeBlade(1, -16, -11, 10, -19, 3);
        headM = bronzeMetal(ic.seed(1));
        break;
    case 3: { // cleaver with a hole
        // The hole is cut out of the path itself, so the backdrop shows through and the halo is
        // computed from the same pierced shape.
        head = axeBlade(1, -17, -2, 12.5, -22, 5).subtracted(circle({5.5, -9}, 1.8));
        haftM = wrap(QColor(90, 50, 30));
        break;
    }
    default: // crescent of dark metal with a venom edge
        head = axeBlade(1, -14, -8, 11, -22, 1).united(axeBlade(-1, -14, -8, 7, -18, -4));
        headM = darkIron(ic.seed(1));
        haftM = wrap(QColor(40, 30, 50));
        break;
    }
    ic.halo(T.map(haft.united(head)));
    ic.part(T.map(haft), haftM, 1.4f, 1.2f);
    // This curve repeats the cutting edge that axeBlade builds for reach 11 from -22 to 1, so the
    // numbers have to change together. The glow is laid before the head, which then covers its
    // inner half and leaves the light outside the edge.
    if (v == 4) {
        QPainterPath edge(QPointF(11, -22));
        edge.quadTo(14.2, -10.5, 11, 1);
        ic.shine(T.map(strokeOutline(edge, 2.4)), QColor(120, 255, 60), 2, 1.6f);
    }
    ic.part(T.map(head), headM, 2.2f, 1.6f, Profile::Chamfer);
    // Two bands, at y -16 to -13 and -9.5 to -7, are painted over the head and look as if they
    // bind it to the haft.
    ic.part(T.map(box(-2.2, -16, 4.4, 3, 1)).united(T.map(box(-2.2, -9.5, 4.4, 2.5, 1))),
            v == 2 ? goldMetal(ic.seed(5)) : darkIron(ic.seed(5)), 1.f, 1.f);
    if (v == 4) {
        QPainterPath edge(QPointF(11, -22));
        edge.quadTo(14.2, -10.5, 11, 1);
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(190, 255, 120), 1.1));
        // Here the painter carries the transform and the path stays in the weapon's own
        // coordinates. T only turns and shifts, so the pen keeps its width of 1.1. The line comes
        // after the head to stay visible on the metal.
        p.setTransform(T);
        p.drawPath(edge);
    }
}

void mace(Icon &ic, int v)
{
    const QTransform T = turned(40, QPointF(18, 20.5));
    // The shared haft reaches up to y -8, and the heads are centred near y -12, so their lower
    // parts hide its end. Variants may replace it, and the club drops it entirely.
    QPainterPath haft = box(-1.6, -8, 3.2, 27, 1.4);
    Material haftM = wooden(ic.seed(7), 130);
    QPainterPath head, extra;
    Material headM = steel(ic.seed(1)), extraM = steel(ic.seed(2));
    switch (v) {
    case 0: // flanged mace
        // The inner radius of the star is 4.2, but the added circle of radius 5 fills the notches
        // up to that distance, so the flanges grow out of a solid core.
        head = star({0, -12}, 6, 9, 4.2, -90).united(circle({0, -12}, 5));
        extra = polygon({{-1.3, -19}, {0, -23}, {1.3, -19}});
        haft = box(-1.5, -8, 3, 27, 1.3);
        haftM = wrap(QColor(70, 50, 40));
        break;
    case 1: // morning star
        head = circle({0, -12}, 6.5);
        for (int i = 0; i < 8; ++i) {
            // Eight spikes, 45 degrees apart. Each has its base 5.5 from the centre, inside the
            // ball of radius 6.5, so no gap can open, and its tip at 11. The vector n is d turned
            // by a right angle and gives the base its width.
            const double a = i * kPi / 4;
            const QPointF d(std::cos(a), std::sin(a)), n(-d.y(), d.x());
            const QPointF c(0, -12);
            extra = extra.united(polygon({c + d * 5.5 + n * 2, c + d * 11, c + d * 5.5 - n * 2}));
        }
        headM = darkIron(ic.seed(1));
        break;
    case 2: // war hammer
        head = box(-8.5, -18, 17, 9, 1.2);
        extra = box(-2.6, -20.5, 5.2, 3, 1);
        headM = steel(ic.seed(1));
        extraM = darkIron(ic.seed(2));
        haftM = wrap(QColor(60, 60, 70));
        break;
    case 3: // holy hammer
        head = box(-9.5, -19, 19, 10.5, 2.5);
        extra = box(-2.4, -9, 4.8, 3, 1);
        headM = goldMetal(ic.seed(1));
        extraM = goldMetal(ic.seed(2));
        haftM = wrap(QColor(230, 220, 200));
        break;
    default: { // spiked club
        QPainterPath club(QPointF(-1.8, 19));
        club.cubicTo(-2.4, 6, -7, -8, -6.5, -16);
        club.cubicTo(-6, -21.5, 6, -21.5, 6.5, -16);
        club.cubicTo(7, -8, 2.4, 6, 1.8, 19);
        club.closeSubpath();
        head = club;
        for (const QPointF &at :
             {QPointF(-6.2, -14), QPointF(-5, -6), QPointF(6.4, -12), QPointF(5, -4), QPointF(0, -20)}) {
            // The position picks the direction: points left of -1 aim left, right of 1 aim right,
            // and the one in the middle aims up. The spike at (-6.2, -14) starts one unit inside
            // the wood and ends at (-10.2, -14).
            const QPointF d = at.x() < -1 ? QPointF(-1, 0) : at.x() > 1 ? QPointF(1, 0) : QPointF(0, -1);
            const QPointF n(-d.y(), d.x());
            extra = extra.united(polygon({at - d + n * 1.5, at + d * 4, at - d - n * 1.5}));
        }
        headM = wooden(ic.seed(1), 130, QColor(96, 62, 30), QColor(176, 126, 72));
        // The club's outline already includes its handle. The empty path adds nothing to the halo,
        // and the check below skips painting it.
        haft = QPainterPath();
        break;
    }
    }
    ic.halo(T.map(haft.united(head).united(extra)));
    if (!haft.isEmpty())
        ic.part(T.map(haft), haftM, 1.3f, 1.1f);
    // Spikes go under the head, so that it hides their bases. The trims of the other variants are
    // painted after the head instead, because they lie on top of it.
    if (v == 1 || v == 4)
        ic.part(T.map(extra), extraM, 1.4f, 1.2f, Profile::Chamfer);
    ic.part(T.map(head), headM, v == 4 ? 3.f : 2.2f, 1.8f, v == 1 ? Profile::Pillow : Profile::Round);
    if (v == 0 || v == 2 || v == 3)
        ic.part(T.map(extra), extraM, 1.2f, 1.f);
    if (v == 3)
        theme::gem(ic.img, T.map(QPointF(0, -13.7)), 2.4, QColor(230, 40, 40), goldMetal(ic.seed(3)));
    if (v == 2)
        ic.hollow(T.map(box(-7, -14.2, 14, 1.2)), QColor(80, 86, 100));
}

// ---------------------------------------------------------------- ranged

void bowString(Icon &ic, const QTransform &T, const QPolygonF &points, const QColor &c)
{
    // Draws through the painter's transform, so the points are given in the bow's own coordinates.
    // Callers draw the string before the limbs, whose ends then cover the ends of the string.
    QPainter p(&ic.img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(T);
    p.setPen(QPen(c, 0.8));
    p.drawPolyline(points);
}

void bow(Icon &ic, int v)
{
    // Used by the three hand bows, with the belly of the limb at negative x and the string to the
    // right of it. The crossbow and the quiver have transforms of their own.
    const QTransform T = turned(45, QPointF(20, 19));
    switch (v) {
    case 0: { // longbow
        QPainterPath limb(QPointF(2, -21));
        limb.cubicTo(-10, -12, -10, 12, 2, 21);
        const QPainterPath body = strokeOutline(limb, 3.2);
        ic.halo(T.map(body));
        bowString(ic, T, {QPointF(2, -20.5), QPointF(2, 20.5)}, QColor(235, 225, 200));
        ic.part(T.map(body), wooden(ic.seed(1), 135), 1.5f, 1.2f);
        ic.part(T.map(box(-8.3, -3, 3.6, 6, 1)), leather(QColor(120, 60, 30), ic.seed(2)), 1.f, 0.8f);
        break;
    }
    case 1: { // elven recurve
        // The two halves mirror each other in y, so a change to a control point on one half has to
        // be made on the other as well. The leaves at the ends continue the curve outwards.
        QPainterPath limb(QPointF(4, -21));
        limb.cubicTo(-1, -20, -10, -14, -9, 0);
        limb.cubicTo(-10, 14, -1, 20, 4, 21);
        const QPainterPath body = strokeOutline(limb, 2.8);
        QPainterPath tips = leaf({4, -21}, {8, -24}, 1.6).united(leaf({4, 21}, {8, 24}, 1.6));
        ic.halo(T.map(body.united(tips)));
        bowString(ic, T, {QPointF(3, -20), QPointF(3, 20)}, QColor(200, 255, 250));
        ic.part(T.map(body), silverMetal(ic.seed(1)), 1.4f, 1.2f);
        ic.part(T.map(tips), theme::leafMaterial(ic.seed(3)), 1.2f, 1.f);
        theme::gem(ic.img, T.map(QPointF(-9.2, 0)), 2, QColor(60, 220, 200), silverMetal(ic.seed(4)));
        break;
    }
    case 2: { // crossbow
        // The painting order carries the construction: stock first, then the string across it,
        // then the bow arm over the string's ends, and the bolt on top. The string is bent back to
        // (0, 0), so the weapon looks drawn.
        const QTransform C = turned(-30, QPointF(19, 20));
        QPainterPath stock = box(-2.4, -8, 4.8, 26, 1.5);
        QPainterPath prod(QPointF(-15, -3));
        prod.quadTo(0, -15, 15, -3);
        const QPainterPath prodBody = strokeOutline(prod, 2.6);
        const QPainterPath bolt = box(-0.8, -20, 1.6, 14).united(polygon({{-2, -19}, {0, -24}, {2, -19}}));
        ic.halo(C.map(stock.united(prodBody).united(bolt)));
        ic.part(C.map(stock), wooden(ic.seed(1), 60), 1.6f, 1.3f);
        bowString(ic, C, {QPointF(-15, -3), QPointF(0, 0), QPointF(15, -3)}, QColor(230, 220, 200));
        ic.part(C.map(prodBody), steel(ic.seed(2)), 1.3f, 1.2f);
        ic.part(C.map(bolt), steel(ic.seed(3)), 0.8f, 0.8f);
        ic.part(C.map(box(-3, 6, 6, 3, 1)), darkIron(ic.seed(4)), 1.f, 1.f);
        break;
    }
    case 3: { // quiver of arrows
        const QTransform Q = turned(25, QPointF(19, 20));
        // Three arrows, 3.2 units apart. Their shafts reach down to y -8 while the quiver starts
        // at -9, so the body, painted later, hides the lower ends by one unit.
        QPainterPath shafts, fletch;
        for (int i = -1; i <= 1; ++i) {
            const double x = i * 3.2;
            shafts = shafts.united(box(x - 0.7, -20, 1.4, 12));
            fletch = fletch.united(polygon(
                {{x - 2.2, -21}, {x, -18}, {x + 2.2, -21}, {x + 2.2, -15}, {x, -13}, {x - 2.2, -15}}));
        }
        const QPainterPath body = box(-6, -9, 12, 28, 3);
        ic.halo(Q.map(body.united(fletch).united(shafts)));
        ic.part(Q.map(shafts), wooden(ic.seed(1), 90), 0.8f, 0.6f);
        ic.part(Q.map(fletch), cloth(QColor(210, 40, 40), ic.seed(2)), 1.f, 0.8f);
        ic.part(Q.map(body), leather(QColor(140, 80, 40), ic.seed(3)), 2.f, 1.6f);
        ic.part(Q.map(box(-6, -8, 12, 3, 1)).united(Q.map(box(-6, 12, 12, 3, 1))), goldMetal(ic.seed(4)), 1.f,
                1.f);
        break;
    }
    default: { // short bow with a nocked arrow
        QPainterPath limb(QPointF(2, -17));
        limb.cubicTo(-8, -10, -8, 10, 2, 17);
        const QPainterPath body = strokeOutline(limb, 3);
        // The arrow lies along the x axis and points to negative x, which T turns to the upper
        // left. Its shaft ends at x 6, exactly where the middle point of the string is pulled to;
        // the two numbers belong together.
        const QPainterPath arrow =
            box(-15, -0.7, 21, 1.4).united(polygon({{-14, -2.6}, {-19.5, 0}, {-14, 2.6}}));
        const QPainterPath feathers =
            polygon({{3, -0.5}, {7, -3}, {8.5, -3}, {5.5, 0}, {8.5, 3}, {7, 3}, {3, 0.5}});
        ic.halo(T.map(body.united(arrow).united(feathers)));
        bowString(ic, T, {QPointF(2, -16.5), QPointF(6, 0), QPointF(2, 16.5)}, QColor(240, 230, 210));
        ic.part(T.map(body), tinted(QColor(140, 30, 30), ic.seed(1)), 1.4f, 1.2f);
        ic.part(T.map(arrow), steel(ic.seed(2)), 0.8f, 0.7f);
        ic.part(T.map(feathers), cloth(QColor(240, 240, 230), ic.seed(3)), 0.8f, 0.6f);
        break;
    }
    }
}

// ---------------------------------------------------------------- magic sticks

void staff(Icon &ic, int v)
{
    const QTransform T = turned(38, QPointF(18, 21));
    // The straight shaft, from y -12 to 20, is used by the crystal, sun and moon staves. The
    // gnarled and the bone staff build their own.
    const QPainterPath shaft = box(-1.9, -12, 3.8, 32, 1.8);
    switch (v) {
    case 0: { // staff with a green crystal in a claw
        const QPainterPath crystal =
            polygon({{0, -24}, {3.2, -19}, {3.2, -13}, {0, -10}, {-3.2, -13}, {-3.2, -19}});
        // The lambda is called on the spot, since the curve needs several statements while
        // strokeOutline takes one path. The claw is painted after the crystal, so its arms grip
        // the stone from the front.
        QPainterPath claw = strokeOutline(
            [] {
                QPainterPath c(QPointF(-4.5, -18));
                c.quadTo(-4.5, -11, 0, -10);
                c.quadTo(4.5, -11, 4.5, -18);
                return c;
            }(),
            1.6);
        ic.halo(T.map(shaft.united(crystal).united(claw)));
        ic.part(T.map(shaft), wooden(ic.seed(1), 128), 1.3f, 1.1f);
        ic.shine(T.map(crystal), QColor(80, 255, 120), 3, 1.2f);
        ic.part(T.map(crystal), glossy(QColor(70, 220, 110), 0.6f), 2.f, 1.6f, Profile::Chamfer);
        ic.part(T.map(claw), wooden(ic.seed(2), 40), 0.9f, 0.8f);
        ic.sparkle(T.map(QPointF(-1, -19)), 2.5);
        break;
    }
    case 1: { // gnarled staff with a curl around an orb
        // A single stroke forms both the staff and its curl: it rises from y 20, swings right at
        // the top and comes back round on the left. The orb at (0.5, -17.5) sits in that loop, so
        // moving the last curves means moving the orb too.
        QPainterPath spine(QPointF(0, 20));
        spine.cubicTo(2, 10, -2, 0, 0.5, -10);
        spine.cubicTo(2, -16, 8, -18, 6, -23);
        spine.cubicTo(3, -27, -7, -25, -6, -17);
        const QPainterPath body = strokeOutline(spine, 3.4);
        ic.halo(T.map(body.united(circle({0.5, -17.5}, 4.2))));
        ic.part(T.map(body), wooden(ic.seed(1), 128, QColor(50, 34, 22), QColor(120, 86, 54)), 1.4f, 1.2f);
        ic.shine(T.map(circle({0.5, -17.5}, 4)), QColor(80, 150, 255), 3, 1.2f);
        theme::gem(ic.img, T.map(QPointF(0.5, -17.5)), 3.6, QColor(70, 130, 255), wooden(ic.seed(2), 0));
        break;
    }
    case 2: { // bone staff with a skull
        // Two circles at the lower end make the knuckle of the bone. The skull that follows is a
        // circle with a rounded box for the jaw, covering the upper end of the shaft.
        const QPainterPath bonePart =
            box(-1.8, -10, 3.6, 30, 1.7).united(circle({-1.6, 19}, 2)).united(circle({1.6, 19}, 2));
        ic.halo(T.map(bonePart.united(circle({0, -15}, 7))));
        ic.part(T.map(bonePart), theme::boneMaterial(ic.seed(1)), 1.3f, 1.1f);
        QPainterPath skullShape = circle({0, -16}, 6.2).united(box(-3.6, -12, 7.2, 5.5, 1.5));
        ic.part(T.map(skullShape), theme::boneMaterial(ic.seed(2)), 2.2f, 1.6f, Profile::Pillow);
        const QPainterPath eyes = T.map(circle({-2.4, -15.2}, 1.5).united(circle({2.4, -15.2}, 1.5)));
        // The sockets are sunk first and lit afterwards. In the other order the dark fill would
        // cover the light.
        ic.hollow(eyes, QColor(10, 20, 10));
        ic.shine(eyes, QColor(120, 255, 80), 1, 2.f);
        break;
    }
    case 3: { // golden sun sceptre
        // Twelve rays between radius 5 and 8.5. The glow is laid before the rays are painted, so
        // it is seen around them, and the gem is set last in the middle.
        const QPainterPath rays = star({0, -16}, 12, 8.5, 5, -90);
        ic.halo(T.map(shaft.united(rays)));
        ic.part(T.map(shaft), goldMetal(ic.seed(1)), 1.3f, 1.1f);
        ic.part(T.map(box(-2.4, -8, 4.8, 2.4, 1)).united(T.map(box(-2.4, 6, 4.8, 2.4, 1))),
                goldMetal(ic.seed(4)), 1.f, 1.f);
        ic.shine(T.map(rays), QColor(255, 200, 60), 2, 0.9f);
        ic.part(T.map(rays), goldMetal(ic.seed(2)), 1.5f, 1.2f, Profile::Chamfer);
        theme::gem(ic.img, T.map(QPointF(0, -16)), 3, QColor(230, 50, 40), goldMetal(ic.seed(3)));
        break;
    }
    default: { // moon staff
        // The moon's glow comes after the shaft and before the moon, so it also lights the top of
        // the shaft. The gem goes on last, over both.
        const QPainterPath moonShape = crescent({0, -16}, 7.5, {3.6, -2.6}, 6.2);
        ic.halo(T.map(shaft.united(moonShape)));
        ic.part(T.map(shaft), silverMetal(ic.seed(1)), 1.3f, 1.1f);
        ic.shine(T.map(moonShape), QColor(90, 240, 230), 3, 1.2f);
        ic.part(T.map(moonShape), silverMetal(ic.seed(2)), 1.8f, 1.4f, Profile::Pillow);
        theme::gem(ic.img, T.map(QPointF(0.5, -12.5)), 2.1, QColor(60, 210, 200), silverMetal(ic.seed(3)));
        break;
    }
    }
}

void wand(Icon &ic, int v)
{
    // The wands share one tilt of 45 degrees and are drawn upright around the origin, with the tip
    // at negative y. Each variant paints the rod first, then the glow, then the tip, so that the
    // light falls on the rod and the tip stays crisp.
    const QTransform T = turned(45, QPointF(19, 19));
    switch (v) {
    case 0: { // wooden wand with a ruby tip
        const QPainterPath rod = box(-1.7, -9, 3.4, 24, 1.6);
        ic.halo(T.map(rod.united(circle({0, -12}, 3.4))));
        ic.part(T.map(rod), wooden(ic.seed(1), 135), 1.1f, 1.f);
        ic.part(T.map(box(-1.8, -9.5, 3.6, 2.2, 0.8)).united(T.map(box(-1.8, 8, 3.6, 2.2, 0.8))),
                goldMetal(ic.seed(2)), 0.9f, 0.9f);
        ic.shine(T.map(circle({0, -12}, 3)), QColor(255, 60, 60), 3, 1.1f);
        theme::gem(ic.img, T.map(QPointF(0, -12.5)), 2.8, QColor(230, 30, 40), goldMetal(ic.seed(3)));
        ic.sparkle(T.map(QPointF(-4, -17)), 3.2);
        break;
    }
    case 1: { // crystal shard on a silver handle
        // The shard reaches down to y 1 and the handle starts at 0. The shard is painted later, so
        // it covers the joint and seems to stand in the handle. The thin groove drawn last
        // suggests a flaw inside the crystal.
        const QPainterPath shard = polygon({{0, -21}, {3, -12}, {2.2, 1}, {-2.2, 1}, {-3, -12}});
        const QPainterPath handle = box(-2, 0, 4, 15, 1.8);
        ic.halo(T.map(shard.united(handle)));
        ic.part(T.map(handle), silverMetal(ic.seed(1)), 1.1f, 1.f);
        ic.shine(T.map(shard), QColor(200, 90, 255), 2, 1.f);
        ic.part(T.map(shard), glossy(QColor(170, 80, 230), 0.6f), 1.8f, 1.5f, Profile::Chamfer);
        ic.hollow(T.map(box(-0.3, -17, 0.6, 15)), QColor(110, 40, 160), 0.5f);
        break;
    }
    case 2: { // bone wand with a green wisp
        const QPainterPath rod =
            box(-1.8, -8, 3.6, 22, 1.6).united(circle({-1.5, 14}, 2.1)).united(circle({1.5, 14}, 2.1));
        // The halo is taken from the rod alone. The wisp is light and gets a glow instead; a dark
        // rim around it would make it look solid.
        ic.halo(T.map(rod));
        ic.part(T.map(rod), theme::boneMaterial(ic.seed(1)), 1.2f, 1.f);
        QPainterPath wisp(QPointF(0, -9));
        wisp.cubicTo(-5, -13, 4, -16, -1, -21);
        const QPainterPath wispBody = strokeOutline(wisp, 2.6).united(circle({0, -11}, 3));
        ic.shine(T.map(wispBody), QColor(120, 255, 80), 3, 1.6f);
        ic.part(T.map(wispBody), glossy(QColor(170, 255, 120), 0.5f), 1.2f, 1.f, Profile::Pillow);
        break;
    }
    case 3: { // gold wand with a star
        const QPainterPath rod = box(-1.6, -8, 3.2, 23, 1.5);
        const QPainterPath tip = star({0, -13}, 5, 7, 3);
        ic.halo(T.map(rod.united(tip)));
        ic.part(T.map(rod), goldMetal(ic.seed(1)), 1.f, 1.f);
        ic.shine(T.map(tip), QColor(255, 230, 90), 3, 1.1f);
        ic.part(T.map(tip), goldMetal(ic.seed(2)), 1.8f, 1.4f, Profile::Chamfer);
        break;
    }
    default: { // storm wand
        const QPainterPath rod = box(-1.8, -6, 3.6, 21, 1.6);
        // A zigzag of seven corners: the polygon runs down the left side to the point at (-3, -5)
        // and back up the right. Its lower end overlaps the rod, which starts at y -6.
        const QPainterPath bolt =
            polygon({{1, -22}, {-4, -13}, {-0.5, -13}, {-3, -5}, {4, -15}, {0.5, -15}, {3.5, -22}});
        ic.halo(T.map(rod.united(bolt)));
        ic.part(T.map(rod), tinted(QColor(50, 70, 140), ic.seed(1)), 1.1f, 1.f);
        ic.part(T.map(box(-1.8, -7, 3.6, 2, 0.8)), silverMetal(ic.seed(2)), 0.9f, 0.8f);
        ic.shine(T.map(bolt), QColor(110, 220, 255), 3, 1.4f);
        ic.part(T.map(bolt), glossy(QColor(210, 245, 255), 0.5f), 1.f, 0.8f, Profile::Chamfer);
        break;
    }
    }
}

// ---------------------------------------------------------------- protection

void shield(Icon &ic, int v)
{
    // Shields are drawn upright, directly in icon coordinates, so no transform is applied to their
    // paths.
    switch (v) {
    case 0: { // round wooden shield
        const QPointF c(19, 19.5);
        ic.halo(circle(c, 14.5));
        ic.part(circle(c, 14.5), wooden(ic.seed(1), 90, QColor(96, 58, 28), QColor(170, 118, 64)), 1.5f, 1.f);
        // Three grooves divide the wood into planks. They are clipped to radius 13, while the iron
        // ring painted next covers from 12 to 14.5, so their ends disappear beneath it.
        for (double x : {-7.0, 0.0, 7.0})
            ic.hollow(box(c.x() + x - 0.4, c.y() - 14, 0.8, 28).intersected(circle(c, 13)),
                      QColor(60, 34, 16), 0.6f);
        ic.part(ring(QRectF(c.x() - 14.5, c.y() - 14.5, 29, 29), QRectF(c.x() - 12, c.y() - 12, 24, 24), 14.5,
                     12),
                darkIron(ic.seed(2)), 1.2f, 1.f);
        ic.part(circle(c, 5), steel(ic.seed(3)), 4.f, 2.5f, Profile::Pillow);
        // Eight rivets, 45 degrees apart, at radius 13.2, close to the middle of the ring.
        for (int i = 0; i < 8; ++i)
            ic.part(circle(c + QPointF(std::cos(i * kPi / 4), std::sin(i * kPi / 4)) * 13.2, 0.9),
                    steel(ic.seed(4)), 0.9f, 0.8f, Profile::Pillow);
        break;
    }
    case 1: { // heater with a chevron
        QPainterPath s(QPointF(6, 5));
        s.lineTo(32, 5);
        s.lineTo(32, 17);
        s.cubicTo(32, 27, 24, 32, 19, 35);
        s.cubicTo(14, 32, 6, 27, 6, 17);
        s.closeSubpath();
        // The field is the outline shrunk to 0.8 by 0.82 around the middle and lowered by one
        // unit. The top goes from 5 to 8.34 and the left side from 6 to 8.6; what lies between the
        // two paths becomes the silver rim.
        QTransform in;
        in.translate(19, 19);
        in.scale(0.8, 0.82);
        in.translate(-19, -18);
        const QPainterPath field = in.map(s);
        ic.halo(s);
        ic.part(s.subtracted(field), silverMetal(ic.seed(1)), 1.4f, 1.2f);
        ic.part(field, cloth(QColor(40, 70, 170), ic.seed(2)), 1.f, 0.6f);
        // The chevron's arms are wider than the field where the shield narrows, so the shape is
        // clipped to keep it off the rim.
        ic.part(polygon({{9, 24}, {19, 13}, {29, 24}, {29, 28.5}, {19, 18}, {9, 28.5}}).intersected(field),
                goldMetal(ic.seed(3)), 1.f, 1.f);
        break;
    }
    case 2: { // kite shield
        QPainterPath s(QPointF(19, 3));
        s.cubicTo(27, 3, 30, 8, 30, 13);
        s.cubicTo(30, 22, 24, 30, 19, 36);
        s.cubicTo(14, 30, 8, 22, 8, 13);
        s.cubicTo(8, 8, 11, 3, 19, 3);
        // Shrinks the width more than the height, to 0.78 and 0.84, around the point (19, 18),
        // which stays in place. The cross below is clipped to this field in the same way as the
        // chevron of the heater.
        QTransform in;
        in.translate(19, 18);
        in.scale(0.78, 0.84);
        in.translate(-19, -18);
        const QPainterPath field = in.map(s);
        ic.halo(s);
        ic.part(s.subtracted(field), goldMetal(ic.seed(1)), 1.3f, 1.1f);
        ic.part(field, cloth(QColor(30, 120, 60), ic.seed(2)), 1.f, 0.6f);
        ic.part(box(17, 4, 4, 30).intersected(field).united(box(9, 14, 20, 4).intersected(field)),
                cloth(QColor(235, 230, 210), ic.seed(3)), 0.8f, 0.6f);
        break;
    }
    case 3: { // dark tower shield with spikes and a rune
        QPainterPath s = box(8, 7, 22, 28, 3);
        QPainterPath spikes;
        // The spikes stand on y 8 and the shield's top is at 7. Painted before the shield, they
        // lose their last unit behind it and seem to grow out of its edge.
        for (double x : {11.0, 19.0, 27.0})
            spikes = spikes.united(polygon({{x - 2.5, 8}, {x, 1.5}, {x + 2.5, 8}}));
        ic.halo(s.united(spikes));
        ic.part(spikes, theme::boneMaterial(ic.seed(3)), 1.f, 1.f, Profile::Chamfer);
        ic.part(s, darkIron(ic.seed(1)), 2.f, 1.6f);
        QPainterPath rune(QPointF(19, 13));
        rune.lineTo(19, 29);
        rune.moveTo(19, 17);
        rune.lineTo(14, 22);
        rune.moveTo(19, 17);
        rune.lineTo(24, 22);
        rune.moveTo(15, 27);
        rune.lineTo(23, 27);
        const QPainterPath r = strokeOutline(rune, 1.6, Qt::FlatCap);
        // Carved first, lit second: the dark groove would otherwise cover the glow.
        ic.hollow(r, QColor(20, 40, 10), 0.6f);
        ic.shine(r, QColor(130, 255, 80), 2, 1.8f);
        for (QPointF at : {QPointF(11, 10), QPointF(27, 10), QPointF(11, 32), QPointF(27, 32)})
            ic.part(circle(at, 1.1), steel(ic.seed(4)), 1.f, 0.8f, Profile::Pillow);
        break;
    }
    default: { // elven leaf shield
        const QPainterPath s = leaf({19, 36}, {19, 2}, 12.5);
        ic.halo(s);
        ic.part(s, tinted(QColor(60, 150, 140), ic.seed(1)), 2.4f, 1.6f);
        QPainterPath vein(QPointF(19, 33));
        vein.lineTo(19, 6);
        // Three pairs of side veins leave the midrib at y 28, 21 and 14 and rise six units towards
        // the edges. They share one path with the midrib, so the whole net is embossed as one
        // piece without seams.
        for (int i = 0; i < 3; ++i) {
            vein.moveTo(19, 28 - i * 7);
            vein.lineTo(12, 22 - i * 7);
            vein.moveTo(19, 28 - i * 7);
            vein.lineTo(26, 22 - i * 7);
        }
        ic.part(strokeOutline(vein, 1.6), silverMetal(ic.seed(2)), 0.8f, 0.8f);
        theme::gem(ic.img, QPointF(19, 19), 3, QColor(80, 230, 210), silverMetal(ic.seed(3)));
        break;
    }
    }
}

void helm(Icon &ic, int v)
{
    switch (v) {
    case 0: { // nasal helm with cheek guards
        QPainterPath dome(QPointF(7, 22));
        dome.cubicTo(6, 9, 12, 4, 19, 4);
        dome.cubicTo(26, 4, 32, 9, 31, 22);
        dome.closeSubpath();
        const QPainterPath cheeks = polygon({{7, 21}, {13, 21}, {14, 33}, {9, 31}})
                                        .united(polygon({{31, 21}, {25, 21}, {24, 33}, {29, 31}}));
        const QPainterPath band = box(6, 19, 26, 5, 1.5);
        const QPainterPath nose = polygon({{17.3, 22}, {20.7, 22}, {20.2, 32}, {17.8, 32}});
        const QPainterPath face = polygon({{12.5, 23}, {25.5, 23}, {24.5, 34}, {13.5, 34}});
        ic.halo(dome.united(band).united(cheeks).united(face));
        // The dark opening is painted first and the metal is laid around it. Dome, cheek guards,
        // band and nose piece each cover a part of it, and what remains visible reads as the face.
        ic.hollow(face, QColor(14, 12, 12), 2.f);
        ic.part(dome, steel(ic.seed(1)), 3.f, 2.f);
        ic.part(box(17.8, 4.5, 2.4, 15), steel(ic.seed(4)), 1.f, 1.f);
        ic.part(cheeks, steel(ic.seed(5)), 1.4f, 1.2f);
        ic.part(band.united(nose), bronzeMetal(ic.seed(2)), 1.2f, 1.1f);
        for (double x : {9.5, 14.0, 24.0, 28.5})
            ic.part(circle({x, 21.5}, 0.9), goldMetal(ic.seed(3)), 0.9f, 0.8f, Profile::Pillow);
        break;
    }
    case 1: { // horned helm
        QPainterPath dome(QPointF(9, 30));
        dome.cubicTo(8, 14, 13, 10, 19, 10);
        dome.cubicTo(25, 10, 30, 14, 29, 30);
        dome.closeSubpath();
        // Each horn is a thick stroke from inside the dome up to the tip. The ends are cut flat,
        // so small triangles are added to bring them to a point. The dome is painted after the
        // horns and hides their roots.
        QPainterPath left(QPointF(11, 18));
        left.cubicTo(4, 16, 2, 10, 5, 3);
        QPainterPath right(QPointF(27, 18));
        right.cubicTo(34, 16, 36, 10, 33, 3);
        QPainterPath horns = strokeOutline(left, 4, Qt::FlatCap).united(strokeOutline(right, 4, Qt::FlatCap));
        horns =
            horns.united(polygon({{3, 5}, {5, 0.5}, {7, 4}})).united(polygon({{35, 5}, {33, 0.5}, {31, 4}}));
        ic.halo(dome.united(horns));
        ic.part(horns, theme::boneMaterial(ic.seed(3)), 1.6f, 1.4f);
        ic.part(dome, darkIron(ic.seed(1)), 3.f, 2.f);
        ic.part(box(8, 27, 22, 4.5, 1.5), darkIron(ic.seed(2)), 1.2f, 1.f);
        ic.hollow(polygon({{12, 20}, {18, 21}, {18, 23}, {12, 23}})
                      .united(polygon({{26, 20}, {20, 21}, {20, 23}, {26, 23}})),
                  QColor(10, 8, 8));
        break;
    }
    case 2: { // great helm with a gold cross
        const QPainterPath body = box(8, 4, 22, 31, 6);
        ic.halo(body);
        ic.part(body, steel(ic.seed(1)), 3.f, 2.f);
        ic.part(box(17.6, 5, 2.8, 28).united(box(9, 16, 20, 2.6)), goldMetal(ic.seed(2)), 1.f, 1.f);
        // The slits lie at y 13.2 to 15.4, just above the crossbar at 16, and leave the middle
        // free for the upright. They are sunk after the cross so that it cannot cover them.
        ic.hollow(box(10, 13.2, 7, 2.2, 1).united(box(21, 13.2, 7, 2.2, 1)), QColor(8, 8, 10), 0.8f);
        // Two groups of three holes, 12.6 units apart. The odd hole of each group is 2.2 units
        // lower, which gives a staggered pattern.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                ic.hollow(circle({12 + i * 2.2 + j * 12.6, 23.5 + (i % 2) * 2.2}, 0.7), QColor(8, 8, 10),
                          0.5f);
        break;
    }
    case 3: { // crown
        // Four peaks with valleys between them; the balls added last sit half a unit above the
        // peaks. The band covers the lower part of the zigzag shape and carries the stones.
        QPainterPath c(QPointF(6, 30));
        c.lineTo(6, 14);
        c.lineTo(11, 21);
        c.lineTo(14, 9);
        c.lineTo(19, 19);
        c.lineTo(24, 9);
        c.lineTo(27, 21);
        c.lineTo(32, 14);
        c.lineTo(32, 30);
        c.closeSubpath();
        ic.halo(c);
        ic.part(c, goldMetal(ic.seed(1)), 1.8f, 1.5f, Profile::Chamfer);
        ic.part(box(5.5, 25, 27, 5.5, 1.5), goldMetal(ic.seed(2)), 1.3f, 1.2f);
        theme::gem(ic.img, {19, 27.7}, 2.2, QColor(220, 30, 40), goldMetal(ic.seed(3)));
        theme::gem(ic.img, {11, 27.7}, 1.6, QColor(40, 100, 240), goldMetal(ic.seed(3)));
        theme::gem(ic.img, {27, 27.7}, 1.6, QColor(40, 200, 90), goldMetal(ic.seed(3)));
        for (QPointF at : {QPointF(6, 13.5), QPointF(14, 8.5), QPointF(24, 8.5), QPointF(32, 13.5)})
            ic.part(circle(at, 1.5), silverMetal(ic.seed(4)), 1.4f, 1.f, Profile::Pillow);
        break;
    }
    default: { // hood with glowing eyes
        QPainterPath hood(QPointF(19, 3));
        hood.cubicTo(29, 5, 33, 16, 33, 35);
        hood.lineTo(5, 35);
        hood.cubicTo(5, 16, 9, 5, 19, 3);
        const QPainterPath face = ellipse({19, 20}, 7, 9);
        ic.halo(hood);
        // The face is cut out of the cloth, so the bevel also runs along the inner edge of the
        // hood. The hollow then fills the gap, and the eyes follow with a glow and a crisp fill.
        ic.part(hood.subtracted(face), cloth(QColor(50, 110, 60), ic.seed(1)), 3.f, 2.f, Profile::Pillow);
        ic.hollow(face, QColor(8, 10, 10), 2.5f);
        const QPainterPath eyes = ellipse({16.3, 19.5}, 1.6, 0.9).united(ellipse({21.7, 19.5}, 1.6, 0.9));
        ic.shine(eyes, QColor(90, 240, 220), 2, 2.2f);
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(eyes, QColor(200, 255, 250));
        break;
    }
    }
}

// Upper-body outline, mirrored around x 19. Shoulder and waist are half widths; sleeve is how far
// the cuffs stick out beyond the shoulder. With (10, 9, 5) the shoulders lie at 9 and 29, the
// cuffs at 4 and 34 and the hem runs from 10 to 28. The neckline dips to y 7, halfway to its
// control point.
QPainterPath torso(double shoulder, double waist, double sleeve)
{
    QPainterPath p(QPointF(19 - 4.5, 4));
    p.lineTo(19 - shoulder, 7);
    p.lineTo(19 - shoulder - sleeve, 17);
    p.lineTo(19 - shoulder + 1.5, 19);
    p.lineTo(19 - waist, 34);
    p.lineTo(19 + waist, 34);
    p.lineTo(19 + shoulder - 1.5, 19);
    p.lineTo(19 + shoulder + sleeve, 17);
    p.lineTo(19 + shoulder, 7);
    p.lineTo(19 + 4.5, 4);
    p.quadTo(19, 10, 19 - 4.5, 4);
    p.closeSubpath();
    return p;
}

Material chain(const QColor &c)
{
    Material m;
    // Links alternate by whole rows of units.
    m.colour = [c](float x, float y) {
        // Links are the product of two sines. Odd rows are shifted by 1.6, about half of the
        // spacing between links once the sign is dropped, so neighbouring rows interlock. The bump
        // below repeats the formula and has to stay equal to it, or light and relief would drift
        // apart.
        const double rings = std::sin(x * 1.9 + (unitCell(y) % 2) * 1.6) * std::sin(y * 1.9);
        return scaled(c, 0.7 + 0.4 * std::abs(rings));
    };
    m.bump = [](float x, float y) {
        return float(std::abs(std::sin(x * 1.9 + (unitCell(y) % 2) * 1.6) * std::sin(y * 1.9))) * 0.8f;
    };
    m.gloss = 0.3f;
    m.shininess = 12.f;
    return m;
}

void armour(Icon &ic, int v)
{
    switch (v) {
    case 0: { // chain mail
        const QPainterPath body = torso(10, 9, 5);
        ic.halo(body);
        ic.part(body, chain(QColor(176, 184, 196)), 1.6f, 1.2f);
        ic.part(box(9, 31, 20, 3.5, 1), leather(QColor(110, 70, 40), ic.seed(1)), 1.f, 0.8f);
        break;
    }
    case 1: { // steel breastplate with pauldrons
        const QPainterPath body = torso(9, 8.5, 0);
        // Two ellipses over the shoulders, painted after the body, hide the straight cut that a
        // sleeve of 0 leaves there.
        const QPainterPath pads = ellipse({9, 10}, 5.5, 4.5).united(ellipse({29, 10}, 5.5, 4.5));
        ic.halo(body.united(pads));
        ic.part(body, steel(ic.seed(1)), 3.f, 2.2f);
        ic.part(box(18.3, 9, 1.4, 24), steel(ic.seed(2)), 0.7f, 0.8f);
        ic.part(pads, steel(ic.seed(3)), 2.5f, 1.8f, Profile::Pillow);
        ic.hollow(box(12, 26, 14, 0.9), QColor(90, 96, 110), 0.5f);
        break;
    }
    case 2: { // leather jerkin with straps
        const QPainterPath body = torso(10, 9, 3);
        ic.halo(body);
        ic.part(body, leather(QColor(150, 92, 48), ic.seed(1)), 2.f, 1.4f);
        // The diagonal strap and the belt are united first and clipped to the body together, so
        // neither sticks out over the backdrop. The buckle is painted over the belt.
        const QPainterPath straps =
            line({11, 8}, {26, 32}, 2.4, Qt::FlatCap).united(box(10, 22, 18, 2.6)).intersected(body);
        ic.part(straps, leather(QColor(80, 46, 24), ic.seed(2)), 0.8f, 0.8f);
        ic.part(box(17, 21.2, 4, 4.2, 0.8), goldMetal(ic.seed(3)), 0.8f, 0.8f);
        break;
    }
    case 3: { // golden plate with a gem
        const QPainterPath body = torso(9.5, 8, 0);
        const QPainterPath pads = ellipse({9, 9.5}, 6, 4.5).united(ellipse({29, 9.5}, 6, 4.5));
        ic.halo(body.united(pads));
        ic.part(body, goldMetal(ic.seed(1)), 3.f, 2.2f);
        ic.part(pads, goldMetal(ic.seed(2)), 2.5f, 1.8f, Profile::Pillow);
        ic.hollow(polygon({{13, 13}, {19, 19}, {25, 13}, {25, 14.2}, {19, 20.2}, {13, 14.2}}),
                  QColor(150, 100, 20), 0.5f);
        theme::gem(ic.img, {19, 22}, 2.6, QColor(40, 110, 240), goldMetal(ic.seed(3)));
        break;
    }
    default: { // dark spiked plate
        const QPainterPath body = torso(9.5, 8.5, 0);
        QPainterPath spikes;
        // Two spikes on each side; s mirrors them around x 19. For s = 1 and k = 0 the corners are
        // (26, 8), (30, -0.5) and (29, 10). The shoulder pieces are painted later and cover the
        // bases.
        for (double s : {-1.0, 1.0})
            for (int k = 0; k < 2; ++k)
                spikes = spikes.united(polygon({{19 + s * (7 + k * 4), 8.0 - k},
                                                {19 + s * (11 + k * 5), -0.5 + k * 2},
                                                {19 + s * (10 + k * 4), 10}}));
        const QPainterPath pads = ellipse({9, 10}, 5.5, 4.5).united(ellipse({29, 10}, 5.5, 4.5));
        ic.halo(body.united(spikes).united(pads));
        ic.part(spikes, theme::boneMaterial(ic.seed(4)), 1.f, 1.f, Profile::Chamfer);
        ic.part(body, tinted(QColor(70, 56, 90), ic.seed(1)), 3.f, 2.2f);
        ic.part(pads, tinted(QColor(60, 50, 76), ic.seed(2)), 2.5f, 1.8f, Profile::Pillow);
        const QPainterPath rune = strokeOutline(polygon({{19, 14}, {23, 21}, {19, 28}, {15, 21}}), 1.2);
        // The glow comes last but one, after body and shoulders, and the crisp rune is filled over
        // it, so the light seems to come from the armour's surface.
        ic.shine(rune, QColor(120, 255, 80), 2, 1.8f);
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(rune, QColor(170, 255, 130));
        break;
    }
    }
}

void cloak(Icon &ic, int v)
{
    // Indexed by the variant, so v has to stay within 0 to 4. The same entry also gives the tone
    // of the folds and, except for the fur cloak, of the lining.
    static const QColor colours[5] = {QColor(180, 30, 30), QColor(40, 130, 60), QColor(40, 80, 180),
                                      QColor(70, 40, 100), QColor(210, 206, 196)};
    QPainterPath c(QPointF(14, 5));
    c.lineTo(24, 5);
    c.cubicTo(27, 14, 32, 24, 34, 34);
    // Hem: wavy, or ragged for the shadow cloak.
    const int teeth = 6;
    // Six arcs lead from x 34 back to 4, five units each. A control point at y 37 makes an arc
    // hang down to 35.5; at 28 it is pulled up to 31, which leaves sharp points between the arcs.
    for (int i = 1; i <= teeth; ++i) {
        const double x = 34 - 30.0 * i / teeth;
        const double mid = x + 15.0 / teeth;
        c.quadTo(mid, v == 3 ? 28 : 37, x, 34 - (v == 3 ? 0 : 0));
    }
    c.cubicTo(6, 24, 11, 14, 14, 5);
    c.closeSubpath();
    ic.halo(c);
    const Material body = v == 4 ? fur(colours[v], ic.seed(1)) : cloth(colours[v], ic.seed(1));
    ic.part(c, body, 3.f, 2.f, Profile::Pillow);
    // The open front shows the lining.
    const QPainterPath opening = polygon({{19, 12}, {23.5, 37}, {14.5, 37}}).intersected(c);
    // The lining is the cloak's own colour at 40 %, except for the fur cloak, where a darkened
    // white would look grey and a brown is given instead. It has a seed of its own, 6, so its
    // mottling differs from the outside.
    ic.part(opening, cloth(v == 4 ? QColor(110, 80, 60) : scaled(colours[v], 0.4), ic.seed(6)), 1.2f, 1.f);
    // Folds.
    for (double x : {-7.0, 7.0}) {
        // One fold on each side, mirrored by the sign of x. It starts near the collar, 2.1 units
        // off the middle, and ends 13.3 units off it, following the flare of the cloth.
        QPainterPath f(QPointF(19 + x * 0.3, 9));
        f.quadTo(19 + x * 1.1, 20, 19 + x * 1.9, 33);
        ic.hollow(strokeOutline(f, 1.4), scaled(colours[v], 0.45), 0.8f);
    }
    // Collar and clasp.
    const QPainterPath collar = box(12, 3, 14, 5, 2.5);
    switch (v) {
    case 0:
        ic.part(collar, cloth(QColor(120, 20, 20), ic.seed(2)), 1.5f, 1.2f);
        theme::gem(ic.img, {19, 6}, 2.4, QColor(250, 200, 60), goldMetal(ic.seed(3)));
        break;
    case 1:
        ic.part(collar, cloth(QColor(30, 90, 40), ic.seed(2)), 1.5f, 1.2f);
        theme::leafAt(ic.img, {16, 7}, {23, 4}, 2.4, ic.seed(3));
        break;
    case 2:
        ic.part(collar, cloth(QColor(30, 50, 130), ic.seed(2)), 1.5f, 1.2f);
        ic.part(star({19, 6}, 4, 3.6, 1.4, 0), silverMetal(ic.seed(3)), 1.f, 1.f, Profile::Chamfer);
        break;
    case 3:
        ic.part(collar, cloth(QColor(40, 24, 60), ic.seed(2)), 1.5f, 1.2f);
        theme::gem(ic.img, {19, 6}, 2.3, QColor(170, 80, 255), darkIron(ic.seed(3)));
        // A violet light over the hem, added after the cloth so that it tints the ragged edge and
        // the backdrop between its points.
        ic.shine(box(6, 29, 28, 6), QColor(150, 70, 220), 2, 0.6f);
        break;
    default:
        ic.part(box(10, 2.5, 18, 7, 3.5), fur(QColor(150, 120, 90), ic.seed(2)), 2.5f, 1.6f, Profile::Pillow);
        ic.part(circle({19, 7}, 1.8), bronzeMetal(ic.seed(3)), 1.5f, 1.f, Profile::Pillow);
        break;
    }
}

QPainterPath gloveShape(double fingerLength)
{
    QPainterPath g = box(10, 27, 17, 9, 1.5); // cuff
    g = g.united(box(10.5, 14, 16, 15, 3));   // palm
    // Relative lengths of the four fingers. With a length of 10 the second finger's tip is at y 6
    // and the last one's at 8.5.
    const double heights[4] = {0.8, 1.0, 0.95, 0.75};
    for (int i = 0; i < 4; ++i) {
        const double h = fingerLength * heights[i];
        // The fingers are 3.6 wide and 3.9 apart, which leaves a slit of 0.3 between them. Their
        // lower ends lie at y 18 whatever the length, four units inside the palm, so the union has
        // no gap.
        g = g.united(box(11 + i * 3.9, 16 - h, 3.6, h + 2, 1.8));
    }
    QPainterPath thumb(QPointF(12, 25));
    thumb.lineTo(6, 17);
    g = g.united(strokeOutline(thumb, 4));
    return g;
}

void glove(Icon &ic, int v)
{
    // The glove is drawn upright in icon coordinates and leans slightly to the left. Details such
    // as cuffs and grooves have to go through the same T, or they would slide off the hand.
    const QTransform T = turnedAbout(-10, QPointF(19, 20));
    switch (v) {
    case 0: { // leather glove
        const QPainterPath g = T.map(gloveShape(10));
        ic.halo(g);
        ic.part(g, leather(QColor(150, 96, 52), ic.seed(1)), 2.f, 1.5f, Profile::Pillow);
        ic.part(T.map(box(10, 27, 17, 3)), leather(QColor(96, 58, 30), ic.seed(2)), 0.8f, 0.8f);
        break;
    }
    case 1: { // steel gauntlet
        const QPainterPath g = T.map(gloveShape(10.5));
        ic.halo(g);
        ic.part(g, steel(ic.seed(1)), 1.8f, 1.5f);
        // Two grooves on each finger, at y 9 and 13. They fit a finger length of 10.5, where the
        // shortest finger ends at about 8.1; a shorter glove would leave the upper groove in the
        // air.
        for (int i = 0; i < 4; ++i)
            for (double y : {9.0, 13.0})
                ic.hollow(T.map(box(11 + i * 3.9, y, 3.6, 0.7)), QColor(70, 76, 90), 0.4f);
        ic.part(T.map(box(10.5, 17.5, 16, 3.2, 1.2)), steel(ic.seed(2)), 1.f, 1.f);
        break;
    }
    case 2: { // gold gauntlet with a gem
        const QPainterPath g = T.map(gloveShape(10));
        ic.halo(g);
        ic.part(g, goldMetal(ic.seed(1)), 1.8f, 1.5f);
        ic.part(T.map(box(9.5, 28, 18, 3.2, 1)), goldMetal(ic.seed(2)), 1.f, 1.f);
        theme::gem(ic.img, T.map(QPointF(18.5, 22)), 2.6, QColor(230, 40, 60), goldMetal(ic.seed(3)));
        break;
    }
    case 3: { // clawed dark gauntlet
        QPainterPath claws;
        for (int i = 0; i < 4; ++i) {
            // Claws stand on the middle line of each finger, 1.8 units from its left side. The
            // length 9 used for top matches the glove built below, so the roots end inside the
            // fingers and the glove, painted later, covers them.
            const double x = 12.8 + i * 3.9;
            const double top = 16 - 9 * (i == 1 || i == 2 ? 1.0 : 0.85);
            claws = claws.united(polygon({{x - 1.5, top + 2}, {x - 0.5, top - 6}, {x + 1.5, top + 2}}));
        }
        const QPainterPath g = T.map(gloveShape(9));
        ic.halo(g.united(T.map(claws)));
        ic.part(T.map(claws), theme::boneMaterial(ic.seed(4)), 0.9f, 0.9f, Profile::Chamfer);
        ic.part(g, tinted(QColor(66, 60, 80), ic.seed(1)), 1.8f, 1.5f);
        ic.part(T.map(star({18.5, 22}, 4, 3.5, 1.4, 0)), theme::boneMaterial(ic.seed(2)), 1.f, 1.f,
                Profile::Chamfer);
        break;
    }
    default: { // mage's glove with a glowing rune
        const QPainterPath g = T.map(gloveShape(11));
        ic.halo(g);
        ic.part(g, cloth(QColor(110, 60, 170), ic.seed(1)), 2.f, 1.5f, Profile::Pillow);
        ic.part(T.map(box(9.5, 28, 18, 8, 1.5)), cloth(QColor(60, 30, 100), ic.seed(2)), 1.2f, 1.f);
        // A circle with an upright bar through it, both as stroke outlines. The rune is mapped
        // once and then used for the glow and the crisp fill, which keeps the two aligned.
        const QPainterPath rune =
            T.map(strokeOutline(circle({18.5, 21}, 3.2), 0.9).united(line({18.5, 16.5}, {18.5, 25.5}, 0.9)));
        ic.shine(rune, QColor(120, 200, 255), 2, 1.8f);
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(rune, QColor(200, 240, 255));
        break;
    }
    }
}

// Side view with the toe to the right. Of toeCurl only the sign counts: a positive value adds the
// curve up to (35.5, 20), and the next curve brings the outline back down to the sole from there.
QPainterPath bootShape(double toeCurl)
{
    QPainterPath b(QPointF(10, 4));
    b.lineTo(22, 4);
    b.lineTo(22, 21);
    b.cubicTo(26, 22, 31, 23, 33, 27);
    if (toeCurl > 0)
        b.cubicTo(34, 24, 36, 22, 35.5, 20);
    b.cubicTo(35, 31, 34, 33, 31, 33);
    b.lineTo(10, 33);
    b.cubicTo(8.5, 33, 8.5, 30, 9, 26);
    b.closeSubpath();
    return b;
}

void boots(Icon &ic, int v)
{
    // Boot, sole and cuff are prepared for the variants, though not each of them uses all three:
    // the sabaton has no separate sole, and the fur-lined boot brings a wider cuff of its own.
    const QPainterPath b = bootShape(v == 3 ? 1 : 0);
    const QPainterPath sole = box(8.5, 31, 25.5, 3, 1.2).intersected(b.united(box(8, 31, 27, 3)));
    const QPainterPath cuff = box(9, 3, 14, 5.5, 1.5);
    switch (v) {
    case 0: // leather boot with laces
        ic.halo(b.united(cuff));
        ic.part(b, leather(QColor(140, 86, 44), ic.seed(1)), 2.f, 1.5f, Profile::Pillow);
        ic.part(cuff, leather(QColor(100, 58, 28), ic.seed(2)), 1.2f, 1.f);
        for (int i = 0; i < 4; ++i)
            ic.part(line({18, 10.5 + i * 3.2}, {22.5, 12 + i * 3.2}, 1),
                    cloth(QColor(230, 210, 170), ic.seed(3)), 0.5f, 0.5f);
        ic.part(sole, leather(QColor(60, 36, 20), ic.seed(4)), 0.8f, 0.8f);
        break;
    case 1: // steel sabaton
        ic.halo(b.united(cuff));
        ic.part(b, steel(ic.seed(1)), 2.f, 1.6f);
        for (double y : {10.0, 15.0, 20.0})
            ic.hollow(box(9.5, y, 12.5, 0.8), QColor(70, 76, 90), 0.4f);
        // The grooves across the foot are taller than the foot where it slopes down, so they are
        // clipped to the boot.
        for (double x : {24.0, 28.5})
            ic.hollow(box(x, 22.5, 0.8, 9).intersected(b), QColor(70, 76, 90), 0.4f);
        ic.part(cuff, bronzeMetal(ic.seed(2)), 1.2f, 1.f);
        break;
    case 2: { // winged boot
        QPainterPath wing(QPointF(10, 14));
        wing.cubicTo(4, 12, 1, 7, 2, 3);
        wing.cubicTo(4, 6, 6, 6, 7, 5);
        wing.cubicTo(7, 8, 8, 9, 10, 9);
        wing.closeSubpath();
        // The wing is part of the halo, although it is painted after the boot, because the rim has
        // to surround the finished silhouette.
        ic.halo(b.united(cuff).united(wing));
        ic.part(b, leather(QColor(120, 80, 50), ic.seed(1)), 2.f, 1.5f, Profile::Pillow);
        ic.part(cuff, goldMetal(ic.seed(2)), 1.2f, 1.f);
        ic.part(wing, cloth(QColor(245, 245, 240), ic.seed(3)), 1.2f, 1.f, Profile::Pillow);
        ic.part(sole, goldMetal(ic.seed(4)), 0.8f, 0.8f);
        ic.sparkle({6, 21}, 3);
        break;
    }
    case 3: // elven boot with curled toe
        ic.halo(b.united(cuff));
        ic.part(b, cloth(QColor(50, 130, 70), ic.seed(1)), 2.f, 1.5f, Profile::Pillow);
        ic.part(cuff, silverMetal(ic.seed(2)), 1.2f, 1.f);
        theme::leafAt(ic.img, {13, 17}, {19, 10}, 2.6, ic.seed(3));
        ic.part(sole, leather(QColor(50, 40, 30), ic.seed(4)), 0.8f, 0.8f);
        break;
    default: // fur-lined boot
        ic.halo(b.united(box(7.5, 2, 17, 9)));
        ic.part(b, leather(QColor(100, 70, 50), ic.seed(1)), 2.f, 1.5f, Profile::Pillow);
        ic.part(box(7.5, 2, 17, 9, 4), fur(QColor(220, 214, 200), ic.seed(2)), 3.f, 1.8f, Profile::Pillow);
        ic.part(sole, leather(QColor(50, 36, 24), ic.seed(4)), 0.8f, 0.8f);
        break;
    }
}

// ---------------------------------------------------------------- jewellery

void ringItem(Icon &ic, int v)
{
    const double thick[5] = {3.2, 2.6, 5.5, 3.4, 2.8};
    const QPointF c(19, 23);
    const double rx = 11, ry = 8.5;
    // The band is an ellipse with a smaller one cut out. It is a little thinner above and below
    // than at the sides, as if seen at an angle: thickness 3.2 leaves a hole of 7.8 by 5.94.
    const QPainterPath band = ellipse(c, rx, ry).subtracted(ellipse(c, rx - thick[v], ry - thick[v] * 0.8));
    Material m = goldMetal(ic.seed(1));
    if (v == 1)
        m = silverMetal(ic.seed(1));
    if (v == 3)
        m = darkIron(ic.seed(1));
    if (v == 4)
        m = tinted(QColor(236, 150, 120), ic.seed(1));
    QPainterPath setting;
    // The plain band has no setting. Its path stays empty, which adds nothing to the halo below.
    if (v != 2)
        setting = box(14.5, 9, 9, 7, 2);
    ic.halo(band.united(setting));
    ic.part(band, m, 1.8f, 1.5f);
    // The third entry is an invalid colour; it merely keeps the table in step with v, because
    // variant 2 returns before a gem is set.
    const QColor gems[5] = {QColor(230, 30, 40), QColor(40, 100, 250), QColor(), QColor(70, 230, 90),
                            QColor(235, 245, 255)};
    if (v == 2) {
        for (int i = 0; i < 5; ++i) {
            // Five marks from 27 to 153 degrees. With y growing downwards, these angles lie on the
            // front, lower half of the ring. The middle one is at (19, 29.3), halfway between the
            // inner edge at 27.1 and the outer at 31.5.
            const double a = kPi * (0.15 + i * 0.175);
            ic.hollow(circle(c + QPointF(std::cos(a) * (rx - 2.7), std::sin(a) * (ry - 2.2)), 0.8),
                      QColor(150, 90, 20), 0.5f);
        }
        ic.shine(band.intersected(box(0, 23, 38, 15)), QColor(255, 200, 80), 2, 0.4f);
        ic.sparkle({12, 17}, 3);
        return;
    }
    ic.part(setting, m, 1.4f, 1.2f);
    if (v == 4) {
        // Small claws at the corners of the setting. The stone is set after them and, with its
        // larger radius of 4.2, overlaps their inner sides.
        for (QPointF at : {QPointF(15, 8), QPointF(23, 8), QPointF(15, 15), QPointF(23, 15)})
            ic.part(circle(at, 1.1), m, 1.f, 0.8f, Profile::Pillow);
    }
    theme::gem(ic.img, {19, 11.5}, v == 4 ? 4.2 : 3.8, gems[v], m);
    // Added after the stone, so that the light lies on the gem as well as around it.
    if (v == 3)
        ic.shine(circle({19, 11.5}, 4), QColor(110, 255, 90), 3, 0.9f);
    if (v == 4)
        ic.sparkle({22, 9}, 3.5);
}

void amulet(Icon &ic, int v)
{
    // The chain: beads along a U.
    QPainterPath chainPath(QPointF(7, 3));
    // The left half of the chain comes down to (19, 21), and the right half mirrors it back up.
    // Pendants are placed around x 19, from about y 17 down, so that they hang from this point.
    chainPath.cubicTo(7, 14, 13, 20, 19, 21);
    chainPath.cubicTo(25, 20, 31, 14, 31, 3);
    QPainterPath beads;
    const int count = v == 2 ? 0 : 16;
    for (int i = 0; i <= count; ++i)
        beads = beads.united(circle(chainPath.pointAtPercent(double(i) / count), 1.1));
    const QPainterPath cord = strokeOutline(chainPath, 1.1);
    const Material chainM = v == 1 ? silverMetal(ic.seed(1)) : goldMetal(ic.seed(1));
    switch (v) {
    case 0: { // gold disc with a ruby
        const QPainterPath disc = circle({19, 26}, 7.5);
        ic.halo(beads.united(disc));
        ic.part(beads, chainM, 1.f, 0.8f, Profile::Pillow);
        ic.part(disc, goldMetal(ic.seed(2)), 2.f, 1.5f);
        ic.hollow(strokeOutline(circle({19, 26}, 5.6), 0.8), QColor(150, 90, 20), 0.4f);
        theme::gem(ic.img, {19, 26}, 3.4, QColor(230, 30, 40), goldMetal(ic.seed(3)));
        break;
    }
    case 1: { // silver crescent
        const QPainterPath moonShape = crescent({19, 27}, 8, {3.5, -3.2}, 6.8);
        ic.halo(beads.united(moonShape));
        ic.part(beads, chainM, 1.f, 0.8f, Profile::Pillow);
        ic.shine(moonShape, QColor(90, 240, 230), 3, 1.2f);
        ic.part(moonShape, silverMetal(ic.seed(2)), 2.f, 1.5f, Profile::Pillow);
        ic.sparkle({24, 26}, 3, QColor(200, 255, 250));
        break;
    }
    case 2: { // tooth necklace
        QPainterPath teeth;
        for (int i = 0; i < 5; ++i) {
            // Positions run from 0.26 to 0.74 of the cord's length, with the longest tooth at 0.5,
            // the lowest point.
            const double t = 0.26 + i * 0.12;
            const QPointF at = chainPath.pointAtPercent(t);
            // Qt measures path angles counter-clockwise, while y grows downwards here, hence the
            // minus sign. The result is the direction along the cord; a right angle to it gives
            // the tooth's axis, flipped if it would point up.
            const double a = -chainPath.angleAtPercent(t) * kPi / 180;
            const QPointF along(std::cos(a), std::sin(a));
            const QPointF out(along.y(), -along.x());
            const QPointF down = out.y() < 0 ? -out : out;
            const double len = i == 2 ? 11 : 8.5;
            QPainterPath fang(at + along * 2);
            // The two sides use slightly different control points, and the tip is moved 0.6 along
            // the cord, so the teeth are curved rather than plain triangles.
            fang.quadTo(at + along * 1.6 + down * len * 0.6, at + down * len + along * 0.6);
            fang.quadTo(at - along * 1.2 + down * len * 0.5, at - along * 2);
            fang.closeSubpath();
            teeth = teeth.united(fang);
        }
        QPainterPath knots;
        // Beads at 0.32, 0.44, 0.56 and 0.68, exactly halfway between neighbouring teeth.
        for (int i = 0; i < 4; ++i)
            knots = knots.united(circle(chainPath.pointAtPercent(0.32 + i * 0.12), 1.3));
        ic.halo(cord.united(teeth));
        ic.part(cord, leather(QColor(140, 92, 48), ic.seed(1)), 0.6f, 0.6f);
        ic.part(teeth, theme::boneMaterial(ic.seed(2)), 1.4f, 1.2f, Profile::Pillow);
        ic.part(knots, glossy(QColor(200, 60, 40), 0.4f), 1.f, 0.8f, Profile::Pillow);
        break;
    }
    case 3: { // emerald teardrop
        QPainterPath drop(QPointF(19, 17));
        drop.cubicTo(24, 23, 26, 27, 26, 29);
        drop.cubicTo(26, 34, 12, 34, 12, 29);
        drop.cubicTo(12, 27, 14, 23, 19, 17);
        ic.halo(beads.united(drop));
        ic.part(beads, chainM, 1.f, 0.8f, Profile::Pillow);
        ic.part(drop, goldMetal(ic.seed(2)), 1.5f, 1.2f);
        // The stone is the gold drop shrunk to 0.7 around (19, 28). Its upper tip moves from y 17
        // to 20.3, and the gold that stays visible around it forms the frame.
        QTransform in;
        in.translate(19, 28);
        in.scale(0.7, 0.7);
        in.translate(-19, -28);
        const QPainterPath stone = in.map(drop);
        ic.shine(stone, QColor(60, 255, 120), 2, 0.8f);
        ic.part(stone, glossy(QColor(30, 180, 80), 0.7f), 2.f, 1.6f, Profile::Chamfer);
        ic.sparkle({17, 26}, 2.5);
        break;
    }
    default: { // the all-seeing eye
        // Two arcs from corner to corner. Their control points at y 17 and 37 put the lids at 22
        // and 32. White, iris and pupil are then laid on top in that order, the pupil with a
        // painter because it needs no relief.
        QPainterPath eye(QPointF(9, 27));
        eye.quadTo(19, 17, 29, 27);
        eye.quadTo(19, 37, 9, 27);
        ic.halo(beads.united(eye));
        ic.part(beads, chainM, 1.f, 0.8f, Profile::Pillow);
        ic.part(eye, goldMetal(ic.seed(2)), 1.6f, 1.3f);
        ic.part(ellipse({19, 27}, 6, 4.2), glossy(QColor(240, 240, 230), 0.3f), 1.f, 0.8f, Profile::Pillow);
        theme::gem(ic.img, {19, 27}, 3.2, QColor(40, 120, 255), goldMetal(ic.seed(3)));
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(5, 10, 20));
        p.drawEllipse(QPointF(19, 27), 1.2, 2.2);
        break;
    }
    }
}

// ---------------------------------------------------------------- glass

// Glass vessel: the liquid fills the shape below the level.
void glassVessel(Icon &ic, const QPainterPath &shape, double level, const QColor &liquid)
{
    QPainter p(&ic.img);
    p.setRenderHint(QPainter::Antialiasing);
    // Gradient and highlight are placed relative to these bounds, so the same code fits the five
    // bottle shapes.
    const QRectF b = shape.boundingRect();
    // Empty glass.
    p.fillPath(shape, QColor(180, 210, 230, 60));
    // Liquid.
    QPainterPath fill = shape.intersected(box(0, level, S, S));
    // The bright centre sits left of the middle and 35 % of the way from the surface to the
    // bottom. With level 18 and a bottom at 34.5 that is y 23.8.
    QRadialGradient g(QPointF(b.center().x() - b.width() * 0.2, level + (b.bottom() - level) * 0.35),
                      b.width() * 0.75);
    g.setColorAt(0.0, liquid.lighter(180));
    g.setColorAt(0.4, liquid);
    g.setColorAt(1.0, liquid.darker(300));
    p.fillPath(fill, g);
    p.setPen(QPen(liquid.lighter(200), 0.8));
    p.drawLine(QPointF(b.left(), level + 0.4), QPointF(b.right(), level + 0.4));
    p.setPen(Qt::NoPen);
    // The surface streak is a strip as wide as the icon, so it is clipped to the glass. The clip
    // is lifted again for the rim, whose outer half would otherwise be cut away.
    p.setClipPath(shape);
    p.fillPath(box(0, level - 0.2, S, 0.9), QColor(255, 255, 255, 90));
    p.setClipping(false);
    // Glass rim and highlights.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 245, 255, 150), 0.9));
    p.drawPath(shape);
    p.setPen(QPen(QColor(255, 255, 255, 210), 1.3, Qt::SolidLine, Qt::RoundCap));
    // A short bent stroke on the left side, from 62 % up to 36 % of the height. It is clipped
    // because a narrow neck can make the bounds wider than the glass at that height.
    QPainterPath hl(QPointF(b.left() + b.width() * 0.22, b.top() + b.height() * 0.62));
    hl.quadTo(b.left() + b.width() * 0.18, b.top() + b.height() * 0.45, b.left() + b.width() * 0.3,
              b.top() + b.height() * 0.36);
    p.setClipPath(shape);
    p.drawPath(hl);
}

void potion(Icon &ic, int v)
{
    static const QColor liquids[5] = {QColor(220, 30, 40), QColor(40, 90, 240), QColor(60, 200, 60),
                                      QColor(160, 60, 220), QColor(250, 190, 40)};
    QPainterPath shape, cork;
    // Height of the liquid's surface in icon units. Each variant picks one below the top of its
    // neck, so that some empty glass stays visible under the cork.
    double level = 0;
    switch (v) {
    case 0: // round flask
        shape = circle({19, 24}, 10.5).united(box(15.8, 7, 6.4, 10, 1));
        cork = box(15.3, 3, 7.4, 5, 1.5);
        level = 18;
        break;
    case 1: // square bottle
        shape = box(9, 15, 20, 20, 3).united(box(16, 6, 6, 10, 1));
        cork = box(15.4, 2.5, 7.2, 4.5, 1.5);
        level = 20;
        break;
    case 2: { // tall slender bottle
        QPainterPath s(QPointF(16.5, 9));
        s.lineTo(21.5, 9);
        s.cubicTo(21.5, 14, 26, 16, 26, 22);
        s.lineTo(26, 33);
        s.quadTo(26, 35, 24, 35);
        s.lineTo(14, 35);
        s.quadTo(12, 35, 12, 33);
        s.lineTo(12, 22);
        s.cubicTo(12, 16, 16.5, 14, 16.5, 9);
        s.closeSubpath();
        shape = s;
        cork = box(15.8, 3, 6.4, 7, 1.5);
        level = 21;
        break;
    }
    case 3: { // conical flask
        QPainterPath s(QPointF(16.5, 7));
        s.lineTo(21.5, 7);
        s.lineTo(21.5, 15);
        s.lineTo(31, 33);
        s.quadTo(31.5, 35, 29, 35);
        s.lineTo(9, 35);
        s.quadTo(6.5, 35, 7, 33);
        s.lineTo(16.5, 15);
        s.closeSubpath();
        shape = s;
        cork = box(15.8, 2.5, 6.4, 5.5, 1.5);
        level = 22;
        break;
    }
    default: { // teardrop vial with a gold cap
        QPainterPath s(QPointF(17, 10));
        s.lineTo(21, 10);
        s.cubicTo(21, 16, 28, 20, 28, 27);
        s.cubicTo(28, 32, 24, 35, 19, 35);
        s.cubicTo(14, 35, 10, 32, 10, 27);
        s.cubicTo(10, 20, 17, 16, 17, 10);
        s.closeSubpath();
        shape = s;
        cork = box(15.5, 3, 7, 7.5, 2);
        level = 20;
        break;
    }
    }
    ic.halo(shape.united(cork));
    // Just the filled part shines. The light is laid before the vessel because the glass is
    // translucent, and what lies behind it shows through.
    ic.shine(shape.intersected(box(0, level, S, S)), liquids[v], 2, 0.5f);
    glassVessel(ic, shape, level, liquids[v]);
    // The stopper comes after the glass and overlaps the top of the neck: on the round flask it
    // reaches down to y 8, while the neck begins at 7.
    if (v == 4)
        ic.part(cork, goldMetal(ic.seed(2)), 1.5f, 1.2f);
    else
        ic.part(cork, wooden(ic.seed(2), 0, QColor(120, 80, 40), QColor(190, 140, 90)), 1.5f, 1.2f,
                Profile::Pillow);
    if (v == 3) {
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(230, 200, 255, 200), 0.7));
        p.setBrush(Qt::NoBrush);
        // Fixed places instead of random ones; they lie between y 24.5 and 31, below this flask's
        // liquid level of 22.
        for (QPointF at : {QPointF(16, 29), QPointF(21, 26), QPointF(24, 31), QPointF(18, 24.5)})
            p.drawEllipse(at, 1.1, 1.1);
    }
}

void orb(Icon &ic, int v)
{
    static const QColor cores[5] = {QColor(255, 110, 20), QColor(140, 210, 255), QColor(170, 80, 255),
                                    QColor(90, 230, 60), QColor(255, 240, 170)};
    // Centre and radius are shared by halo, glow, sphere and the patterns inside. Stand and prongs
    // have fixed coordinates fitted to them, so a larger ball would need those moved as well.
    const QPointF c(19, 16.5);
    const double r = 11;
    QPainterPath stand(QPointF(12, 34));
    stand.lineTo(26, 34);
    stand.lineTo(23, 29);
    stand.lineTo(15, 29);
    stand.closeSubpath();
    QPainterPath prongs;
    // Two curved arms, mirrored by s, rise from the stand to x 8.5 and 29.5. They are painted at
    // the very end, in front of the sphere they hold.
    for (double s : {-1.0, 1.0}) {
        QPainterPath pr(QPointF(19 + s * 4, 30));
        pr.quadTo(19 + s * 11, 29, 19 + s * 10.5, 21);
        prongs = prongs.united(strokeOutline(pr, 2));
    }
    ic.halo(circle(c, r).united(stand).united(prongs));
    const Material standM = v == 1 || v == 4 ? silverMetal(ic.seed(1))
                            : v == 2         ? darkIron(ic.seed(1))
                                             : goldMetal(ic.seed(1));
    ic.part(stand, standM, 1.5f, 1.2f);
    ic.shine(circle(c, r), cores[v], 4, 0.9f);
    {
        // The painter has a block of its own so that it is closed before the prongs are embossed
        // on the same image.
        QPainter p(&ic.img);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient g(c + QPointF(-3, -3.5), r * 1.25);
        g.setColorAt(0.0, cores[v].lighter(160));
        g.setColorAt(0.45, cores[v]);
        g.setColorAt(1.0, cores[v].darker(420));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        // Patterns may run past the ball; the clip, half a unit inside the edge, cuts them off and
        // keeps the dark outline of the sphere intact.
        p.setClipPath(circle(c, r - 0.5));
        p.setBrush(Qt::NoBrush);
        // Seeded from the icon, so the random patterns of the lightning and venom orbs come out
        // the same on each run.
        Rng rng(ic.seed(9));
        switch (v) {
        case 0: // swirling flame
            p.setPen(QPen(QColor(255, 230, 120, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
            // Three nested arcs around one centre, 16, 12 and 8 units across, each starting 120
            // degrees after the one before. Qt counts arc angles in sixteenths of a degree, hence
            // the factor 16.
            for (int i = 0; i < 3; ++i)
                p.drawArc(QRectF(c.x() - 8 + i * 2, c.y() - 8 + i * 2, 16 - i * 4, 16 - i * 4),
                          (i * 120) * 16, 200 * 16);
            break;
        case 1: // frost star
            p.setPen(QPen(QColor(255, 255, 255, 210), 1.0, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i) {
                const double a = i * kPi / 3;
                const QPointF d(std::cos(a) * 7, std::sin(a) * 7);
                p.drawLine(c - d, c + d);
            }
            break;
        case 2: { // lightning
            p.setPen(QPen(QColor(240, 220, 255, 230), 1.0, Qt::SolidLine, Qt::RoundCap));
            for (int k = 0; k < 3; ++k) {
                QPointF at = c;
                const double a = k * 2.1 + 0.4;
                QPolygonF bolt{at};
                for (int i = 0; i < 4; ++i) {
                    // The two numbers are drawn in separate statements because C++ does not fix
                    // the order in which function arguments are evaluated. Drawn inside the call,
                    // they could swap between compilers and change the picture.
                    const double dy = rng.range(-1.5, 1.5);
                    const double dx = rng.range(-1.5, 1.5);
                    at += QPointF(std::cos(a) * 2.6 + dx, std::sin(a) * 2.6 + dy);
                    bolt << at;
                }
                p.drawPolyline(bolt);
            }
            break;
        }
        case 3: // venom bubbles
            p.setPen(QPen(QColor(210, 255, 180, 200), 0.8));
            for (int i = 0; i < 6; ++i) {
                // As with the lightning, one draw per statement fixes the order. Radii lie between
                // 1.2 and 2.4; a bubble far out can cross the rim and is cut by the clip.
                const double ry = 1.2 + rng.range(0, 1.2);
                const double rx = 1.2 + rng.range(0, 1.2);
                const double dy = rng.range(-5, 7);
                const double dx = rng.range(-6, 6);
                p.drawEllipse(c + QPointF(dx, dy), rx, ry);
            }
            break;
        default: // rays of light
            p.setPen(QPen(QColor(255, 255, 255, 160), 1.2, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4;
                p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 3.5,
                           c + QPointF(std::cos(a), std::sin(a)) * 9);
            }
            break;
        }
        // The reflection belongs to the surface, not to the inside, so it is painted without the
        // clip and over the pattern.
        p.setClipping(false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawEllipse(c + QPointF(-4, -4.5), 3.2, 2.2);
    }
    ic.part(prongs, standM, 1.f, 1.f);
}

// A faceted stone: each facet a polygon of its own brightness.
void facets(Icon &ic, const QList<QPolygonF> &faces, const QList<double> &light, const QColor &c)
{
    QPainter p(&ic.img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < faces.size(); ++i) {
        // A value of 1 or more mixes in white by the excess, so 1.25 means 25 % white; below 1 the
        // colour is darkened by that factor. The modulo repeats a short list of lights, which must
        // not be empty. Facets are painted in list order, later ones on top.
        const double k = light[i % light.size()];
        p.setPen(QPen(scaled(c, 0.45), 0.5));
        p.setBrush(k >= 1 ? mix(c, QColor(255, 255, 255), k - 1) : scaled(c, k));
        p.drawPolygon(faces[i]);
    }
}

void gemItem(Icon &ic, int v)
{
    switch (v) {
    case 0: { // round brilliant ruby
        const QColor c(220, 30, 50);
        const QPointF o(19, 19);
        QList<QPolygonF> faces;
        QList<double> light;
        const double R = 13, r = 6.5;
        for (int i = 0; i < 8; ++i) {
            // Starting at -112.5 degrees puts a flat side, not a corner, at the top. Each facet
            // spans 45 degrees between the outer radius 13 and the inner 6.5.
            const double a0 = (i * 45 - 112.5) * kPi / 180, a1 = ((i + 1) * 45 - 112.5) * kPi / 180;
            const QPointF p0 = o + QPointF(std::cos(a0), std::sin(a0)) * R,
                          p1 = o + QPointF(std::cos(a1), std::sin(a1)) * R;
            const QPointF q0 = o + QPointF(std::cos(a0), std::sin(a0)) * r,
                          q1 = o + QPointF(std::cos(a1), std::sin(a1)) * r;
            faces << QPolygonF({p0, p1, q1, q0});
            const double mid = (a0 + a1) / 2;
            // Brightness lies between 0.3 and 1.3 and peaks where mid is -2.3 radians, about -132
            // degrees, so the facets at the upper left are the brightest.
            light << 0.8 + 0.5 * std::cos(mid + 2.3);
        }
        QPolygonF table;
        for (int i = 0; i < 8; ++i) {
            const double a = (i * 45 - 112.5) * kPi / 180;
            table << o + QPointF(std::cos(a), std::sin(a)) * r;
        }
        QPainterPath outline;
        outline.addPolygon(faces[0]);
        for (const QPolygonF &f : faces)
            outline = outline.united([&] {
                QPainterPath q;
                q.addPolygon(f);
                q.closeSubpath();
                return q;
            }());
        ic.halo(outline);
        ic.shine(outline, c, 3, 0.7f);
        // The flat top is added last and therefore painted over the inner edges of the ring of
        // facets. It needs its own light value, or the modulo in facets would reuse the first one.
        faces << table;
        light << 1.15;
        facets(ic, faces, light, c);
        ic.sparkle({14, 13}, 4);
        break;
    }
    case 1: { // cushion sapphire
        const QColor c(40, 90, 240);
        const QPainterPath outer = box(6, 6, 26, 26, 7);
        ic.halo(outer);
        ic.shine(outer, c, 3, 0.7f);
        // No separate facets here: a chamfer 6 units wide forms the sloping sides, and a smaller,
        // lighter square on top stands for the table.
        ic.part(outer, glossy(c, 0.6f), 6.f, 3.f, Profile::Chamfer);
        ic.part(box(13, 13, 12, 12, 2), glossy(c.lighter(125), 0.6f), 1.f, 0.8f, Profile::Chamfer);
        ic.sparkle({13, 12}, 4);
        break;
    }
    case 2: { // step-cut emerald
        const QColor c(30, 170, 80);
        QList<QPolygonF> faces;
        QList<double> light;
        const QRectF outer(8, 5, 22, 28), inner(13, 10, 12, 18);
        // Lists the eight corners of a rectangle with cut corners, clockwise from the top left.
        // Facet and light lists below rely on this order.
        auto oct = [](const QRectF &r, double cut) {
            return QPolygonF({r.topLeft() + QPointF(cut, 0), r.topRight() - QPointF(cut, 0),
                              r.topRight() + QPointF(0, cut), r.bottomRight() - QPointF(0, cut),
                              r.bottomRight() - QPointF(cut, 0), r.bottomLeft() + QPointF(cut, 0),
                              r.bottomLeft() - QPointF(0, cut), r.topLeft() + QPointF(0, cut)});
        };
        const QPolygonF o = oct(outer, 5), i = oct(inner, 2.5);
        for (int k = 0; k < 8; ++k) {
            // Joins side k of the outer octagon to side k of the inner one; the modulo closes the
            // ring after the eighth. Side 0 is the top with light 1.2, side 2 the right with 0.75,
            // side 4 the bottom with 0.5 and side 6 the left with 0.85.
            faces << QPolygonF({o[k], o[(k + 1) % 8], i[(k + 1) % 8], i[k]});
            light << std::vector<double>{1.2, 1.0, 0.75, 0.6, 0.5, 0.6, 0.85, 1.1}[std::size_t(k)];
        }
        faces << i;
        light << 0.95;
        QPainterPath outline;
        outline.addPolygon(o);
        outline.closeSubpath();
        ic.halo(outline);
        ic.shine(outline, c, 3, 0.7f);
        facets(ic, faces, light, c);
        ic.sparkle({15, 11}, 3.5);
        break;
    }
    case 3: { // amethyst pear
        const QColor c(160, 60, 220);
        QPainterPath pear(QPointF(19, 3));
        pear.cubicTo(25, 11, 31, 17, 31, 24);
        pear.cubicTo(31, 31, 25, 35, 19, 35);
        pear.cubicTo(13, 35, 7, 31, 7, 24);
        pear.cubicTo(7, 17, 13, 11, 19, 3);
        ic.halo(pear);
        ic.shine(pear, c, 3, 0.7f);
        // Like the sapphire, the pear gets its cut from a wide chamfer; the lighter ellipse in its
        // lower, broader half is the flat top.
        ic.part(pear, glossy(c, 0.6f), 5.f, 3.f, Profile::Chamfer);
        ic.part(ellipse({19, 25}, 5, 5.5), glossy(c.lighter(130), 0.6f), 1.f, 0.6f, Profile::Chamfer);
        ic.sparkle({15, 19}, 3.5);
        break;
    }
    default: { // diamond in profile
        const QColor c(200, 230, 250);
        // Three facets above the girdle at y 14 and three below it, which meet at (19, 34).
        // Neighbours share their corner points exactly, so no backdrop shows between them. The six
        // lights in the call follow the same order, left to right, upper row first.
        const QPolygonF crownL({{6, 14}, {12, 7}, {15, 14}}), crownM({{12, 7}, {26, 7}, {23, 14}, {15, 14}}),
            crownR({{26, 7}, {32, 14}, {23, 14}});
        const QPolygonF pavL({{6, 14}, {15, 14}, {19, 34}}), pavM({{15, 14}, {23, 14}, {19, 34}}),
            pavR({{23, 14}, {32, 14}, {19, 34}});
        QPainterPath outline;
        outline.addPolygon(QPolygonF({{6, 14}, {12, 7}, {26, 7}, {32, 14}, {19, 34}}));
        outline.closeSubpath();
        ic.halo(outline);
        ic.shine(outline, QColor(170, 220, 255), 3, 0.8f);
        facets(ic, {crownL, crownM, crownR, pavL, pavM, pavR}, {1.1, 1.25, 0.85, 0.9, 0.7, 0.5}, c);
        ic.sparkle({13, 9}, 4);
        ic.sparkle({25, 21}, 2.5);
        break;
    }
    }
}

// ---------------------------------------------------------------- paper

Material parchment(std::uint32_t seed, const QColor &light = QColor(236, 218, 170),
                   const QColor &dark = QColor(190, 160, 104))
{
    Material m = mottled(dark, light, seed, 0.2f, 0.2f);
    m.gloss = 0.03f;
    return m;
}

void scrollItem(Icon &ic, int v)
{
    switch (v) {
    case 0:
    case 2:
    case 3: { // rolled scroll with a seal, a ribbon or dark runes
        // The green-ribboned scroll leans to the right and the other two to the left. Ribbon, seal
        // and runes are drawn around the origin and pass through the same T as the roll.
        const QTransform T = turned(v == 2 ? 35 : -35, QPointF(19, 19));
        const QPainterPath roll = box(-6, -14, 12, 28, 2);
        const QPainterPath ends = ellipse({0, -14}, 6, 2.2).united(ellipse({0, 14}, 6, 2.2));
        ic.halo(T.map(roll.united(ends)));
        const Material paper =
            v == 3 ? parchment(ic.seed(1), QColor(120, 90, 140), QColor(60, 40, 76)) : parchment(ic.seed(1));
        ic.part(T.map(roll), paper, 4.f, 2.2f, Profile::Pillow);
        // The upper end is laid over the roll as a flat oval, and a small dark oval in it suggests
        // the opening of the rolled sheet.
        ic.part(T.map(ellipse({0, -14}, 6, 2.2)), paper, 1.f, 0.8f);
        ic.hollow(T.map(ellipse({0, -14}, 2.2, 0.9)), QColor(90, 70, 40), 0.5f);
        if (v == 0) {
            ic.part(T.map(box(-6.2, -1.5, 12.4, 3)), cloth(QColor(170, 30, 30), ic.seed(2)), 0.8f, 0.8f);
            ic.part(T.map(circle({0, 0}, 3.6)), glossy(QColor(190, 20, 30), 0.3f), 2.f, 1.2f,
                    Profile::Pillow);
        } else if (v == 2) {
            ic.part(T.map(box(-6.2, -3, 12.4, 2.6)).united(T.map(box(-6.2, 1, 12.4, 2.6))),
                    cloth(QColor(40, 160, 70), ic.seed(2)), 0.8f, 0.8f);
            ic.part(T.map(leaf({0, 0}, {-7, 6}, 2)).united(T.map(leaf({0, 0}, {7, 6}, 2))),
                    cloth(QColor(40, 160, 70), ic.seed(3)), 0.8f, 0.8f);
        } else {
            QPainterPath runes;
            // Three upright strokes, 2.5 units apart, each with a short slanting branch that sits
            // 3 units lower from one stroke to the next.
            for (int i = 0; i < 3; ++i) {
                runes.moveTo(-2.5 + i * 2.5, -8);
                runes.lineTo(-2.5 + i * 2.5, 8);
                runes.moveTo(-2.5 + i * 2.5, -4 + i * 3);
                runes.lineTo(-1 + i * 2.5, -2 + i * 3);
            }
            const QPainterPath r = T.map(strokeOutline(runes, 0.9, Qt::FlatCap));
            ic.shine(r, QColor(190, 90, 255), 2, 1.8f);
            QPainter p(&ic.img);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(r, QColor(230, 190, 255));
        }
        break;
    }
    default: { // an open scroll: writing lines or a map
        // The sheet runs from y 7 to 31, and the rolls cover 4 to 9 and 29 to 34. They are painted
        // after the writing or the map, so they hide the ends of the sheet and whatever reaches
        // that far.
        const QPainterPath sheet = box(8, 7, 22, 24);
        const QPainterPath top = box(6, 4, 26, 5, 2.5), bottom = box(6, 29, 26, 5, 2.5);
        ic.halo(sheet.united(top).united(bottom));
        ic.part(sheet, parchment(ic.seed(1)), 1.f, 0.6f);
        if (v == 1) {
            QPainter p(&ic.img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(70, 50, 30, 200), 0.9));
            Rng rng(ic.seed(5));
            for (int i = 0; i < 6; ++i) {
                const double y = 11 + i * 3;
                // Line ends vary between x 21 and 27, like a ragged right margin. The generator is
                // seeded from the icon, so the lengths are the same on each run.
                const double end = 27 - rng.range(0, 6);
                p.drawLine(QPointF(11, y), QPointF(end, y));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(170, 30, 30));
            p.drawRect(QRectF(11, 10, 3, 3.5));
        } else {
            QPainter p(&ic.img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // The land and the river are partly transparent, so the grain of the parchment shows
            // through them.
            p.setBrush(QColor(90, 140, 70, 170));
            p.drawEllipse(QPointF(15, 15), 5, 4);
            p.drawEllipse(QPointF(24, 24), 5, 3.5);
            p.setBrush(QColor(60, 110, 170, 170));
            p.drawPath([] {
                QPainterPath r(QPointF(8, 22));
                r.cubicTo(14, 20, 20, 27, 30, 14);
                r.lineTo(30, 17);
                r.cubicTo(20, 30, 14, 23, 8, 25);
                r.closeSubpath();
                return r;
            }());
            p.setPen(QPen(QColor(120, 40, 30), 0.9, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawPath([] {
                // The dashed route ends at (24, 25), which is also the centre of the red cross
                // drawn next; the two have to be moved together.
                QPainterPath r(QPointF(12, 13));
                r.cubicTo(18, 16, 16, 22, 24, 25);
                return r;
            }());
            p.setPen(QPen(QColor(200, 30, 30), 1.5));
            p.drawLine(QPointF(22.5, 23.5), QPointF(25.5, 26.5));
            p.drawLine(QPointF(25.5, 23.5), QPointF(22.5, 26.5));
        }
        const Material rollM = v == 1 ? wooden(ic.seed(2), 0) : parchment(ic.seed(2));
        ic.part(top, rollM, 2.f, 1.4f, Profile::Pillow);
        ic.part(bottom, rollM, 2.f, 1.4f, Profile::Pillow);
        if (v == 1)
            ic.part(box(17.5, 31, 3, 6, 1), cloth(QColor(40, 80, 200), ic.seed(3)), 0.8f, 0.8f);
        break;
    }
    }
}

void tome(Icon &ic)
{
    // The pages are a tilted block shifted to the right of the cover. The cover is painted over
    // them later, so just the strip along its right and lower right side stays visible.
    QPainterPath pages(QPointF(10, 8));
    pages.lineTo(31, 6);
    pages.lineTo(33, 30);
    pages.lineTo(12, 33);
    pages.closeSubpath();
    QPainterPath cover(QPointF(5, 7));
    cover.lineTo(27, 4);
    cover.lineTo(29, 30);
    cover.lineTo(7, 34);
    cover.closeSubpath();
    ic.halo(pages.united(cover));
    Material paper = parchment(ic.seed(1));
    // Replaces the mottled colour but keeps parchment's other settings. The int parameters cut off
    // the fraction, so the tone changes from one whole row to the next and looks like stacked
    // leaves.
    paper.colour = [](int, int y) { return y % 2 ? QColor(226, 212, 176) : QColor(196, 178, 140); };
    ic.part(pages, paper, 1.f, 0.6f);
    ic.part(cover, leather(QColor(140, 30, 40), ic.seed(2)), 2.f, 1.6f);
    ic.part(box(5, 6, 3.5, 29).intersected(cover), leather(QColor(90, 20, 26), ic.seed(3)), 1.2f, 1.f);
    for (QPointF at : {QPointF(25.5, 6.5), QPointF(27.3, 28), QPointF(9.5, 31.5), QPointF(8.5, 8.5)}) {
        // A square of six units around a point near each corner, clipped to the cover so that the
        // metal follows its slanting edges.
        const QPainterPath corner =
            polygon({at + QPointF(-3, -3), at + QPointF(3, -3), at + QPointF(3, 3), at + QPointF(-3, 3)})
                .intersected(cover);
        ic.part(corner, goldMetal(ic.seed(4)), 1.f, 1.f);
    }
    ic.part(strokeOutline(polygon({{13, 12}, {23, 10.5}, {24.5, 26}, {14.5, 28}}), 1), goldMetal(ic.seed(5)),
            0.6f, 0.6f);
    ic.shine(circle({18.8, 19}, 3), QColor(80, 230, 210), 3, 0.8f);
    theme::gem(ic.img, {18.8, 19}, 3, QColor(50, 200, 190), goldMetal(ic.seed(6)));
}

// ---------------------------------------------------------------- catalogue

using Draw = void (*)(Icon &, int);

// One kind of item: the function that draws its five looks and a backdrop colour for each. The
// order of the table sets the picture numbers, since itemIcon divides the index by five to find
// the entry; moving a row would renumber the icons after it.
struct Column
{
    Draw draw;
    QColor backgrounds[5];
};

// clang-format off
const Column kColumns[18] = {
    {sword,      {{30, 46, 92},  {90, 24, 28},  {104, 70, 30}, {58, 26, 80},  {40, 20, 16}}},
    {axe,        {{96, 30, 24},  {44, 58, 76},  {30, 70, 40},  {110, 66, 28}, {34, 22, 44}}},
    {mace,       {{38, 52, 96},  {70, 24, 24},  {52, 62, 40},  {80, 30, 90},  {28, 60, 66}}},
    {bow,        {{34, 70, 34},  {18, 64, 72},  {50, 56, 70},  {80, 40, 26},  {74, 70, 30}}},
    {staff,      {{26, 34, 84},  {44, 60, 30},  {54, 26, 70},  {96, 28, 40},  {16, 36, 70}}},
    {wand,       {{40, 40, 60},  {30, 50, 90},  {30, 30, 36},  {70, 30, 80},  {24, 28, 66}}},
    {shield,     {{40, 70, 40},  {90, 30, 30},  {70, 40, 90},  {26, 40, 30},  {30, 40, 76}}},
    {helm,       {{86, 40, 24},  {40, 54, 80},  {80, 26, 30},  {44, 30, 80},  {60, 46, 26}}},
    {armour,     {{70, 30, 30},  {30, 50, 90},  {40, 70, 46},  {90, 30, 60},  {30, 36, 30}}},
    {cloak,      {{40, 30, 24},  {80, 60, 30},  {60, 50, 40},  {30, 50, 40},  {40, 50, 80}}},
    {glove,      {{36, 60, 80},  {80, 30, 30},  {40, 40, 90},  {40, 70, 40},  {60, 60, 26}}},
    {boots,      {{40, 60, 90},  {80, 40, 30},  {60, 30, 80},  {70, 56, 30},  {30, 60, 70}}},
    {ringItem,   {{40, 40, 80},  {80, 40, 50},  {40, 60, 50},  {60, 30, 70},  {30, 56, 80}}},
    {amulet,     {{50, 30, 70},  {20, 40, 70},  {70, 50, 30},  {70, 30, 40},  {60, 40, 20}}},
    {potion,     {{40, 40, 50},  {60, 40, 30},  {50, 30, 60},  {30, 50, 50},  {40, 30, 70}}},
    {orb,        {{60, 24, 20},  {24, 40, 70},  {40, 24, 60},  {24, 54, 30},  {70, 60, 30}}},
    {gemItem,    {{30, 40, 50},  {60, 50, 30},  {50, 30, 50},  {30, 50, 40},  {50, 40, 70}}},
    {scrollItem, {{50, 36, 24},  {30, 46, 80},  {70, 40, 30},  {30, 60, 40},  {30, 70, 60}}},
};
// clang-format on

} // namespace

QImage itemIcon(int index)
{
    // The check disappears where Qt's assertions are switched off, so callers have to keep to the
    // range themselves. A negative index would reach outside the table.
    Q_ASSERT(index >= 0 && index < vantrel::kItemIcons);
    // Index 47 gives column 9 and row 2, the blue cloak on its third backdrop. The row is passed
    // on as v, which keeps v between 0 and 4 as the five-entry tables in the item functions
    // require.
    const int column = index / 5, row = index % 5;
    // The table holds 18 columns, or indices 0 to 89. From 90 on the tome is drawn with a fixed
    // colour and seed, whatever the row, so a second index past the table would give an identical
    // picture.
    if (column >= 18) {
        Icon ic(QColor(40, 30, 60), 9000U);
        tome(ic);
        return ic.finish();
    }
    // The seed depends on the index alone, which makes the picture repeatable and independent of
    // the order in which icons are drawn. Index 47 has seed 1799.
    Icon ic(kColumns[column].backgrounds[row], std::uint32_t(1000 + index * 17));
    kColumns[column].draw(ic, row);
    return ic.finish();
}

} // namespace art
