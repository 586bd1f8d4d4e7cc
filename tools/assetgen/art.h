#pragma once

#include <QImage>

// The drawings behind every built-in picture. Each function paints the same
// pixels on every run: no clock, no unseeded randomness, no system fonts.
namespace art {

enum class Faction { NightElves, Undead };

// The lower band's section backgrounds, at the given pixel size.
QImage minimapSection(Faction faction, QSize size);
QImage centreSection(Faction faction, QSize size);
QImage abilitiesSection(Faction faction, QSize size);

QImage defaultPortrait();           // 64 x 64
QImage attributeIcon();             // 32 x 32
QImage removeGlyph();               // 10 x 10
inline constexpr int kItemIconCount = 91;
QImage itemIcon(int index);         // 38 x 38, index 0 to 90, all different
QImage programIcon(int size);       // size x size with alpha; 16, 32, 48 and 128

} // namespace art
