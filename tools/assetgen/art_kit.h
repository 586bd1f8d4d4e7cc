#pragma once

// Shared drawing helpers: a seeded generator, procedural noise, coverage
// planes and a lighting pass that turns a flat shape into a bevelled relief.
//
// A drawing is made of units: every coordinate, size, width, radius, blur
// and height given to these helpers and to a painter is in units, and the
// pixel scale says how many pixels a unit takes (1 for the pictures as
// shown, 2 for their twice-size drawings). Images are made at that scale
// (image(), with it as their device-pixel ratio, so that a painter draws in
// units); planes and loops over an image's pixels are in pixels.

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace art::kit {

// xorshift32 with a splitmix-scrambled seed; the same seed gives the same run.
// Draw at most once per expression: C++ leaves the order of a call's
// arguments unspecified, so two draws in one call differ between compilers.
int pixelScale();
// Draws at another pixel scale while it lives.
class PixelScale
{
public:
    explicit PixelScale(int scale);
    ~PixelScale();
    PixelScale(const PixelScale &) = delete;
    PixelScale &operator=(const PixelScale &) = delete;

private:
    int m_previous;
};

// An image of the given size in units, at the pixel scale.
QImage image(QSize units, QImage::Format format = QImage::Format_ARGB32);
// Where a pixel's centre lies, in units: the pixel's own number at scale 1.
float unitAt(int pixel);
// The unit's cell that a position in units lies in, as a pixel at scale 1.
int unitCell(float at);

class Rng
{
public:
    explicit Rng(std::uint32_t seed);
    std::uint32_t next();
    double real();                      // [0, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // [0, n)

private:
    std::uint32_t m_state;
};

float hash01(int x, int y, std::uint32_t seed);         // [0, 1)
float valueNoise(float x, float y, std::uint32_t seed); // smooth, [0, 1]
float fbm(float x, float y, std::uint32_t seed, int octaves = 4);

// A float per pixel.
struct Plane
{
    Plane() = default;
    Plane(int width, int height, float value = 0.f);
    float &at(int x, int y) { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    float at(int x, int y) const { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    float clamped(int x, int y) const;
    int w = 0;
    int h = 0;
    std::vector<float> v;
};

// Antialiased coverage (0..1) of a path at the given image size in pixels.
Plane coverage(QSize size, const QPainterPath &path);
// Coverage of whatever the callback paints (in any opaque colour).
Plane coverage(QSize size, const std::function<void(QPainter &)> &paint);
Plane strokeCoverage(QSize size, const QPainterPath &path, double width, Qt::PenCapStyle cap = Qt::RoundCap,
                     Qt::PenJoinStyle join = Qt::RoundJoin);
QPainterPath strokeOutline(const QPainterPath &path, double width, Qt::PenCapStyle cap = Qt::RoundCap,
                           Qt::PenJoinStyle join = Qt::RoundJoin);
void boxBlur(Plane &plane, int radius, int passes = 2);

QColor mix(const QColor &a, const QColor &b, double t);
QColor scaled(const QColor &c, double factor);

// Surface colour and fine height detail of a material at a point in units.
struct Material
{
    std::function<QColor(float x, float y)> colour;
    std::function<float(float x, float y)> bump; // optional, in units of height
    float gloss = 0.12f;
    float shininess = 10.f;
    QColor glossColour = QColor(255, 255, 255);
};

Material flat(const QColor &colour, float gloss = 0.1f);
// Two-tone fbm mottling.
Material mottled(const QColor &dark, const QColor &light, std::uint32_t seed, float scale = 0.12f,
                 float bumpAmount = 0.6f);
// Wood grain running along the given angle (degrees).
Material wood(const QColor &dark, const QColor &light, std::uint32_t seed, double angle = 0.0,
              float grainScale = 1.0f);
// Polished metal with a vertical sheen and faint scratches.
Material metal(const QColor &base, std::uint32_t seed, double sheenTop = 0.0, double sheenHeight = 40.0);
// Pitted stone or bone.
Material stone(const QColor &dark, const QColor &light, std::uint32_t seed, float scale = 0.09f);

enum class Profile { Round, Chamfer, Pillow };

struct Relief
{
    float bevel = 3.f; // width of the sloped rim in pixels
    float depth = 2.f; // height of the rim in pixels
    Profile profile = Profile::Round;
    bool sunken = false;
    float shadow = 0.f; // drop shadow opacity
    QPointF shadowOffset{1.5, 1.5};
    int shadowBlur = 2;
    float bumpScale = 1.f;
};

// Lights the covered area with a light from the upper left and blends it into
// dst by coverage.
void emboss(QImage &dst, const Plane &cover, const Material &material, const Relief &relief);
void emboss(QImage &dst, const QPainterPath &shape, const Material &material, const Relief &relief);
void dropShadow(QImage &dst, const Plane &cover, QPointF offset, int blur, float opacity);
// Adds a soft coloured light around and over the covered area.
void glow(QImage &dst, const Plane &cover, int blur, const QColor &colour, float strength);
// Darkens toward the borders of a rectangle.
void vignette(QImage &dst, const QRect &area, float strength, float reach);

// Shape helpers.
QPainterPath roundedRect(const QRectF &r, double radius);
QPainterPath ring(const QRectF &outer, const QRectF &inner, double outerRadius, double innerRadius);
QPainterPath leaf(QPointF base, QPointF tip, double width);
QPainterPath crescent(QPointF centre, double radius, QPointF cutOffset, double cutRadius);
QPainterPath polygon(std::initializer_list<QPointF> points);
QPainterPath circle(QPointF centre, double radius);

} // namespace art::kit
