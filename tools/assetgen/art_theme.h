#pragma once

// Faction looks and the ornaments shared by the section backgrounds.

#include "art.h"
#include "art_kit.h"

namespace art::theme {

struct Theme
{
    Faction faction;
    kit::Material panel;  // the body of a section
    kit::Material frame;  // housings and beams
    kit::Material trim;   // plates around fields and sockets
    kit::Material detail; // small bright details
    QColor slot;          // the floor of sockets
    QColor glow;          // magical light
    QColor gem;           // gem colour
    std::uint32_t seed;
    kit::Material emblemGrip; // the sword emblem's guard and grip
    kit::Material emblemBoss; // the shield emblem's boss
};

Theme of(Faction faction);

// Paints a black (or very dark) canvas of the given size.
QImage canvas(QSize size);

// A raised plate of trim around the given rectangles, with black holes where
// the program draws its text boxes.
void fieldPlate(QImage &img, const Theme &t, const QList<QRect> &fields, int margin = 3);
// A sunken square socket of the given inner rectangle with a bevelled rim.
void socket(QImage &img, const Theme &t, const QRect &inner, int rim);
// A round faceted gem with a metal bezel.
void gem(QImage &img, QPointF centre, double radius, const QColor &colour, const kit::Material &bezel);
// A domed rivet.
void rivet(QImage &img, QPointF centre, double radius, const kit::Material &metal);

// Night elf ornaments.
void branch(QImage &img, const Theme &t, const QPainterPath &spine, double thickness, std::uint32_t seed,
            int leaves, double leafSize);
void leafAt(QImage &img, QPointF base, QPointF tip, double width, std::uint32_t seed);
void moon(QImage &img, const Theme &t, QPointF centre, double radius);

// Undead ornaments.
void bone(QImage &img, QPointF a, QPointF b, double thickness, std::uint32_t seed);
void skull(QImage &img, const Theme &t, QPointF centre, double size);
void spike(QImage &img, QPointF base, QPointF tip, double width, const kit::Material &m);
void runes(QImage &img, const Theme &t, const QRectF &area, int count, std::uint32_t seed);

// A small weapon or armour emblem inside a round socket.
void swordEmblem(QImage &img, const Theme &t, QPointF centre, double radius);
void shieldEmblem(QImage &img, const Theme &t, QPointF centre, double radius);

kit::Material boneMaterial(std::uint32_t seed);
kit::Material leafMaterial(std::uint32_t seed);

} // namespace art::theme
