// The three section backgrounds of the lower band.
#include "art.h"
#include "art_kit.h"
#include "art_theme.h"

#include "assets/picture_manifest.h"
#include "ui/parts/panel_elements.h"
#include "ui/window/window_description.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <iterator>

namespace art {

using namespace kit;
using theme::Theme;

namespace {

// What sets one faction's sections apart: its drawings where the factions
// differ, and their colours. Each faction is one row of kSectionArt.
struct MapColours
{
    // Low ground mixes grassA and grassB by noise, and raised ground runs from grassB toward high.
    // Water is shallow at its rim and deep inside.
    QColor grassA, grassB, high, dirt, tree, deep, shallow;
    QColor ownBase, enemyBase; // the players' colours; the own units wear theirs
};

// The rows of kSectionArt fill these members by position, so a member added or moved here needs
// the same change in each row. The function pointers are called without a null check, so a row may
// leave none of them out.
struct SectionArt
{
    // x0 and x1 are the span to cover and y is the beam's centre line. The drawings run past both
    // ends of the span.
    void (*beam)(QImage &img, const Theme &t, double x0, double x1, double y, double thickness,
                 std::uint32_t seed);
    // x is the post's centre line. The drawings continue 10 units below y1, so a post that ends at
    // the picture's lower edge shows no foot.
    void (*post)(QImage &img, const Theme &t, double x, double y0, double y1, double width,
                 std::uint32_t seed);
    QPainterPath (*engraving)(const QRectF &area, Rng &rng);
    double engravingWidth;
    QColor engravingColour;
    float engravingDepth;
    void (*crestEnds)(QImage &img, const Theme &t);
    // Receives the plain plate and returns it joined with the faction's end pieces, so the whole
    // outline is lit as one relief.
    QPainterPath (*cartouche)(const QPainterPath &plate);
    void (*centreDressing)(QImage &img, const Theme &t);
    std::uint32_t mapSeed;
    MapColours map;
    bool blight; // blight spreads around the base at the lower right
    QPainterPath (*buttonShape)(QPointF centre);
    QColor buttonFace;
    // bottom lies below the picture, so the housing's lower edge stays out of sight.
    QPainterPath (*mapHousing)(double bottom);
    void (*mapCrest)(QImage &img, const Theme &t);
    QColor abilityLight, abilityDark;
    void (*abilitiesDressing)(QImage &img, const Theme &t, double height);
};

// Declared ahead because the table behind it names the drawing functions and so has to follow them
// at the end, while the code in between already needs its row.
const SectionArt &sectionArt(Faction faction);

// Rectangles are in the window's coordinates. An unknown name ends the program through qFatal(),
// so renaming an element in the window description stops the tool instead of misplacing the art.
QRect elementRect(const char *name)
{
    for (const vantrel::ElementSpec &element : vantrel::windowElements()) {
        if (qstrcmp(element.name, name) == 0)
            return element.rect;
    }
    qFatal("the window has no element %s", name);
}

// The centre section's picture element of the faction.
const char *centrePicture(Faction faction)
{
    return vantrel::sectionElement(vantrel::PanelSection::Centre, art::factionIndex(faction));
}

// Where the program places its widgets on a centre section, in the section
// picture's pixels, as the window description gives them.
struct CentreLayout
{
    explicit CentreLayout(Faction faction) : section(elementRect(centrePicture(faction)))
    {
        // The slots are filled in the constructor's body, when section is already set; items[i]
        // keeps the index of kItemSlots[i].
        for (int i = 0; i < vantrel::kItemSlotCount; ++i)
            items[i] = place(vantrel::kItemSlots[i].slot);
    }
    // The part of an element that lies on the section.
    QRect place(const char *name) const
    {
        // Cuts the element to the section, then makes it relative to the section's corner. With a
        // section at (200, 600), an element at (210, 620) ends up at (10, 20). An element wholly
        // outside gives an empty rectangle.
        return (elementRect(name) & section).translated(-section.topLeft());
    }

