/*
 * Paints themed ornaments (frames, sockets, gems, leaves, bones, emblems) straight onto a QImage.
 * A faction is turned into a Theme, a bundle of materials, colours and a seed, and many of the
 * drawing functions take their surfaces from it. Shapes are built as painter paths and passed to
 * emboss with a material and a relief, while glow and plain QPainter strokes add light and fine
 * detail. Nothing is kept between calls except the image itself, so the order of calls is the
 * order of layers.
 */
#include "art_theme.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace art::theme {

using namespace kit;

namespace {

constexpr double kPi = 3.14159265358979;

// With y pointing down, a positive angle turns clockwise on screen: (1, 0) rotated by 90 becomes
// (0, 1), which is downwards. branch relies on this sign.
QPointF rotated(QPointF v, double degrees)
{
    const double r = degrees * kPi / 180.0;
    return {v.x() * std::cos(r) - v.y() * std::sin(r), v.x() * std::sin(r) + v.y() * std::cos(r)};
}

// A zero vector yields (1, 0) instead of dividing by zero, so bone and spike still get a usable
// axis when their two end points coincide.
QPointF unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF(1, 0);
}

} // namespace

Material boneMaterial(std::uint32_t seed)
{
    Material m = stone(QColor(150, 136, 104), QColor(226, 214, 180), seed, 0.11f);
    // The seed is captured by value because the function object leaves this function inside the
    // material. The offset of 3 gives the bump noise a different seed from the one passed to
    // stone.
    m.bump = [seed](float x, float y) { return (fbm(x * 0.2f, y * 0.2f, seed + 3U, 3) - 0.5f) * 0.5f; };
    m.gloss = 0.1f;
    m.shininess = 8.f;
    return m;
}

Material leafMaterial(std::uint32_t seed)
{
    Material m = mottled(QColor(28, 84, 40), QColor(104, 168, 72), seed, 0.3f, 0.3f);
    m.gloss = 0.16f;
    m.shininess = 14.f;
    return m;
}

// Every faction other than NightElves gets the second theme. The initialisers are positional, so
// their order has to follow the members of Theme; swapping two materials would still compile and
// silently change the look.
Theme of(Faction faction)
{
    if (faction == Faction::NightElves) {
        Material trim = metal(QColor(150, 188, 186), 0x51A7U, 0.0, 14.0);
        trim.glossColour = QColor(200, 255, 250);
        return Theme{faction,
                     wood(QColor(14, 28, 30), QColor(34, 58, 58), 0xE1F0U, 0.0, 1.8f),
                     wood(QColor(46, 30, 20), QColor(124, 90, 58), 0xB4A2U, 0.0),
                     trim,
                     metal(QColor(206, 226, 230), 0x3A0FU, 0.0, 10.0),
                     QColor(6, 13, 15),
                     QColor(90, 235, 215),
                     QColor(50, 200, 190),
                     0xE1F0U,
                     trim,
                     trim};
    }
    Material iron = metal(QColor(84, 88, 100), 0x1D0DU, 0.0, 16.0);
    iron.gloss = 0.25f;
    const QColor gem(150, 80, 220);
    return Theme{faction,
                 stone(QColor(20, 15, 26), QColor(52, 41, 60), 0x0DEAU, 0.08f),
                 iron,
                 boneMaterial(0xB0E5U),
                 metal(QColor(120, 124, 136), 0x2F11U, 0.0, 10.0),
                 QColor(9, 6, 12),
                 QColor(130, 235, 80),
                 gem,
                 0x0DEAU,
                 boneMaterial(0x0DEAU + 5U),
                 flat(gem, 0.2f)};
}

// The fill gives each pixel a defined opaque black before anything is layered on top.
QImage canvas(QSize size)
{
    QImage img = image(size);
    img.fill(QColor(0, 0, 0));
    return img;
}

// Each field is grown by the margin and the results are merged, so close neighbours share one
// frame: with a margin of 4, fields 6 pixels apart overlap by 2 and fuse. The holes are cut only
// after all plates are joined, otherwise one field's margin could cover part of its neighbour.
void fieldPlate(QImage &img, const Theme &t, const QList<QRect> &fields, int margin)
{
    QPainterPath plate, holes;
    for (const QRect &r : fields) {
        plate = plate.united(roundedRect(QRectF(r).adjusted(-margin, -margin, margin, margin), 2.5));
        QPainterPath hole;
        hole.addRect(QRectF(r));
        holes = holes.united(hole);
    }
    emboss(img, plate.subtracted(holes), t.trim, Relief{.bevel = 2.f, .depth = 1.6f, .shadow = 0.7f});
    QPainter p(&img);
    // Runs last so that the field interiors end up plain black, whatever the embossing, including
    // its shadow, left there.
    p.fillPath(holes, QColor(0, 0, 0));
}

