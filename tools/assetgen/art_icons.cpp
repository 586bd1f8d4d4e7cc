// Small pictures: the attribute crest, the remove cross and the program icon.
#include "art.h"
#include "art_kit.h"
#include "art_theme.h"

#include <QHash>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace art {

using namespace kit;

namespace {

// Median cut down to at most `colours` distinct colours, so that an 8-bit
// palette holds the picture exactly.
QImage limitColours(const QImage &source, int colours)
{
    // Dropping alpha first leaves colours that differ in red, green and blue alone, the three
    // channels the splitting below compares.
    QImage img = source.convertToFormat(QImage::Format_RGB32);
    struct Entry
    {
        QRgb colour;
        int count;
    };
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ++counts[img.pixel(x, y)];
    // A picture that already fits is returned as it is, since averaging could only cost it
    // exactness.
    if (counts.size() <= colours)
        return img;

    std::vector<Entry> entries;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entries.push_back({it.key(), it.value()});
    // QHash may iterate in a different order on another run. Sorting by colour gives the splitting
    // a fixed start, so the result is repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.colour < b.colour; });

    struct Box
    {
        std::size_t begin, end;
    };
    auto channel = [](QRgb c, int ch) { return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c); };
    // Finds the channel with the largest spread in a box. On a tie the earlier channel wins: a box
    // from (10,0,0) to (30,20,5) gives red, range 20.
    auto widest = [&](const Box &b, int &range) {
        int best = 0;
        range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(entries[i].colour, ch));
                hi = std::max(hi, channel(entries[i].colour, ch));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = ch;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, entries.size()}};
    while (int(boxes.size()) < colours) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[std::size_t(i)].end - boxes[std::size_t(i)].begin < 2)
                continue;
            int range = 0;
            const int ch = widest(boxes[std::size_t(i)], range);
            // Entries are distinct colours, so a box of two or more has a range of at least 1 and
            // can beat the starting 0.
            if (range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = ch;
            }
        }
        if (pick < 0)
            break;
        Box &b = boxes[std::size_t(pick)];
        // Ties on the channel are settled by the whole colour, because std::sort does not keep
        // equal elements in a fixed order.
        std::sort(entries.begin() + std::ptrdiff_t(b.begin), entries.begin() + std::ptrdiff_t(b.end),
                  [&](const Entry &l, const Entry &r) {
                      const int a = channel(l.colour, pickChannel), c = channel(r.colour, pickChannel);
                      return a != c ? a < c : l.colour < r.colour;
                  });
        int total = 0;
        for (std::size_t i = b.begin; i < b.end; ++i)
            total += entries[i].count;
        int running = 0;
        std::size_t cut = b.begin + 1;
        // Cuts where half the pixels, not half the colours, lie below. Counts 5, 1, 1, 3 cut after
        // the first entry; 1, 1, 8 cut before the last. Stopping at end - 1 keeps both halves
        // non-empty.
        for (std::size_t i = b.begin; i < b.end - 1; ++i) {
            running += entries[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        // The reference b must be finished with before push_back, which may move the boxes in
        // memory.
        const Box upper{cut, b.end};
        b.end = cut;
        boxes.push_back(upper);
    }

    QHash<QRgb, QRgb> mapping;
    for (const Box &b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            r += qRed(entries[i].colour) * double(entries[i].count);
            g += qGreen(entries[i].colour) * double(entries[i].count);
            bl += qBlue(entries[i].colour) * double(entries[i].count);
            n += entries[i].count;
        }
        // Weighted by pixel count: three pixels of red 10 and one of red 20 average 12.5, stored
        // as 13.
        const QRgb mean = qRgb(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(bl / n)));
        for (std::size_t i = b.begin; i < b.end; ++i)
            mapping.insert(entries[i].colour, mean);
    }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, mapping.value(img.pixel(x, y)));
    return img;
}