    // Must stay the first member: members are initialised in the order of their declaration, and
    // the initialisers below call place(), which reads section.
    const QRect section;
    const QRect credit = place("Label2");
    const QRect portrait = place("Image108");
    const QRect name = place("Edit10");
    const QRect level = place("Edit7");
    const QRect hitPoints = place("Edit8");
    const QRect mana = place("Edit9");
    const QRect damage = place("Edit1");
    const QRect damageBonus = place("Edit11");
    const QRect armour = place("Edit2");
    const QRect armourBonus = place("Edit12");
    const QRect attributeIcon = place("Image39");
    const QRect attributes[3] = {place("Edit3"), place("Edit4"), place("Edit5")};
    // The element numbers do not run in order here. centreSection() lists entry i straight after
    // attributes[i], so the two arrays have to keep matching.
    const QRect attributeBonus[3] = {place("Edit13"), place("Edit15"), place("Edit14")};
    const QRect speed = place("Edit6");
    // The item slots in reading order.
    QRect items[vantrel::kItemSlotCount];
};

// A weapon or armour emblem stands left of its statistic's field.
QPointF emblemBeside(const QRect &field)
{
    return QPointF(field.left() - 12.5, field.top() + 3.5);
}

QPainterPath rectPath(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

// A horizontal beam across the top of a section, with its faction's dressing.
void elvenBeam(QImage &img, const Theme &t, double x0, double x1, double y, double thickness,
               std::uint32_t seed)
{
    // The spine starts 10 units before x0 and ends 10 after x1. A span of 240 gives 240 / 60 + 1 =
    // 5 bends of 260 / 5 = 52 units each; the added one keeps a short beam from dividing by zero.
    QPainterPath spine(QPointF(x0 - 10, y));
    const int bends = int((x1 - x0) / 60) + 1;
    const double step = (x1 - x0 + 20) / bends;
    Rng rng(seed);
    for (int i = 0; i < bends; ++i) {
        const double a = x0 - 10 + step * i;
        // sway2 is drawn before sway1, each in its own statement; exchanging them would reshape
        // the beam for the same seed. Each bend starts and ends at y, so only its middle wanders.
        const double sway2 = rng.range(-1.8, 1.8);
        const double sway1 = rng.range(-1.8, 1.8);
        spine.cubicTo(a + step * 0.33, y + sway1, a + step * 0.66, y + sway2, a + step, y);
    }
    theme::branch(img, t, spine, thickness, seed, 0, 0);
}

void undeadBeam(QImage &img, const Theme &t, double x0, double x1, double y, double thickness,
                std::uint32_t seed)
{
    // The slab reaches 4 units past both ends, so a beam across the whole picture has its ends
    // outside it.
    emboss(img, rectPath(QRectF(x0 - 4, y - thickness / 2, x1 - x0 + 8, thickness)), t.frame,
           Relief{.bevel = 2.5f, .depth = 2.f, .shadow = 0.8f, .shadowOffset = {0, 2}, .shadowBlur = 2});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawLine(QPointF(x0, y + 0.5), QPointF(x1, y + 0.5));
    // Qt allows one active painter on an image, so this one is ended before the rivets are drawn
    // on the same image.
    p.end();
    // Rivets start 14 units in and repeat every 34: a beam from 0 to 100 gets them at 14, 48 and
    // 82.
    for (double x = x0 + 14; x < x1; x += 34)
        theme::rivet(img, QPointF(x, y), 1.6, t.detail);
}

void elfSprigs(QImage &img, const std::vector<std::pair<QPointF, double>> &spots, std::uint32_t seed)
{
    Rng rng(seed);
    for (const auto &[at, size] : spots) {
        // One tilt per spot turns the whole fan by up to 20 degrees, so the sprigs do not look
        // stamped.
        const double lean = rng.range(-20, 20);
        for (int k = -2; k <= 2; ++k) {
            // The five leaves are 30 degrees apart around straight up, which is -90 degrees
            // because y grows downward.
            const double a = (lean + k * 30 - 90) * 3.14159265 / 180;
            // The middle leaf has the full length, its neighbours 0.85 of it and the outer two
            // 0.62: a sprig of size 10 has leaves of 10, 8.5 and 6.2.
            const double len = size * (k == 0 ? 1.0 : std::abs(k) == 1 ? 0.85 : 0.62);
            theme::leafAt(img, at, at + QPointF(std::cos(a), std::sin(a)) * len, len * 0.3,
                          seed + std::uint32_t(k + 7));
        }
    }
}

// A thin vine winding down a post, with leaves at its turns.
void vine(QImage &img, double x, double y0, double y1, double amplitude, std::uint32_t seed)
{
    // The stem follows a sine in steps of one unit. At 0.22 radians per unit a full wave takes
    // about 28.6 units.
    QPainterPath stem(QPointF(x, y0));
    for (double y = y0; y <= y1; y += 1)
        stem.lineTo(x + amplitude * std::sin((y - y0) * 0.22), y);
    Material green = mottled(QColor(36, 66, 28), QColor(96, 130, 56), seed, 0.3f, 0.3f);
    emboss(img, strokeOutline(stem, 1.8), green,
           Relief{.bevel = 0.9f, .depth = 0.9f, .shadow = 0.7f, .shadowOffset = {1, 1.5}, .shadowBlur = 1});
    int k = 0;
    // The first leaf sits a quarter wave down, about 7.1 units, and the others follow at half
    // waves of about 14.3, so each grows where the stem swings out farthest. The constants repeat
    // the stem's 0.22 and must change with it.
    for (double y = y0 + 3.14159 / 2 / 0.22; y < y1 - 4; y += 3.14159 / 0.22, ++k) {
        // The sign of the sine tells which way the stem bulges here, so the leaf points outward;
        // the sides alternate, beginning with the right.
        const double side = std::sin((y - y0) * 0.22) > 0 ? 1.0 : -1.0;
        const QPointF base(x + amplitude * side, y);
        theme::leafAt(img, base, base + QPointF(side * 6.5, -3.5 + (k % 2) * 2), 2.2,
                      seed + std::uint32_t(k) * 7U);
    }
}

void elvenPost(QImage &img, const Theme &t, double x, double y0, double y1, double width, std::uint32_t seed)
{
    QPainterPath spine(QPointF(x, y0));
    spine.cubicTo(x - 1.5, y0 + (y1 - y0) * 0.3, x + 1.5, y0 + (y1 - y0) * 0.6, x, y1 + 10);
    theme::branch(img, t, spine, width, seed, 0, 0);
    // The vine goes on after the trunk so that it lies over the wood. It swings 0.45 of the width
    // to each side, 3.6 units on a post 8 wide.
    vine(img, x, y0 + 6, y1, width * 0.45, seed + 5U);
}

void undeadPost(QImage &img, const Theme &t, double x, double y0, double y1, double width, std::uint32_t seed)
{
    // The rectangle is centred on x and goes 10 units below y1, which takes its lower bevel off
    // the picture.
    emboss(img, rectPath(QRectF(x - width / 2, y0, width, y1 - y0 + 10)), t.frame,
           Relief{.bevel = 2.f, .depth = 2.f, .shadow = 0.8f, .shadowOffset = {2, 0}, .shadowBlur = 2});
    for (double y = y0 + 8; y < y1 - 4; y += 22)
        theme::rivet(img, QPointF(x, y), 1.8, t.detail);
}

// The faint carved pattern of a section body: carved waves, like grain
// that flows around knots, or mortar between stone blocks.
QPainterPath elvenGrain(const QRectF &area, Rng &rng)
{
    QPainterPath lines;
    int row = 0;
    for (double y = area.top() + 6; y < area.bottom(); y += 9, ++row) {
        QPainterPath wave(QPointF(area.left(), y));
        // Each row shifts its wave by 0.9 plus a random bit, so neighbouring lines are not
        // parallel. The two sines below add up to at most 3.4 units either way, so rows 9 units
        // apart cannot cross.
        const double phase = row * 0.9 + rng.range(0, 0.3);
        for (double x = area.left(); x <= area.right(); x += 2)
            wave.lineTo(x, y + 2.2 * std::sin(x * 0.06 + phase) + 1.2 * std::sin(x * 0.023 + row));
        lines.addPath(wave);
    }
    return lines;
}

// The generator is left unnamed because the pattern is regular; the parameter is there to fit
// SectionArt's engraving pointer.
QPainterPath undeadMortar(const QRectF &area, Rng &)
{
    QPainterPath lines;
    const double rowH = 17;
    int row = 0;
    for (double y = area.top(); y < area.bottom(); y += rowH, ++row) {
        lines.moveTo(area.left(), y);
        lines.lineTo(area.right(), y);
        // Every second row moves by 19, half a block of 38, so the upright joints of one row fall
        // at the middle of the blocks above and below.
        const double off = (row % 2) * 19.0;
        for (double x = area.left() + off; x < area.right(); x += 38) {
            lines.moveTo(x, y);
            // The last row may be cut short, and its joints then stop at the area's lower edge.
            lines.lineTo(x, std::min(y + rowH, area.bottom()));
        }
    }
    return lines;
}

void bodyEngraving(QImage &img, const Theme &t, const QRectF &area, std::uint32_t seed)
{
    const SectionArt &art = sectionArt(t.faction);
    Rng rng(seed);
    // All lines go into one coverage plane, so where strokes meet the groove is cut once and not
    // twice as dark. The plane is sized in pixels, as emboss() reads it pixel by pixel with the
    // image.
    const Plane cover = strokeCoverage(img.size(), art.engraving(area, rng), art.engravingWidth);
    emboss(img, cover, flat(art.engravingColour, 0.f),
           Relief{.bevel = 1.f, .depth = art.engravingDepth, .sunken = true});
}

// The crest's ends beside the credit.
void elvenCrestEnds(QImage &img, const Theme &t)
{
    for (double side : {-1.0, 1.0}) {
        // 181.5 is the middle of the credit crest, whose foot runs from 82 to 281 in
        // centreSection(). The leaves thus start at 99.5 and 263.5 and fan outward, each longer
        // and lower than the one before.
        const QPointF base(181.5 + side * 82, 12);
        for (int k = 0; k < 3; ++k)
            theme::leafAt(img, base, base + QPointF(side * (5 + k * 3), -7 + k * 4), 2.4,
                          t.seed + 40U + std::uint32_t(k));
    }
}

void undeadCrestEnds(QImage &img, const Theme &t)
{
    for (double side : {-1.0, 1.0}) {
        // The tip lies above the picture's upper edge and is cut off there. The rivet is drawn
        // second so that it sits over the spike's root.
        theme::spike(img, QPointF(181.5 + side * 83, 13), QPointF(181.5 + side * 89, -1), 6,
                     theme::boneMaterial(77U));
        theme::rivet(img, QPointF(181.5 + side * 83, 14), 2.2, t.detail);
    }
}

// The name and level cartouche's ends.
QPainterPath elvenCartouche(const QPainterPath &plate)
{
    // The numbers follow the plate in centreSection(), which spans 102 to 282 with its middle at y
    // = 58.5. Each leaf starts 6 units inside the plate, so the union gives one unbroken outline.
    return plate.united(leaf(QPointF(108, 58.5), QPointF(94, 58.5), 9))
        .united(leaf(QPointF(276, 58.5), QPointF(290, 58.5), 9));
}

QPainterPath undeadCartouche(const QPainterPath &plate)
{
    // Each triangle's base lies 2 units inside the plate, so that the point merges with it. The
    // points are centred on y = 58.5 like the plate.
    return plate.united(polygon({{104, 44}, {93, 58.5}, {104, 73}}))
        .united(polygon({{280, 44}, {291, 58.5}, {280, 73}}));
}

// The centre section's dressing above everything else.
void elvenCentreDressing(QImage &img, const Theme &t)
{
    // These spots are fixed positions over the beam at y = 19 and the two housings, so they need
    // moving along with those shapes.
    theme::moon(img, t, QPointF(43, 34), 8);
    theme::gem(img, QPointF(342, 30), 5, t.gem, t.trim);
    elfSprigs(img, {{{24, 16}, 10}, {{72, 15}, 9}, {{280, 17}, 8}, {{318, 16}, 10}, {{376, 15}, 9}},
              t.seed + 9U);
}

void undeadCentreDressing(QImage &img, const Theme &t)
{
    theme::skull(img, t, QPointF(43, 32), 18);
    theme::gem(img, QPointF(342, 30), 5, t.gem, t.frame);
    // Each x also serves as the seed of its bone, so the spikes differ from one another but come
    // out alike on every run.
    for (double x : {12.0, 30.0, 58.0, 76.0, 300.0, 320.0, 364.0, 384.0})
        theme::spike(img, QPointF(x, 16), QPointF(x, 4), 6, theme::boneMaterial(std::uint32_t(x)));
    theme::runes(img, t, QRectF(136, 24, 92, 9), 9, t.seed + 7U);
}

} // namespace

QImage centreSection(Faction faction, QSize size)
{
    // Sockets and field plates follow the window description, while housings, posts and the
    // cartouche are placed by fixed numbers. When a widget moves, the shapes around it have to be
    // moved by hand.
    const CentreLayout layout(faction);
    const Theme t = theme::of(faction);
    QImage img = theme::canvas(size);
    const double W = size.width(), H = size.height();
    const double bottom = H + 8; // shapes run off the lower edge
    const SectionArt &art = sectionArt(faction);

    // Body and its carving.
    emboss(img, rectPath(QRectF(0, 18, W, bottom - 18)), t.panel, Relief{.bevel = 2.f, .depth = 1.f});
    // The carving goes on the bare panel before anything stands on it; the later shapes cover it,
    // which leaves it visible only in the gaps.
    bodyEngraving(img, t, QRectF(0, 24, W, H - 24), t.seed + 1U);
    vignette(img, QRect(0, 18, int(W), int(H) - 18), 0.5f, 14.f);

    // Credit crest at the top.
    {
        QPainterPath crest;
        crest.moveTo(82, 22);
        crest.cubicTo(96, 20, 96, 3, 104, 0);
        crest.lineTo(259, 0);
        crest.cubicTo(267, 3, 267, 20, 281, 22);
        crest.closeSubpath();
        emboss(img, crest, t.frame, Relief{.bevel = 3.f, .depth = 2.f, .shadow = 0.8f});
        // A dark recess for the label, without bright edges next to its text.
        QPainterPath recess = rectPath(QRectF(layout.credit).adjusted(-7, -4, 7, 4));
        emboss(img, recess, flat(QColor(6, 8, 9), 0.f), Relief{.bevel = 3.f, .depth = 2.f, .sunken = true});
        QPainter p(&img);
        p.fillRect(layout.credit.adjusted(-1, 0, 1, 1), QColor(0, 0, 0));
        // p is still in scope here, and crestEnds draws on the same image, so the painter is ended
        // by hand.
        p.end();
        art.crestEnds(img, t);
    }

    // Drawn after the body and the crest, the 9 unit beam covers roughly y 14.5 to 23.5 and so
    // hides the body's upper edge at 18 and the crest's foot at 22.
    art.beam(img, t, 0, W, 19, 9, t.seed + 2U);
    // At width 8 this post takes about 86 to 94, beside the portrait housing that ends at 85. The
    // next one takes about 288 to 296, just before the inventory housing at 298.
    art.post(img, t, 90, 22, H, 8, t.seed + 3U);
    art.post(img, t, 292, 22, H, 8, t.seed + 4U);
    art.post(img, t, W - 6, 22, H, 10, t.seed + 5U);

    // Portrait housing: frame, portrait window and the two bars.
    {
        QPainterPath housing = roundedRect(QRectF(1, 46, 84, bottom - 46), 5);
        emboss(img, housing, t.frame, Relief{.bevel = 3.f, .depth = 2.f, .shadow = 0.8f});
        // One plate frames the portrait and both bars: the hit point bar's rectangle is stretched
        // 30 units downward to take in the mana bar below it.
        QPainterPath plate = roundedRect(QRectF(layout.portrait).adjusted(-5, -5, 5, 5), 3)
                                 .united(roundedRect(QRectF(layout.hitPoints).adjusted(-3, -3, 3, 30), 2));
        // The windows are cut out before the trim is lit, so the bevel follows their edges too.
        // The same path is then filled with black for the program's widgets to lie on.
        QPainterPath holes = rectPath(QRectF(layout.portrait))
                                 .united(rectPath(QRectF(layout.hitPoints)))
                                 .united(rectPath(QRectF(layout.mana)));
        emboss(img, plate.subtracted(holes), t.trim, Relief{.bevel = 2.5f, .depth = 2.f, .shadow = 0.7f});
        QPainter p(&img);
        p.fillPath(holes, QColor(0, 0, 0));
    }
    theme::socket(img, t, layout.portrait, 0);

    // Name and level cartouche.
    {
        const QPainterPath plate = art.cartouche(roundedRect(QRectF(102, 40, 180, 37), 4));
        emboss(img, plate, t.frame, Relief{.bevel = 2.5f, .depth = 2.f, .shadow = 0.8f});
        theme::fieldPlate(img, t, {layout.name, layout.level}, 2);
    }

    // Statistics.
    theme::swordEmblem(img, t, emblemBeside(layout.damage), 9.5);
    theme::shieldEmblem(img, t, emblemBeside(layout.armour), 9.5);
    theme::fieldPlate(img, t, {layout.damage, layout.damageBonus}, 3);
    theme::fieldPlate(img, t, {layout.armour, layout.armourBonus}, 3);
    {
        // Speed, the three attributes and their bonuses are gathered into one list so that a
        // single call can lay one plate behind all seven fields.
        QList<QRect> fields{layout.speed};
        for (int i = 0; i < 3; ++i)
            fields << layout.attributes[i] << layout.attributeBonus[i];
        theme::fieldPlate(img, t, fields, 3);
        theme::socket(img, t, layout.attributeIcon, 2);
    }

    // Inventory.
    {
        QPainterPath housing = roundedRect(QRectF(298, 38, 88, bottom - 38), 5);
        emboss(img, housing, t.frame, Relief{.bevel = 3.f, .depth = 2.f, .shadow = 0.8f});
        for (const QRect &slot : layout.items)
            theme::socket(img, t, slot, 2);
    }

    // Faction dressing.
    art.centreDressing(img, t);
    return img;
}

namespace {

// A seeded little map, drawn pixel by pixel at its final size.
QImage terrainMap(const Theme &t, int side)
{
    // The map's seed comes from the faction's row and not from the theme, so the terrain can be
    // changed without touching the rest of the section.
    const SectionArt &art = sectionArt(t.faction);
    const std::uint32_t seed = art.mapSeed;
    QImage map = image({side, side});
    // Shapes are fractions of the side in units, whereas the coverage planes are made at
    // map.size(), in pixels, so that the loop below can index them with x and y directly.
    const double s = side;
    // A river from the upper right to the lower left.
    QPainterPath river(QPointF(s * 0.98, s * 0.08));
    river.cubicTo(s * 0.7, s * 0.3, s * 0.75, s * 0.55, s * 0.5, s * 0.55);
    river.cubicTo(s * 0.25, s * 0.55, s * 0.3, s * 0.8, s * 0.02, s * 0.95);
    const Plane water = strokeCoverage(map.size(), river, s * 0.055);
    QPainterPath lake;
    lake.addEllipse(QPointF(s * 0.78, s * 0.78), s * 0.09, s * 0.06);
    const Plane lakeCover = coverage(map.size(), lake);
    // Roads between the two bases, the centre and the camps.
    QPainterPath roads(QPointF(s * 0.16, s * 0.16));
    // The three roads begin or end at 0.16 and 0.84 of the side, where the bases are drawn later;
    // moving a base means moving these ends as well.
    roads.cubicTo(s * 0.3, s * 0.4, s * 0.4, s * 0.45, s * 0.5, s * 0.5);
    roads.cubicTo(s * 0.62, s * 0.56, s * 0.7, s * 0.7, s * 0.84, s * 0.84);
    roads.moveTo(s * 0.16, s * 0.16);
    roads.cubicTo(s * 0.5, s * 0.2, s * 0.75, s * 0.15, s * 0.85, s * 0.35);
    roads.moveTo(s * 0.84, s * 0.84);
    roads.cubicTo(s * 0.5, s * 0.85, s * 0.25, s * 0.85, s * 0.15, s * 0.65);
    const Plane road = strokeCoverage(map.size(), roads, 3.2);

    const QColor grassA = art.map.grassA;
    const QColor grassB = art.map.grassB;
    const QColor high = art.map.high;
    const QColor dirt = art.map.dirt;
    const QColor tree = art.map.tree;
    const QColor deep = art.map.deep;
    const QColor shallow = art.map.shallow;
    const QColor blight = QColor(74, 40, 92);

    const int pixels = map.width();
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            const float fx = unitAt(x), fy = unitAt(y);
            // The ground has two levels, split at a height of 0.62. Above it the tint grows with
            // the height: 0.72 gives (0.72 - 0.62) * 4, or 0.4 of the way from grassB to high.
            const float h = fbm(fx * 0.03f, fy * 0.03f, seed, 4);
            const int level = h > 0.62f ? 1 : 0;
            QColor c = level ? mix(grassB, high, (h - 0.62) * 4)
                             : mix(grassA, grassB, fbm(fx * 0.09f, fy * 0.09f, seed + 4U, 3));
            // Cliff edges where the level changes.
            const float hr = fbm((fx + 1) * 0.03f, fy * 0.03f, seed, 4),
                        hd = fbm(fx * 0.03f, (fy + 1) * 0.03f, seed, 4);
            // A pixel is darkened when the ground one unit to the right or below lies on the other
            // level. Looking a unit ahead, not a pixel, keeps the cliff line equally wide at scale
            // 2.
            if ((hr > 0.62f) != (level == 1) || (hd > 0.62f) != (level == 1))
                c = scaled(c, 0.55);
            // Blight around the undead base.
            if (art.blight) {
                // b is the distance from the base as a share of 0.3 of the side, with noise added
                // to fray the edge. At b = 0.8 the blight covers (1 - 0.8) * 3 = 0.6 of the
                // ground, and from about 0.67 inward all of it.
                const double b = std::hypot(fx - s * 0.84, fy - s * 0.84) / (s * 0.3) +
                                 (fbm(fx * 0.1f, fy * 0.1f, seed + 8U, 3) - 0.5) * 0.6;
                if (b < 1.0)
                    c = mix(c, blight, std::min(1.0, (1.0 - b) * 3));
            }
            const float r = road.at(x, y);
            // The speckle is hashed by unit cell, so at scale 2 the grains grow with the picture
            // instead of turning finer.
            if (r > 0.f)
                c = mix(c, scaled(dirt, 0.9 + 0.2 * hash01(unitCell(fx), unitCell(fy), seed + 2U)), r);
            // The larger of the two coverages joins river and lake without a seam where they might
            // touch.
            const float w = std::max(water.at(x, y), lakeCover.at(x, y));
            if (w > 0.f) {
                // Only coverage above one half turns toward the deep colour: 0.75 gives an even
                // mix of shallow and deep, and lower values leave a shallow shore.
                const float inner = std::max(0.f, w - 0.5f) * 2.f;
                c = mix(c, mix(shallow, deep, inner), std::min(1.f, w * 1.6f));
            }
            // Forest: dense at the map border, in clumps elsewhere.
            const double edge = double(std::min({x, y, pixels - 1 - x, pixels - 1 - y})) / pixelScale();
            // The border bonus is 0.45 at the edge and fades to nothing 9 units in; 4 units from
            // the edge it still adds 0.25. edge is divided by the pixel scale so that the belt has
            // the same width at both scales.
            const float forest =
                fbm(fx * 0.07f, fy * 0.07f, seed + 6U, 4) + float(std::max(0.0, 0.45 - edge * 0.05));
            // Trees stay out of a circle of 0.13 of the side around each base, about 19 units on a
            // map of 144, so the buildings remain visible.
            const bool nearBase = std::hypot(fx - s * 0.16, fy - s * 0.16) < s * 0.13 ||
                                  std::hypot(fx - s * 0.84, fy - s * 0.84) < s * 0.13;
            // The forest is decided last and replaces the ground colour, cliffs and blight
            // included, but it leaves water and roads open.
            if (forest > 0.64f && w < 0.1f && r < 0.1f && !nearBase) {
                const float k = hash01(unitCell(fx), unitCell(fy), seed + 7U);
                c = scaled(tree, 0.75 + 0.6 * k);
            }
            map.setPixelColor(x, y, c);
        }
    }