// The rim lies outside the inner rectangle, so the socket takes up rim extra pixels on each side
// while the inner area keeps its full size.
void socket(QImage &img, const Theme &t, const QRect &inner, int rim)
{
    const QRectF in(inner);
    const QRectF out = in.adjusted(-rim, -rim, rim, rim);
    emboss(img, ring(out, in, 2.0, 0.0), t.trim,
           Relief{.bevel = float(rim) * 0.6f, .depth = 1.5f, .shadow = 0.7f});
    Material m;
    const QColor slot = t.slot;
    const QPointF c = in.center();
    const double reach = std::max(in.width(), in.height()) * 0.75;
    // Brightness falls with distance from the centre, sampled at pixel centres. For a 40 by 40
    // socket the reach is 30, so the factor is 1.6 in the middle, about 1.07 halfway along an edge
    // and about 0.85 in a corner. The captures are copies, so the material does not refer back to
    // the theme.
    m.colour = [slot, c, reach](float x, float y) {
        const double d = std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) / reach;
        return scaled(slot, 1.6 - 0.8 * std::min(1.0, d));
    };
    m.gloss = 0.f;
    QPainterPath path;
    path.addRect(in);
    emboss(img, path, m, Relief{.bevel = 4.f, .depth = 2.5f, .profile = Profile::Pillow, .sunken = true});
}

// The bezel disc is 1.6 wider than the stone, and the stone is painted over its middle, leaving a
// thin ring. The painter is opened only after emboss and glow are done with the image; as Qt
// allows one active painter per image, callers should not hold their own open across this call.
void gem(QImage &img, QPointF centre, double radius, const QColor &colour, const Material &bezel)
{
    emboss(img, circle(centre, radius + 1.6), bezel,
           Relief{.bevel = 1.6f, .depth = 1.2f, .shadow = 0.6f, .shadowOffset = {1, 1}, .shadowBlur = 1});
    glow(img, coverage(img.size(), circle(centre, radius)), int(std::ceil(radius * 0.8)), colour, 0.8f);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The gradient starts up and to the left of the centre, so the light seems to come from there.
    // The far lower right rim is about 1.46 radii from that point, beyond the gradient's 1.3, and
    // so takes the darkest colour.
    QRadialGradient body(centre + QPointF(-radius * 0.3, -radius * 0.35), radius * 1.3);
    body.setColorAt(0.0, colour.lighter(170));
    body.setColorAt(0.45, colour);
    body.setColorAt(1.0, colour.darker(320));
    p.setBrush(body);
    p.drawEllipse(centre, radius, radius);
    // Facets: a darker lower half-crown and a bright table.
    p.setBrush(QColor(0, 0, 0, 50));
    QPainterPath lower;
    lower.moveTo(centre + QPointF(-radius * 0.95, radius * 0.05));
    lower.lineTo(centre + QPointF(radius * 0.95, radius * 0.05));
    // Qt counts arc angles anticlockwise, so a sweep of -180 from the right-hand side runs through
    // the bottom to the left and encloses the lower half.
    lower.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0, -180);
    p.drawPath(lower);
    QRadialGradient reflect(centre + QPointF(radius * 0.3, radius * 0.45), radius * 0.6);
    reflect.setColorAt(0.0, QColor(255, 255, 255, 70));
    reflect.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(reflect);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre + QPointF(-radius * 0.35, -radius * 0.4), radius * 0.28, radius * 0.2);
}

// Bevel and depth scale with the radius, so rivets of different sizes keep the same proportions.
void rivet(QImage &img, QPointF centre, double radius, const Material &metalMaterial)
{
    emboss(img, circle(centre, radius), metalMaterial,
           Relief{.bevel = float(radius),
                  .depth = float(radius) * 0.9f,
                  .profile = Profile::Pillow,
                  .shadow = 0.7f,
                  .shadowOffset = {1, 1},
                  .shadowBlur = 1});
}