QPainterPath heater(const QRectF &r)
{
    QPainterPath s(r.topLeft());
    s.lineTo(r.topRight());
    s.lineTo(r.right(), r.top() + r.height() * 0.42);
    s.cubicTo(r.right(), r.top() + r.height() * 0.75, r.center().x() + r.width() * 0.2,
              r.top() + r.height() * 0.9, r.center().x(), r.bottom());
    s.cubicTo(r.center().x() - r.width() * 0.2, r.top() + r.height() * 0.9, r.left(),
              r.top() + r.height() * 0.75, r.left(), r.top() + r.height() * 0.42);
    s.closeSubpath();
    return s;
}

// The seed is fixed, while top and height let a caller fit the metal to its part: 3 and 26 for the
// crest's rim, 8 and 20 for its settings.
Material goldTrim(double top, double height)
{
    Material m = metal(QColor(232, 178, 64), 0x601DU, top, height);
    m.glossColour = QColor(255, 240, 190);
    return m;
}

} // namespace

// Works from back to front: backdrop, shadow, rim, sunken field, stones, border. The painter lives
// in its own block so that it is closed before the embossing writes to the same image.
QImage attributeIcon()
{
    QImage img = image({32, 32});
    {
        QPainter p(&img);
        QRadialGradient g(QPointF(13, 11), 24);
        g.setColorAt(0.0, QColor(54, 46, 74));
        g.setColorAt(1.0, QColor(10, 8, 16));
        p.fillRect(img.rect(), g);
    }
    const QPainterPath outer = heater(QRectF(4.5, 3, 23, 26.5));
    // QTransform applies the last call first: move to the origin, shrink to 0.8, move back
    // slightly lower. The left side goes from 4.5 to 6.8 and the top from 3 to 5.72, which leaves
    // the rim's width.
    QTransform in;
    in.translate(16, 15);
    in.scale(0.8, 0.8);
    in.translate(-16, -14.6);
    const QPainterPath field = in.map(outer);
    dropShadow(img, coverage(img.size(), outer), {1.2, 1.5}, 1, 0.7f);
    emboss(img, outer.subtracted(field), goldTrim(3, 26), Relief{.bevel = 1.6f, .depth = 1.3f});
    Material blue = mottled(QColor(20, 36, 100), QColor(46, 80, 170), 0xA771U, 0.25f, 0.3f);
    emboss(img, field, blue, Relief{.bevel = 2.f, .depth = 1.2f, .sunken = true});
    // Three stones: strength, agility and intelligence.
    const Material setting = goldTrim(8, 20);
    theme::gem(img, QPointF(16, 10.5), 2.8, QColor(230, 40, 40), setting);
    theme::gem(img, QPointF(11.2, 17.8), 2.8, QColor(50, 210, 80), setting);
    theme::gem(img, QPointF(20.8, 17.8), 2.8, QColor(60, 140, 255), setting);
    // Bevelled border, in steps of a unit.
    const int last = img.width() - 1;
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            // Integer division groups pixels into whole units; at two pixels per unit, distances 0
            // and 1 are the outer step and 2 and 3 the inner one.
            const int d = std::min({x, y, last - x, last - y}) / pixelScale();
            if (d > 1)
                continue;
            const bool lit = std::min(x, y) <= std::min(last - x, last - y);
            const QColor c = img.pixelColor(x, y);
            img.setPixelColor(x, y,
                              d == 0 ? QColor(6, 5, 8)
                              : lit  ? mix(c, QColor(200, 180, 240), 0.35)
                                     : scaled(c, 0.5));
        }
    }
    // Has to come last, because the border's mixing creates new colours.
    return limitColours(img, 256);
}

QImage removeGlyph()
{
    QImage img = image({10, 10});
    {
        QPainter p(&img);
        QRadialGradient g(QPointF(4, 4), 8);
        g.setColorAt(0.0, QColor(70, 14, 12));
        g.setColorAt(1.0, QColor(22, 4, 4));
        p.fillRect(img.rect(), g);
        // A lit and a shaded edge, a unit wide.
        const QColor lit(120, 40, 36), shaded(8, 2, 2);
        // The shaded edges start one unit in, so the corners they share with the lit edges stay
        // lit. Antialiasing is switched on afterwards, for the diagonals.
        p.fillRect(QRectF(0, 0, 10, 1), lit);
        p.fillRect(QRectF(0, 0, 1, 10), lit);
        p.fillRect(QRectF(1, 9, 9, 1), shaded);
        p.fillRect(QRectF(9, 1, 1, 9), shaded);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 60, 44), 1.9, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2.2, 2.2), QPointF(7.8, 7.8));
        p.drawLine(QPointF(7.8, 2.2), QPointF(2.2, 7.8));
        // Short pale strokes on the upper arms stop at 4.6 and 5.4, just before the crossing at 5.
        p.setPen(QPen(QColor(255, 190, 170), 0.7, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2.8, 2.8), QPointF(4.6, 4.6));
        p.drawLine(QPointF(7.2, 2.8), QPointF(5.4, 4.6));
    }
    return img.convertToFormat(QImage::Format_RGB32);
}