    QPainter p(&map);
    p.setRenderHint(QPainter::Antialiasing);
    auto base = [&](QPointF at, const QColor &player) {
        p.setPen(Qt::NoPen);
        p.setBrush(player.darker(160));
        p.drawRect(QRectF(at.x() - 6, at.y() - 5, 9, 8));
        p.setBrush(player);
        for (QPointF d : {QPointF(-5, -4), QPointF(1, -6), QPointF(3, 1), QPointF(-3, 3), QPointF(6, -2)})
            p.drawRect(QRectF(at + d, QSizeF(3, 3)));
        p.setBrush(QColor(250, 214, 60));
        p.drawRect(QRectF(at.x() + 7, at.y() + 5, 4, 4));
    };
    // base() leaves the painter without a pen, and the mines, camps and units below count on that
    // to have no outline.
    base(QPointF(s * 0.16, s * 0.16), art.map.ownBase);
    base(QPointF(s * 0.84, s * 0.84), art.map.enemyBase);
    // Gold mines and creep camps.
    p.setBrush(QColor(250, 214, 60));
    for (QPointF at : {QPointF(s * 0.5, s * 0.28), QPointF(s * 0.46, s * 0.74)})
        p.drawRect(QRectF(at, QSizeF(4, 4)));
    p.setBrush(QColor(240, 160, 40));
    for (QPointF at : {QPointF(s * 0.55, s * 0.45), QPointF(s * 0.3, s * 0.62), QPointF(s * 0.7, s * 0.3),
                       QPointF(s * 0.62, s * 0.72)})
        p.drawEllipse(at, 1.6, 1.6);
    // Units on the move.
    p.setBrush(art.map.ownBase);
    for (QPointF at : {QPointF(s * 0.36, s * 0.42), QPointF(s * 0.38, s * 0.44), QPointF(s * 0.35, s * 0.45)})
        p.drawRect(QRectF(at, QSizeF(2, 2)));
    // The camera's view.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    // The outline is wider at the bottom than at the top, like ground seen by a tilted camera.
    p.drawPolygon(QPolygonF({QPointF(s * 0.24, s * 0.3), QPointF(s * 0.5, s * 0.3),
                             QPointF(s * 0.54, s * 0.5), QPointF(s * 0.2, s * 0.5)}));
    return map;
}

// Small glyphs on the minimap's signal buttons.
void buttonGlyph(QImage &img, const Theme &t, int kind, QPointF c)
{
    // kind is the button's number from the top, 0 to 4, as minimapSection() counts them; any other
    // number gets the diamond of arrows.
    Material m = t.detail;
    const Relief r{.bevel = 1.f, .depth = 0.8f, .shadow = 0.7f, .shadowOffset = {1, 1}, .shadowBlur = 1};
    switch (kind) {
    case 0: { // ping: a burst
        QPainterPath star;
        for (int i = 0; i < 8; ++i) {
            const double a = i * 3.14159265 / 4;
            // Even corners reach out 6.5 units and odd ones 3, so the eight corners make a star of
            // four long points.
            const double rr = i % 2 ? 3.0 : 6.5;
            const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * rr;
            if (i == 0)
                star.moveTo(pt);
            else
                star.lineTo(pt);
        }
        star.closeSubpath();
        emboss(img, star, m, r);
        break;
    }
    case 1: // terrain: two peaks
        emboss(img,
               polygon({c + QPointF(-7, 4.5), c + QPointF(-2, -4), c + QPointF(1, 0), c + QPointF(3, -2.5),
                        c + QPointF(7, 4.5)}),
               m, r);
        break;
    case 2: { // ally colours: three dots
        const QColor colours[3] = {QColor(220, 50, 40), QColor(40, 110, 230), QColor(40, 200, 170)};
        // The dots sit a third of a turn apart (2.094 radians), the first straight above the
        // centre. Their centres are about 6.2 units apart, so dots of radius 2.4 do not touch.
        for (int i = 0; i < 3; ++i)
            emboss(
                img,
                circle(c + QPointF(std::cos(i * 2.094 - 1.57) * 3.6, std::sin(i * 2.094 - 1.57) * 3.6), 2.4),
                flat(colours[i], 0.3f),
                Relief{.bevel = 2.f,
                       .depth = 1.2f,
                       .profile = Profile::Pillow,
                       .shadow = 0.6f,
                       .shadowOffset = {1, 1},
                       .shadowBlur = 1});
        break;
    }
    case 3: { // creeps: a paw
        // Pad and toes are united before lighting, so the paw is one relief without bevels where
        // the circles overlap.
        QPainterPath paw = circle(c + QPointF(0, 2), 3.2);
        for (int i = 0; i < 3; ++i)
            paw = paw.united(circle(c + QPointF(-3.6 + i * 3.6, -3 + (i == 1 ? -1 : 0)), 1.5));
        emboss(img, paw, m, r);
        break;
    }
    default: { // formation: a diamond of arrows
        QPainterPath arrows;
        for (int i = 0; i < 4; ++i) {
            const double a = i * 3.14159265 / 2;
            // n is d turned by a right angle, so each triangle has its tip 6.5 units out and a
            // base 6 wide at 3 units out, whichever way it points.
            const QPointF d(std::cos(a), std::sin(a)), n(-d.y(), d.x());
            arrows = arrows.united(polygon({c + d * 6.5, c + d * 3 + n * 3, c + d * 3 - n * 3}));
        }
        emboss(img, arrows.united(circle(c, 1.6)), m, r);
        break;
    }
    }
}

// A small round or faceted button with a glyph.
void signalButton(QImage &img, const Theme &t, QPointF c, int kind)
{
    const SectionArt &art = sectionArt(t.faction);
    const QPainterPath shape = art.buttonShape(c);
    emboss(img, shape, t.trim, Relief{.bevel = 2.5f, .depth = 2.f, .shadow = 0.8f});
    Material face;
    const QColor base = art.buttonFace;
    // The brightest spot lies up and to the left of the button's centre, matching the light from
    // the upper left. The factor falls from 1.5 there to 0.5 at 14 units; at the button's centre
    // it is about 1.15.
    face.colour = [base, c](float x, float y) {
        const double d = std::hypot(x + 0.5 - c.x() + 3, y + 0.5 - c.y() + 3) / 14;
        return scaled(base, 1.5 - std::min(1.0, d));
    };
    face.gloss = 0.2f;
    // The steps apply to a point in reverse order: move the centre to the origin, shrink, move
    // back. A radius of 11 becomes 8.36, which leaves a rim of 2.64 for the trim's 2.5 wide bevel.
    QTransform shrink;
    shrink.translate(c.x(), c.y());
    shrink.scale(0.76, 0.76);
    shrink.translate(-c.x(), -c.y());
    emboss(img, shrink.map(shape), face, Relief{.bevel = 3.f, .depth = 1.5f, .profile = Profile::Pillow});
    buttonGlyph(img, t, kind, c);
}

} // namespace