void leafAt(QImage &img, QPointF base, QPointF tip, double width, std::uint32_t seed)
{
    const QPainterPath shape = leaf(base, tip, width);
    emboss(img, shape, leafMaterial(seed),
           Relief{.bevel = float(width) * 0.9f,
                  .depth = float(width) * 0.5f,
                  .profile = Profile::Pillow,
                  .shadow = 0.6f,
                  .shadowOffset = {1.2, 1.6},
                  .shadowBlur = 1});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The vein is never thinner than 0.6: a leaf of width 3 would give 0.48 and is raised, while
    // width 6 gives 0.96. It stops at 82 percent of the length, short of the tip.
    p.setPen(QPen(QColor(14, 50, 22, 170), std::max(0.6, width * 0.16), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, base + (tip - base) * 0.82);
}

// The stem is embossed first and the leaves are laid over it. Each leaf draws position, angle and
// size from one generator in that order, so adding or moving a draw alters the leaves that follow
// for the same seed.
void branch(QImage &img, const Theme &t, const QPainterPath &spine, double thickness, std::uint32_t seed,
            int leaves, double leafSize)
{
    Rng rng(seed);
    const QPainterPath body = strokeOutline(spine, thickness);
    emboss(img, body, t.frame,
           Relief{.bevel = float(thickness) * 0.5f,
                  .depth = float(thickness) * 0.45f,
                  .shadow = 0.7f,
                  .shadowOffset = {1.5, 2},
                  .shadowBlur = 2});
    for (int i = 0; i < leaves; ++i) {
        // Each leaf stays inside its own share of the spine. With 4 leaves the first lands between
        // 0.05 and 0.2 and the second between 0.3 and 0.45. With no leaves the loop never reaches
        // the division.
        const double at = (i + 0.5 + rng.range(-0.3, 0.3)) / leaves;
        const QPointF base = spine.pointAtPercent(std::clamp(at, 0.0, 1.0));
        // Qt measures path angles anticlockwise but rotated turns clockwise on screen, hence the
        // minus sign. Even leaves then lean to the left of the direction of travel and odd ones to
        // the right.
        const double angle = -spine.angleAtPercent(std::clamp(at, 0.0, 1.0));
        const double side = (i % 2 == 0) ? -1.0 : 1.0;
        const QPointF dir = rotated(QPointF(1, 0), angle + side * rng.range(40, 70));
        const double size = leafSize * rng.range(0.8, 1.15);
        leafAt(img, base, base + dir * size, size * 0.3, seed + std::uint32_t(i) * 31U);
    }
}

// Layers run from back to front: halo, trim disc, sunken night disc, crescent. The trim disc is 2
// wider than the night disc, which leaves a 2 pixel rim showing.
void moon(QImage &img, const Theme &t, QPointF centre, double radius)
{
    glow(img, coverage(img.size(), circle(centre, radius)), int(radius * 0.7), t.glow, 0.9f);
    emboss(img, circle(centre, radius + 2), t.trim, Relief{.bevel = 2.f, .depth = 1.5f, .shadow = 0.6f});
    Material night;
    night.colour = [centre, radius](float x, float y) {
        const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) / radius;
        return mix(QColor(20, 80, 90), QColor(6, 22, 30), d);
    };
    night.gloss = 0.f;
    emboss(img, circle(centre, radius), night, Relief{.bevel = 2.f, .depth = 1.5f, .sunken = true});
    // Works on a copy, so the tinted gloss applies to this crescent and the theme's detail
    // material stays unchanged.
    Material silver = t.detail;
    silver.glossColour = QColor(190, 255, 250);
    emboss(img, crescent(centre, radius * 0.82, QPointF(radius * 0.38, -radius * 0.22), radius * 0.7), silver,
           Relief{.bevel = float(radius) * 0.25f, .depth = 1.5f, .profile = Profile::Pillow});
}

// Shaft and knobs are united into one outline before embossing, so the relief follows the whole
// bone without seams. At thickness 10 the shaft is 8 wide, and each end has two knobs of radius
// 5.2 set 4.2 either side of the axis, so they overlap in the middle. The knobs reach 6.2 past the
// given end points, which callers must leave room for.
void bone(QImage &img, QPointF a, QPointF b, double thickness, std::uint32_t seed)
{
    const QPointF d = unit(b - a);
    const QPointF n(-d.y(), d.x());
    QPainterPath shaft;
    shaft.moveTo(a);
    shaft.lineTo(b);
    QPainterPath shape = strokeOutline(shaft, thickness * 0.8, Qt::FlatCap);
    const double k = thickness * 0.52;
    for (QPointF end : {a - d * thickness * 0.1, b + d * thickness * 0.1}) {
        shape = shape.united(circle(end + n * thickness * 0.42, k));
        shape = shape.united(circle(end - n * thickness * 0.42, k));
    }
    emboss(img, shape, boneMaterial(seed),
           Relief{.bevel = float(thickness) * 0.5f,
                  .depth = float(thickness) * 0.35f,
                  .shadow = 0.7f,
                  .shadowOffset = {1.5, 2},
                  .shadowBlur = 2});
}

