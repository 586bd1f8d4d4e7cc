#pragma once

#include <QImage>

// The drawings behind every built-in picture. Each function paints the same
// pixels on every run: no clock, no unseeded randomness, no system fonts.
namespace art {

enum class Faction { NightElves, Undead };
// The faction's number in the picture inventory.
constexpr int factionIndex(Faction faction)
{
    return faction == Faction::NightElves ? 0 : 1;
}

// The lower band's section backgrounds, at the given pixel size.
QImage minimapSection(Faction faction, QSize size);
QImage centreSection(Faction faction, QSize size);
QImage abilitiesSection(Faction faction, QSize size);

QImage defaultPortrait();     // 64 x 64
QImage attributeIcon();       // 32 x 32
QImage removeGlyph();         // 10 x 10
QImage itemIcon(int index);   // 38 x 38, one per item icon of the picker, all different
QImage programIcon(int size); // size x size with alpha; 16, 32, 48 and 128

} // namespace art