QImage minimapSection(Faction faction, QSize size)
{
    const Theme t = theme::of(faction);
    QImage img = theme::canvas(size);
    const double W = size.width(), H = size.height();
    const double bottom = H + 8;
    // The housings, from x = 36 to 200, and the crests centred on x = 118 are fixed numbers around
    // this rectangle, so it cannot be moved or resized alone.
    const QRect mapRect(46, 17, 144, 144);
    const SectionArt &art = sectionArt(faction);

    // The beam of the centre section arrives from the right at this height.
    emboss(img, rectPath(QRectF(0, 26, W, bottom - 26)), t.panel, Relief{.bevel = 2.f, .depth = 1.f});
    bodyEngraving(img, t, QRectF(0, 30, W, H - 30), t.seed + 21U);
    vignette(img, QRect(0, 26, int(W), int(H) - 26), 0.5f, 14.f);
    // The beam starts at x = 180, which the housing drawn next covers up to 200, so it seems to
    // come out from behind it.
    art.beam(img, t, 180, W + 10, 30, 9, t.seed + 22U);

    // The map's housing rises above the rest.
    const QPainterPath housing = art.mapHousing(bottom);
    emboss(img, housing, t.frame,
           Relief{.bevel = 3.5f, .depth = 2.5f, .shadow = 0.8f, .shadowOffset = {2, 2}, .shadowBlur = 3});
    // The ring is hollow and ends exactly at the map's rectangle, so the map drawn next fills the
    // hole without covering the trim.
    emboss(img, ring(QRectF(mapRect).adjusted(-5, -5, 5, 5), QRectF(mapRect), 3, 0), t.trim,
           Relief{.bevel = 2.5f, .depth = 2.f, .shadow = 0.7f});
    {
        QPainter p(&img);
        // The map's image carries the pixel scale as its ratio, so it takes 144 units here at
        // either scale.
        p.drawImage(mapRect.topLeft(), terrainMap(t, mapRect.width()));
    }
    vignette(img, mapRect, 0.45f, 6.f);

    // Signal buttons down the left side.
    emboss(img, roundedRect(QRectF(2, 34, 32, bottom - 34), 4), t.frame,
           Relief{.bevel = 3.f, .depth = 2.f, .shadow = 0.8f});
    // i sets both the place and the glyph. The centres run from y = 49 to 155, which is 49 + 4 *
    // 26.5.
    for (int i = 0; i < 5; ++i)
        signalButton(img, t, QPointF(18, 49 + i * 26.5), i);

    // Crest above the map.
    art.mapCrest(img, t);
    // Gem at the lower right corner of the frame.
    theme::gem(img, QPointF(206, 160), 4, t.gem, t.trim);
    return img;
}