// Everything is designed on a 128-unit grid and scaled by k, with detail chosen by size: moon and
// leaves from 48 up, a dark outline up to 32, and a larger central gem below 48.
QImage programIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const double k = size / 128.0;
    QTransform T;
    T.scale(k, k);
    // Bevels keep at least one pixel: 5 units at size 16 would be 0.625 and become 1.
    auto px = [k](double v) { return float(std::max(1.0, v * k)); };

    const QPainterPath outer = T.map(heater(QRectF(14, 6, 100, 116)));
    // The inner field is shrunk in grid units before T scales it, so the rim keeps its
    // proportions; its side is 10 units wide.
    QTransform in;
    in.translate(64, 60);
    in.scale(0.8, 0.82);
    in.translate(-64, -58);
    const QPainterPath field = T.map(in.map(heater(QRectF(14, 6, 100, 116))));

    if (size >= 32)
        dropShadow(img, coverage(img.size(), outer), {2 * k, 3 * k}, std::max(1, int(3 * k)), 0.6f);
    Material silver = metal(QColor(196, 214, 220), 0x1C0AU, 6 * k, 116 * k);
    silver.glossColour = QColor(210, 255, 250);
    emboss(img, outer.subtracted(field), silver, Relief{.bevel = px(5), .depth = px(4)});
    Material teal;
    const QPointF glowAt(56 * k, 44 * k);
    // Distance from the glow over 80 units is the mixing weight. At the field's lower tip it is
    // about 0.86, so the darkest tone is approached but not reached.
    teal.colour = [glowAt, k](float x, float y) {
        const double d = std::hypot(x + 0.5 - glowAt.x(), y + 0.5 - glowAt.y()) / (80 * k);
        return mix(QColor(40, 170, 160), QColor(8, 40, 60), d);
    };
    teal.gloss = 0.1f;
    emboss(img, field, teal, Relief{.bevel = px(6), .depth = px(4), .sunken = true});

    if (size >= 48) {
        // A crescent moon over the field with leaves below.
        const QPainterPath moonShape = T.map(crescent({64, 50}, 30, {14, -10}, 25));
        glow(img, coverage(img.size(), moonShape), int(6 * k), QColor(120, 255, 240), 0.6f);
        Material moonSilver = metal(QColor(220, 236, 240), 0x3C0AU, 20 * k, 60 * k);
        emboss(img, moonShape, moonSilver,
               Relief{.bevel = px(6), .depth = px(4), .profile = Profile::Pillow});
        theme::leafAt(img, T.map(QPointF(60, 90)), T.map(QPointF(38, 78)), 8 * k, 0x1EAAU);
        theme::leafAt(img, T.map(QPointF(68, 90)), T.map(QPointF(90, 78)), 8 * k, 0x1EABU);
    }
    if (size <= 32) {
        // A dark outline keeps the small shield readable on light backgrounds.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(8, 20, 24, 200), size <= 16 ? 0.9 : 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outer);
    }
    // In pixels the radius is 3 at size 16, 5 at 32 and about 4.1 at 48, where the gem also moves
    // down to make room for the moon.
    const double gemRadius = size >= 48 ? 11 : size >= 32 ? 20 : 24;
    const QPointF gemAt = size >= 48 ? QPointF(64, 88) : QPointF(64, 58);
    theme::gem(img, T.map(gemAt), gemRadius * k, QColor(60, 220, 210), goldTrim(40 * k, 60 * k));
    return img;
}

} // namespace art