void skull(QImage &img, const Theme &t, QPointF c, double size)
{
    QPainterPath head;
    // The cranium sits above c and reaches down to 0.34 of the size below it, while the jaw starts
    // at 0.1, so the two overlap and unite into one shape. Overall the skull spans from 0.58 above
    // c to 0.5 below.
    head.addEllipse(QPointF(c.x(), c.y() - size * 0.12), size * 0.5, size * 0.46);
    QPainterPath jaw =
        roundedRect(QRectF(c.x() - size * 0.3, c.y() + size * 0.1, size * 0.6, size * 0.4), size * 0.12);
    head = head.united(jaw);
    emboss(img, head, boneMaterial(t.seed + 91U),
           Relief{.bevel = float(size) * 0.2f,
                  .depth = float(size) * 0.15f,
                  .profile = Profile::Pillow,
                  .shadow = 0.7f,
                  .shadowOffset = {1.5, 2},
                  .shadowBlur = 2});
    QPainterPath holes;
    holes.addEllipse(QPointF(c.x() - size * 0.2, c.y() + size * 0.02), size * 0.14, size * 0.12);
    holes.addEllipse(QPointF(c.x() + size * 0.2, c.y() + size * 0.02), size * 0.14, size * 0.12);
    holes = holes.united(polygon({{c.x(), c.y() + size * 0.14},
                                  {c.x() - size * 0.06, c.y() + size * 0.26},
                                  {c.x() + size * 0.06, c.y() + size * 0.26}}));
    emboss(img, holes, flat(QColor(14, 10, 12), 0.f),
           Relief{.bevel = float(size) * 0.08f, .depth = 1.2f, .sunken = true});
    // These small circles are not painted themselves; they only serve as the mask for the glow.
    // That comes after the sockets are sunk, so the light lies on top of them.
    QPainterPath eyes;
    eyes.addEllipse(QPointF(c.x() - size * 0.2, c.y() + size * 0.03), size * 0.05, size * 0.05);
    eyes.addEllipse(QPointF(c.x() + size * 0.2, c.y() + size * 0.03), size * 0.05, size * 0.05);
    glow(img, coverage(img.size(), eyes), int(std::max(1.0, size * 0.12)), t.glow, 2.5f);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 50, 40, 200), std::max(0.6, size * 0.03)));
    // Five lines from -0.2 to 0.2 of the size mark the teeth, staying within the jaw's half width
    // of 0.3 and ending above its lower edge.
    for (int i = -2; i <= 2; ++i) {
        const double x = c.x() + i * size * 0.1;
        p.drawLine(QPointF(x, c.y() + size * 0.32), QPointF(x, c.y() + size * 0.46));
    }
}

// n is half the width, at right angles to the axis. A straight taper would have 0.45 of n left at
// 55 percent of the length; the control points use 0.55, so the sides bulge slightly before
// meeting at the tip.
void spike(QImage &img, QPointF base, QPointF tip, double width, const Material &m)
{
    const QPointF d = unit(tip - base);
    const QPointF n(-d.y() * width * 0.5, d.x() * width * 0.5);
    QPainterPath p(base + n);
    p.quadTo(base + (tip - base) * 0.55 + n * 0.55, tip);
    p.quadTo(base + (tip - base) * 0.55 - n * 0.55, base - n);
    p.closeSubpath();
    emboss(img, p, m,
           Relief{.bevel = float(width) * 0.5f,
                  .depth = float(width) * 0.35f,
                  .profile = Profile::Chamfer,
                  .shadow = 0.6f,
                  .shadowOffset = {1.2, 1.5},
                  .shadowBlur = 1});
}