namespace {

// An empty, raised command button inside a thin rim.
void abilityButton(QImage &img, const Theme &t, const QRect &r)
{
    const QRectF outer(r);
    // The rim's width comes from the same grid that gives the cells their places, so the face
    // always starts where the rim ends.
    const double rim = vantrel::kAbilityCellGrid.rim;
    emboss(img, ring(outer, outer.adjusted(rim, rim, -rim, -rim), 2, 0), t.trim,
           Relief{.bevel = 1.2f, .depth = 1.f, .shadow = 0.8f, .shadowOffset = {1.5, 1.5}, .shadowBlur = 1});
    const QRectF faceRect = outer.adjusted(rim, rim, -rim, -rim);
    const QColor light = sectionArt(t.faction).abilityLight;
    const QColor dark = sectionArt(t.faction).abilityDark;
    Material face;
    const QPointF c = faceRect.center() - QPointF(5, 6);
    // Colour runs from light at a point above and to the left of the centre to dark at 26 units
    // from it.
    face.colour = [light, dark, c](float x, float y) {
        return mix(light, dark, std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) / 26.0);
    };
    face.gloss = 0.15f;
    emboss(img, rectPath(faceRect), face, Relief{.bevel = 3.f, .depth = 2.2f, .profile = Profile::Chamfer});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheen fades out at the middle of the face, and the fill below stops there too. The inset
    // of 3 units keeps it off the bevel, which is equally wide.
    QLinearGradient sheen(faceRect.topLeft(), QPointF(faceRect.left(), faceRect.center().y()));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 34));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(
        faceRect.adjusted(3, 3, -3, 0)
            .intersected(QRectF(faceRect.left(), faceRect.top(), faceRect.width(), faceRect.height() / 2)),
        sheen);
}

} // namespace

