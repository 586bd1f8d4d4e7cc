/*
 * Paints each picture from plain shapes: most are one flat colour with a lighter one-pixel outline
 * from a shared helper, the section pictures vary only the faction's colour, and the program icon
 * alone is a disc on transparency.
 */
#include "art.h"

#include <QPainter>

namespace art {

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(colour.lighter(160));
    // A one-pixel pen covers one pixel more than the rectangle's width and height, so both are
    // reduced by one to keep the right and lower edges inside.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return image;
}

QColor factionColour(Faction faction)
{
    return faction == Faction::NightElves ? QColor(30, 90, 80) : QColor(70, 50, 80);
}

} // namespace

QImage minimapSection(Faction faction, QSize size) { return filled(size, factionColour(faction)); }
QImage centreSection(Faction faction, QSize size) { return filled(size, factionColour(faction).darker(130)); }
QImage abilitiesSection(Faction faction, QSize size) { return filled(size, factionColour(faction).lighter(120)); }
QImage defaultPortrait() { return filled({64, 64}, QColor(120, 100, 80)); }
QImage attributeIcon() { return filled({32, 32}, QColor(150, 120, 40)); }

QImage removeGlyph()
{
    QImage image = filled({10, 10}, QColor(40, 0, 0));
    QPainter p(&image);
    p.setPen(QColor(230, 30, 30));
    p.drawLine(2, 2, 7, 7);
    p.drawLine(7, 2, 2, 7);
    return image;
}

QImage itemIcon(int index)
{
    // The hue repeats only after 360 indices, as 37 and 360 share no factor. Index 10 gives hue
    // 370 % 360 = 10 and value 60 + 130 = 190.
    return filled({38, 38}, QColor::fromHsv((index * 37) % 360, 160, 60 + (index * 13) % 160));
}

QImage programIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setBrush(QColor(30, 120, 100));
    p.setPen(Qt::NoPen);
    p.drawEllipse(0, 0, size, size);
    return image;
}

} // namespace art