// All strokes are gathered in one path, so the glow and the crisp line drawn over it match
// exactly. The seed decides the shapes.
void runes(QImage &img, const Theme &t, const QRectF &area, int count, std::uint32_t seed)
{
    Rng rng(seed);
    QPainterPath strokes;
    const double cell = area.width() / count;
    for (int i = 0; i < count; ++i) {
        const double x0 = area.left() + i * cell + cell * 0.2;
        const double w = cell * 0.6, h = area.height();
        // A vertical stave with two or three slanted twigs.
        const double sx = x0 + w * (rng.below(2) ? 0.3 : 0.5);
        strokes.moveTo(sx, area.top());
        strokes.lineTo(sx, area.top() + h);
        const int twigs = 1 + rng.below(3);
        for (int k = 0; k < twigs; ++k) {
            const double y = area.top() + h * rng.range(0.05, 0.7);
            const double dir = rng.below(2) ? 1.0 : -1.0;
            strokes.moveTo(sx, y);
            // Twigs stay inside their own cell: in a cell 10 wide, w is 6, the stave stands at 3.8
            // or 5 and a twig reaches 3.3 sideways, so strokes lie between 0.5 and 8.3. Vertically
            // a twig can end up to a quarter of the height above the area.
            strokes.lineTo(sx + dir * w * 0.55, y + h * rng.range(-0.3, 0.3));
        }
    }
    const Plane cover = strokeCoverage(img.size(), strokes, 1.1, Qt::FlatCap, Qt::MiterJoin);
    glow(img, cover, 2, t.glow, 1.6f);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(t.glow.lighter(130), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(strokes);
}

// Paints the sunken disc and its rim first, then the blade, and the hilt last so that the guard
// covers the root of the blade. The rim lies 1.5 outside r.
void swordEmblem(QImage &img, const Theme &t, QPointF c, double r)
{
    emboss(img, circle(c, r), flat(t.slot, 0.f), Relief{.bevel = 3.f, .depth = 2.f, .sunken = true});
    emboss(img,
           ring(QRectF(c.x() - r - 1.5, c.y() - r - 1.5, 2 * r + 3, 2 * r + 3),
                QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), r + 1.5, r),
           t.trim, Relief{.bevel = 1.2f, .depth = 1.f, .shadow = 0.5f});
    // Blade from lower left to upper right.
    const QPointF d = unit(QPointF(1, -1));
    const QPointF n(-d.y(), d.x());
    // Positions are fractions of r along the diagonal: the tip is at 0.78, the guard at -0.55 and
    // the pommel's centre at -0.91. With its radius of 0.1 the pommel just meets the rim, so
    // lengthening the grip would push it over.
    const QPointF hilt = c - d * r * 0.55;
    const QPointF tip = c + d * r * 0.78;
    QPainterPath blade = polygon({hilt + n * r * 0.14, tip - d * r * 0.2 + n * r * 0.14, tip,
                                  tip - d * r * 0.2 - n * r * 0.14, hilt - n * r * 0.14});
    QPainterPath g;
    g.moveTo(hilt + n * r * 0.4);
    g.lineTo(hilt - n * r * 0.4);
    const QPainterPath guard = strokeOutline(g, r * 0.16);
    QPainterPath grip;
    grip.moveTo(hilt);
    grip.lineTo(hilt - d * r * 0.3);
    QPainterPath gripShape = strokeOutline(grip, r * 0.14).united(circle(hilt - d * r * 0.36, r * 0.1));
    emboss(img, blade, t.detail,
           Relief{.bevel = float(r) * 0.14f, .depth = 1.f, .profile = Profile::Chamfer, .shadow = 0.6f});
    emboss(img, guard.united(gripShape), t.emblemGrip, Relief{.bevel = 1.f, .depth = 0.8f, .shadow = 0.6f});
}

void shieldEmblem(QImage &img, const Theme &t, QPointF c, double r)
{
    emboss(img, circle(c, r), flat(t.slot, 0.f), Relief{.bevel = 3.f, .depth = 2.f, .sunken = true});
    emboss(img,
           ring(QRectF(c.x() - r - 1.5, c.y() - r - 1.5, 2 * r + 3, 2 * r + 3),
                QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), r + 1.5, r),
           t.trim, Relief{.bevel = 1.2f, .depth = 1.f, .shadow = 0.5f});
    // The top corners lie at 0.62 r both across and up, about 0.88 r from the centre, and the
    // point is 0.72 r below it, so the shield stays within the disc.
    const double w = r * 0.62, top = c.y() - r * 0.62, bottom = c.y() + r * 0.72;
    QPainterPath s;
    s.moveTo(c.x() - w, top);
    s.lineTo(c.x() + w, top);
    s.lineTo(c.x() + w, c.y());
    // The sides run straight down to the centre line, then two mirrored curves meet at the point.
    // Both control points must stay at the same height to keep the shield symmetrical.
    s.quadTo(c.x() + w, bottom - r * 0.25, c.x(), bottom);
    s.quadTo(c.x() - w, bottom - r * 0.25, c.x() - w, c.y());
    s.closeSubpath();
    emboss(img, s, t.detail, Relief{.bevel = float(r) * 0.2f, .depth = 1.2f, .shadow = 0.6f});
    emboss(img, circle(QPointF(c.x(), c.y() - r * 0.02), r * 0.2), t.emblemBoss,
           Relief{.bevel = float(r) * 0.2f, .depth = 1.f, .profile = Profile::Pillow});
}

} // namespace art::theme