QImage abilitiesSection(Faction faction, QSize size)
{
    const Theme t = theme::of(faction);
    QImage img = theme::canvas(size);
    const double W = size.width(), H = size.height();
    const double bottom = H + 8;
    const SectionArt &art = sectionArt(faction);
    // The panel goes 8 units past the right border as well as the lower one, so neither of those
    // edges shows in the picture.
    emboss(img, rectPath(QRectF(0, 17, W + 8, bottom - 17)), t.panel, Relief{.bevel = 2.f, .depth = 1.f});
    bodyEngraving(img, t, QRectF(0, 20, W, H - 20), t.seed + 31U);
    vignette(img, QRect(0, 17, int(W), int(H) - 17), 0.5f, 14.f);
    art.beam(img, t, -10, W + 10, 17, 9, t.seed + 32U);

    // The cells where the catalogue places them, in a frame of their own.
    const vantrel::AbilityCellGrid &grid = vantrel::kAbilityCellGrid;
    const QPointF origin(grid.left, grid.top);
    // There is one gap fewer than there are columns: 4 buttons of 40 with gaps of 4 would take 160
    // + 12 = 172 units.
    const double width = grid.columns * grid.button + (grid.columns - 1) * grid.gap;
    emboss(img, roundedRect(QRectF(origin.x() - 6, origin.y() - 5, width + 12, bottom - origin.y() + 5), 5),
           t.frame, Relief{.bevel = 3.f, .depth = 2.f, .shadow = 0.8f});
    // Cells are numbered from 1, and the last number is included.
    for (int cell = 1; cell <= vantrel::kAbilityCells; ++cell)
        abilityButton(img, t, vantrel::abilityButtonRect(cell));
    art.abilitiesDressing(img, t, H);
    return img;
}

namespace {

QPainterPath roundButton(QPointF c)
{
    return circle(c, 11);
}

QPainterPath facetedButton(QPointF c)
{
    const QRectF box(c.x() - 11, c.y() - 11, 22, 22);
    // A square of 22 with 5 units cut off each corner. It reaches 11 units from the centre like
    // the round button, so the face's shrinking and the glyphs suit both shapes.
    return polygon({box.topLeft() + QPointF(5, 0), box.topRight() - QPointF(5, 0),
                    box.topRight() + QPointF(0, 5), box.bottomRight() - QPointF(0, 5),
                    box.bottomRight() - QPointF(5, 0), box.bottomLeft() + QPointF(5, 0),
                    box.bottomLeft() - QPointF(0, 5), box.topLeft() + QPointF(0, 5)});
}

// The map's housing rises above the rest.
QPainterPath elvenMapHousing(double bottom)
{
    QPainterPath housing;
    housing.moveTo(36, bottom);
    housing.lineTo(36, 24);
    // The two curves meet at the top above x = 118, the middle of the map.
    housing.cubicTo(36, 12, 60, 4, 118, 2);
    housing.cubicTo(176, 4, 200, 12, 200, 24);
    housing.lineTo(200, bottom);
    housing.closeSubpath();
    return housing;
}

QPainterPath undeadMapHousing(double bottom)
{
    return polygon({{36, bottom}, {36, 14}, {48, 5}, {188, 5}, {200, 14}, {200, bottom}});
}

void elvenMapCrest(QImage &img, const Theme &t)
{
    theme::moon(img, t, QPointF(118, 9), 6.5);
    theme::branch(
        img, t,
        [] {
            // The twig grows from the left border up to the housing's side; the one below leads
            // from the housing's other side down to the right.
            QPainterPath s(QPointF(2, 30));
            s.cubicTo(10, 20, 24, 26, 36, 20);
            return s;
        }(),
        5, t.seed + 23U, 3, 8);
    theme::branch(
        img, t,
        [] {
            QPainterPath s(QPointF(200, 20));
            s.cubicTo(206, 24, 212, 26, 220, 30);
            return s;
        }(),
        5, t.seed + 24U, 2, 7);
}

void undeadMapCrest(QImage &img, const Theme &t)
{
    theme::skull(img, t, QPointF(118, 8), 14);
    theme::bone(img, QPointF(4, 30), QPointF(32, 22), 5, t.seed + 25U);
    // The tips end 4 units above the picture and are cut off. Adding 3 to x gives other bones than
    // a plain x would for a spike at the same place.
    for (double x : {60.0, 80.0, 156.0, 176.0})
        theme::spike(img, QPointF(x, 7), QPointF(x, -4), 6, theme::boneMaterial(std::uint32_t(x) + 3U));
    // One rune per call, each with a seed of its own, puts them in a column beside the housing, 15
    // units apart from y = 44 to 134.
    for (int i = 0; i < 7; ++i)
        theme::runes(img, t, QRectF(202, 44 + i * 15, 9, 9), 1, t.seed + 26U + std::uint32_t(i));
}

void elvenAbilitiesDressing(QImage &img, const Theme &t, double H)
{
    elfSprigs(img, {{{30, 13}, 10}, {{94, 13}, 8}, {{152, 14}, 10}}, t.seed + 33U);
    // The height is handed over so that this vine can run down to the picture's lower edge along
    // the left border.
    vine(img, 4.5, 26, H, 3.2, t.seed + 34U);
}

// The height stays unnamed because nothing here hangs down the side; the parameter is there to fit
// SectionArt's pointer.
void undeadAbilitiesDressing(QImage &img, const Theme &t, double)
{
    for (double x : {20.0, 60.0, 124.0, 164.0})
        theme::spike(img, QPointF(x, 14), QPointF(x, 2), 6, theme::boneMaterial(std::uint32_t(x) + 9U));
    theme::skull(img, t, QPointF(92, 8), 12);
}

// In the catalogue's faction order.
// clang-format off
const SectionArt kSectionArt[] = {
    {elvenBeam, elvenPost, elvenGrain, 1.0, QColor(12, 24, 26), 0.5f, elvenCrestEnds, elvenCartouche, elvenCentreDressing,
     0x5EEDU,
     {QColor(52, 92, 40), QColor(96, 128, 58), QColor(120, 132, 78), QColor(132, 108, 70), QColor(18, 52, 28),
      QColor(20, 56, 96), QColor(50, 110, 140), QColor(30, 160, 220), QColor(220, 40, 40)},
     false, roundButton, QColor(16, 54, 58), elvenMapHousing, elvenMapCrest,
     QColor(25, 66, 72), QColor(5, 14, 17), elvenAbilitiesDressing},
    {undeadBeam, undeadPost, undeadMortar, 1.2, QColor(12, 9, 15), 0.8f, undeadCrestEnds, undeadCartouche, undeadCentreDressing,
     0xD3ADU,
     {QColor(74, 70, 62), QColor(104, 96, 82), QColor(128, 122, 116), QColor(110, 92, 76), QColor(34, 40, 34),
      QColor(22, 44, 58), QColor(44, 84, 90), QColor(220, 40, 40), QColor(120, 40, 160)},
     true, facetedButton, QColor(40, 22, 52), undeadMapHousing, undeadMapCrest,
     QColor(54, 35, 70), QColor(10, 6, 14), undeadAbilitiesDressing},
};
// clang-format on
static_assert(std::size(kSectionArt) == vantrel::kFactions, "the art of every faction of the catalogue");

// The index is not checked here. The assertion above ties the number of rows to the number of
// factions but not their order, so a row in the wrong place would give a faction the other's art
// without any error.
const SectionArt &sectionArt(Faction faction)
{
    return kSectionArt[factionIndex(faction)];
}

} // namespace

} // namespace art
