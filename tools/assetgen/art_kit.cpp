/*
 * Draws procedural artwork into QImages on the CPU. QPainter rasterises a shape to a plane of
 * coverage values, and the effects read that plane: embossing turns it into edge distances, then
 * heights, then surface normals, and lights a material's colour with them. Materials are sets of
 * callbacks built on seeded hash noise and sampled in unit coordinates, so a pattern keeps its
 * layout when the pixel scale changes. That scale is per-thread state held by a scope object; it
 * has to stay the same from creating an image through every effect applied to it. Results are
 * blended as straight alpha, so target images need a 32-bit non-premultiplied layout.
 */
#include "art_kit.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace art::kit {

namespace {

// Each thread starts at 1 and sees its own value, so a scale set on one thread has no effect on
// work handed to another.
thread_local int currentPixelScale = 1;

// Spreads every input bit over the whole word. Zero maps to zero, which is why the random
// generator adds a constant to its seed before calling this.
std::uint32_t mix32(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

float smooth(float t)
{
    // The slope is zero at 0 and at 1, so neighbouring noise cells meet without a visible crease.
    return t * t * (3.f - 2.f * t);
}

int clampByte(double v)
{
    // Rounds before clamping, so 254.6 becomes 255. Lighting and blending may overshoot the byte
    // range and rely on this to saturate instead of wrapping.
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Straight-alpha "over": colour (r, g, b) with coverage a on top of dst.
QRgb over(QRgb dst, double r, double g, double b, double a)
{
    // Half-covered black over opaque white gives oa = 0.5 + 1 * 0.5 = 1 and k = 0.5, so each
    // channel becomes 127.5, rounded to 128.
    const double da = qAlpha(dst) / 255.0;
    const double oa = a + da * (1.0 - a);
    // Both layers are fully transparent here, and the divisions below would be by zero.
    if (oa <= 0.0)
        return qRgba(0, 0, 0, 0);
    const double k = da * (1.0 - a);
    return qRgba(clampByte((r * a + qRed(dst) * k) / oa), clampByte((g * a + qGreen(dst) * k) / oa),
                 clampByte((b * a + qBlue(dst) * k) / oa), clampByte(255.0 * oa));
}

// One row of the exact squared distance transform (Felzenszwalb-Huttenlocher).
void distance1d(const std::vector<double> &f, std::vector<double> &d, int n)
{
    // Each sample p is a parabola (q - p)^2 + f[p], and the result is their lower envelope. v
    // lists the parabolas on the envelope from left to right, and z[k] to z[k + 1] is the span
    // where v[k] is lowest. With f = {0, 1e12, 1e12} the first parabola wins throughout and d =
    // {0, 1, 4}. n must be at least 1, and f must be finite because inf - inf in meet would give
    // NaN.
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<int> v(std::size_t(n), 0);
    std::vector<double> z(std::size_t(n) + 1, 0.0);
    int k = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        auto meet = [&](int p) {
            return ((f[std::size_t(q)] + double(q) * q) - (f[std::size_t(p)] + double(p) * p)) /
                   (2.0 * q - 2.0 * p);
        };
        double s = meet(v[std::size_t(k)]);
        // Drops parabolas that the new one hides completely. With finite input s is never as low
        // as z[0], which is -inf, so k cannot fall below 0.
        while (s <= z[std::size_t(k)]) {
            --k;
            s = meet(v[std::size_t(k)]);
        }
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = inf;
    }
    // Second pass reads the envelope. k moves forward along with q, so the whole transform takes
    // linear time.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < double(q))
            ++k;
        const int p = v[std::size_t(k)];
        d[std::size_t(q)] = double(q - p) * double(q - p) + f[std::size_t(p)];
    }
}

// Distance from each covered pixel centre to the nearest uncovered one. The
// image border does not count as uncovered.
Plane insideDistance(const Plane &cover)
{
    // Squared distance splits by axis: the first pass finds the nearest gap within each column,
    // and the second combines those results along each row. A pixel counts as covered from 0.5
    // upwards.
    const int w = cover.w, h = cover.h;
    // Stands in for infinity but stays finite, as distance1d needs.
    constexpr double big = 1e12;
    Plane out(w, h, 0.f);
    bool any = false;
    for (float c : cover.v)
        any = any || c < 0.5f;
    // With no gap there is nothing to measure to, so every pixel gets a distance far beyond a
    // usual bevel. An empty plane also leaves here, before distance1d could be called with length
    // 0.
    if (!any) {
        std::fill(out.v.begin(), out.v.end(), 1e4f);
        return out;
    }
    std::vector<double> f, d;
    f.resize(std::size_t(std::max(w, h)));
    d.resize(f.size());
    Plane tmp(w, h, 0.f);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[std::size_t(y)] = cover.at(x, y) >= 0.5f ? big : 0.f;
        distance1d(f, d, h);
        // Columns without a gap are capped at 1e8, whose root is the same 1e4 used above. Real
        // distances from other columns are smaller and win in the row pass.
        for (int y = 0; y < h; ++y)
            tmp.at(x, y) = float(std::min(d[std::size_t(y)], 1e8));
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            f[std::size_t(x)] = tmp.at(x, y);
        distance1d(f, d, w);
        for (int x = 0; x < w; ++x)
            out.at(x, y) = float(std::sqrt(d[std::size_t(x)]));
    }
    return out;
}

float profileAt(Profile profile, float t)
{
    // t is the fraction of the bevel crossed, so everything past its width lies on a flat top. At
    // t = 0.5 Round gives about 0.71, Chamfer 0.5 and Pillow 0.875.
    t = std::clamp(t, 0.f, 1.f);
    switch (profile) {
    case Profile::Round:
        return std::sin(t * 1.5707964f);
    case Profile::Chamfer:
        return t;
    case Profile::Pillow:
        return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
    }
    return t;
}

float bilinear(const Plane &p, float x, float y)
{
    // floor, unlike a plain cast, keeps the fractions within 0 to 1 for negative positions: x =
    // -0.5 gives x0 = -1 and fx = 0.5. Samples outside the plane count as 0, so shifted coverage
    // fades out at the border.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto s = [&](int xx, int yy) {
        if (xx < 0 || yy < 0 || xx >= p.w || yy >= p.h)
            return 0.f;
        return p.at(xx, yy);
    };
    return (s(x0, y0) * (1 - fx) + s(x0 + 1, y0) * fx) * (1 - fy) +
           (s(x0, y0 + 1) * (1 - fx) + s(x0 + 1, y0 + 1) * fx) * fy;
}

} // namespace

int pixelScale()
{
    return currentPixelScale;
}

// Keeps the old scale for the destructor, so scopes can nest. They must end in reverse order, on
// the thread that opened them.
PixelScale::PixelScale(int scale) : m_previous(std::exchange(currentPixelScale, scale))
{
}

PixelScale::~PixelScale()
{
    currentPixelScale = m_previous;
}

QImage image(QSize units, QImage::Format format)
{
    // The size is in units: 32 x 32 at scale 2 allocates 64 x 64 pixels, and the device pixel
    // ratio lets QPainter go on drawing in units. The pixels are uninitialised, so the caller has
    // to fill them.
    QImage img(units * pixelScale(), format);
    img.setDevicePixelRatio(pixelScale());
    return img;
}

float unitAt(int pixel)
{
    // Converts a pixel centre to units, with unit n centred on n. At scale 1 pixel 5 gives 5; at
    // scale 2 pixels 10 and 11 give 4.75 and 5.25, either side of the same point.
    return (float(pixel) + 0.5f) / float(pixelScale()) - 0.5f;
}

int unitCell(float at)
{
    // Rounds to the unit that holds the position: 4.75 and 5.25 both give 5. Per-unit speckle
    // therefore keeps its size at higher scales.
    return int(std::floor(at + 0.5f));
}

// The final OR keeps the state non-zero, since the shifts and XORs in next() would turn zero into
// zero forever.
Rng::Rng(std::uint32_t seed) : m_state(mix32(seed * 0x9E3779B9U + 0x6A09E667U) | 1U)
{
}

std::uint32_t Rng::next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

double Rng::real()
{
    // Uses the top 24 bits, giving a value from 0 up to but not including 1.
    return double(next() >> 8) / double(1U << 24);
}
double Rng::range(double lo, double hi)
{
    return lo + (hi - lo) * real();
}
int Rng::below(int n)
{
    // Takes the remainder, so n must be positive; the result runs from 0 to n - 1.
    return int(next() % std::uint32_t(n));
}

float hash01(int x, int y, std::uint32_t seed)
{
    // y is mixed with the seed before x is folded in, so swapping x and y gives a different value.
    // Unsigned arithmetic makes negative cells wrap predictably. Keeping 24 bits fits a float
    // exactly, so the result cannot round up to 1.
    const std::uint32_t h =
        mix32(std::uint32_t(x) * 0x85EBCA77U ^ mix32(std::uint32_t(y) * 0xC2B2AE3DU ^ seed));
    return float(h >> 8) / float(1U << 24);
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    // Blends the hashes of the four surrounding lattice points. floor keeps the cells continuous
    // across zero, and the result stays within the range of its corners.
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = int(fx0), y0 = int(fy0);
    const float tx = smooth(x - fx0), ty = smooth(y - fy0);
    const float a = hash01(x0, y0, seed), b = hash01(x0 + 1, y0, seed);
    const float c = hash01(x0, y0 + 1, seed), d = hash01(x0 + 1, y0 + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float fbm(float x, float y, std::uint32_t seed, int octaves)
{
    // Each octave has about twice the frequency and half the weight of the one before. Dividing by
    // norm brings the sum back to 0 to 1: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. octaves
    // must be at least 1, or this is 0 / 0.
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + std::uint32_t(i) * 1013U);
        norm += amp;
        // The uneven factor and the offsets keep the lattices of successive octaves from lining
        // up.
        x = x * 2.03f + 17.3f;
        y = y * 2.03f - 9.1f;
        amp *= 0.5f;
    }
    return sum / norm;
}

Plane::Plane(int width, int height, float value)
    : w(width), h(height), v(std::size_t(width) * std::size_t(height), value)
{
}

float Plane::clamped(int x, int y) const
{
    // Repeats the edge pixels outwards. The plane must not be empty, because the upper clamp bound
    // would then be below the lower one.
    return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
}

Plane coverage(QSize size, const std::function<void(QPainter &)> &paint)
{
    // size is in pixels, while paint draws in units because of the device pixel ratio. Only alpha
    // is read back, so colours chosen by the callback do not matter but their opacity does.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelScale());
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        paint(p);
    }
    Plane plane(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            plane.at(x, y) = float(qAlpha(row[x])) / 255.f;
    }
    return plane;
}

Plane coverage(QSize size, const QPainterPath &path)
{
    return coverage(size, [&](QPainter &p) { p.drawPath(path); });
}

QPainterPath strokeOutline(const QPainterPath &path, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    // Merges the overlapping pieces of the stroke into one outline that can be filled or combined
    // with other paths.
    return stroker.createStroke(path).simplified();
}

Plane strokeCoverage(QSize size, const QPainterPath &path, double width, Qt::PenCapStyle cap,
                     Qt::PenJoinStyle join)
{
    return coverage(size, [&](QPainter &p) {
        // Replaces the brush and pen set up by coverage(); with the brush left on, the inside of
        // the path would be filled as well.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, width, Qt::SolidLine, cap, join));
        p.drawPath(path);
    });
}

void boxBlur(Plane &plane, int radius, int passes)
{
    if (radius <= 0)
        return;
    // Blurs rows, then columns, which equals a square box at less cost. Results go through line
    // first, because writing in place would feed blurred values into later sums. Edge pixels
    // repeat, so the divisor stays 2 * radius + 1: with radius 1, the row 0 0 3 0 0 becomes 0 1 1
    // 1 0. More passes give a softer, more bell-shaped falloff.
    std::vector<float> line;
    for (int pass = 0; pass < passes; ++pass) {
        line.resize(std::size_t(plane.w));
        for (int y = 0; y < plane.h; ++y) {
            for (int x = 0; x < plane.w; ++x) {
                float s = 0.f;
                for (int k = -radius; k <= radius; ++k)
                    s += plane.clamped(x + k, y);
                line[std::size_t(x)] = s / float(2 * radius + 1);
            }
            for (int x = 0; x < plane.w; ++x)
                plane.at(x, y) = line[std::size_t(x)];
        }
        line.resize(std::size_t(plane.h));
        for (int x = 0; x < plane.w; ++x) {
            for (int y = 0; y < plane.h; ++y) {
                float s = 0.f;
                for (int k = -radius; k <= radius; ++k)
                    s += plane.clamped(x, y + k);
                line[std::size_t(y)] = s / float(2 * radius + 1);
            }
            for (int y = 0; y < plane.h; ++y)
                plane.at(x, y) = line[std::size_t(y)];
        }
    }
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Keeps t from extrapolating past either colour. Alpha is blended along with the channels.
    t = std::clamp(t, 0.0, 1.0);
    return QColor(
        clampByte(a.red() + (b.red() - a.red()) * t), clampByte(a.green() + (b.green() - a.green()) * t),
        clampByte(a.blue() + (b.blue() - a.blue()) * t), clampByte(a.alpha() + (b.alpha() - a.alpha()) * t));
}

QColor scaled(const QColor &c, double factor)
{
    // Factors above 1 brighten until a channel saturates; alpha is left alone.
    return QColor(clampByte(c.red() * factor), clampByte(c.green() * factor), clampByte(c.blue() * factor),
                  c.alpha());
}

Material flat(const QColor &colour, float gloss)
{
    Material m;
    // bump stays unset, which emboss checks for. It calls colour without a check, so every
    // material must supply one.
    m.colour = [colour](float, float) { return colour; };
    m.gloss = gloss;
    return m;
}

Material mottled(const QColor &dark, const QColor &light, std::uint32_t seed, float scale, float bumpAmount)
{
    Material m;
    m.colour = [=](float x, float y) {
        // Layered noise gathers around 0.5, so the range 0.25 to 0.75 is stretched over the full
        // blend from dark to light.
        const float n = fbm(x * scale, y * scale, seed, 4);
        return mix(dark, light, std::clamp((n - 0.25f) * 2.f, 0.f, 1.f));
    };
    m.bump = [=](float x, float y) {
        // Subtracting 0.5 centres the bumps on zero, so they roughen the surface without raising
        // it overall.
        return (fbm(x * scale * 2.f, y * scale * 2.f, seed + 77U, 3) - 0.5f) * bumpAmount;
    };
    return m;
}

Material wood(const QColor &dark, const QColor &light, std::uint32_t seed, double angle, float grainScale)
{
    const double rad = angle * 3.14159265358979 / 180.0;
    const float ca = float(std::cos(rad)), sa = float(std::sin(rad));
    Material m;
    auto grain = [=](float x, float y) {
        // Rotates into grain space, with u along the fibres and v across them. The noise below
        // changes slowly in u and quickly in v, which draws it out into long streaks. grainScale
        // divides v, so larger values widen the bands; it must not be zero.
        const float u = x * ca + y * sa;
        const float v = -x * sa + y * ca;
        const float warp = fbm(u * 0.015f, v * 0.08f, seed, 3) * 9.f;
        const float rings = 0.5f + 0.5f * std::sin((v * 0.55f / grainScale + warp) * 1.7f);
        const float streak = valueNoise(u * 0.04f, v * 1.1f / grainScale, seed + 5U);
        return std::clamp(rings * 0.6f + streak * 0.5f - 0.05f, 0.f, 1.f);
    };
    // Colour and height share the same grain value, so light bands are also the raised ones.
    m.colour = [=](float x, float y) { return mix(dark, light, grain(x, y)); };
    m.bump = [=](float x, float y) { return grain(x, y) * 0.9f; };
    m.gloss = 0.06f;
    m.shininess = 6.f;
    return m;
}

Material metal(const QColor &base, std::uint32_t seed, double sheenTop, double sheenHeight)
{
    Material m;
    m.colour = [=](float x, float y) {
        // t runs from 0 at sheenTop to 1 one sheenHeight below it, in units, so sheenHeight must
        // not be zero. The band peaks at t = 0.3 with 0.78 + 0.35 = 1.13 and settles near 0.60
        // from t = 1.6 down.
        const double t = (double(y) - sheenTop) / sheenHeight;
        const double u = (t - 0.3) * 3.2;
        const double band = 0.78 + 0.35 * std::exp(-(u * u)) - 0.18 * std::clamp(t - 0.6, 0.0, 1.0);
        // The two noises add up to between 0 and 0.18, and the 0.09 taken off below centres them
        // around the band. Slow change in y makes the brushing run vertically.
        const float brushed = valueNoise(x * 0.6f, y * 0.05f, seed) * 0.12f +
                              hash01(unitCell(x), unitCell(y), seed + 3U) * 0.06f;
        return scaled(base, band + double(brushed) - 0.09);
    };
    m.bump = [=](float x, float y) { return (valueNoise(x * 0.3f, y * 0.3f, seed + 9U) - 0.5f) * 0.25f; };
    m.gloss = 0.35f;
    m.shininess = 18.f;
    return m;
}

Material stone(const QColor &dark, const QColor &light, std::uint32_t seed, float scale)
{
    Material m;
    m.colour = [=](float x, float y) {
        const float n = fbm(x * scale, y * scale, seed, 5);
        // About 3 in 100 unit cells become pits, darkened to 70 percent.
        const float pit = hash01(unitCell(x), unitCell(y), seed + 11U) > 0.97f ? 0.7f : 1.f;
        return scaled(mix(dark, light, std::clamp((n - 0.3f) * 2.2f, 0.f, 1.f)), double(pit));
    };
    m.bump = [=](float x, float y) {
        return (fbm(x * scale * 1.7f, y * scale * 1.7f, seed + 5U, 4) - 0.5f) * 1.6f;
    };
    m.gloss = 0.05f;
    return m;
}

void emboss(QImage &dst, const Plane &cover, const Material &material, const Relief &relief)
{
    // cover must have the same pixel size as dst. The shadow goes down first so that the body is
    // blended over it.
    const int w = dst.width(), h = dst.height();
    if (relief.shadow > 0.f)
        dropShadow(dst, cover, relief.shadowOffset, relief.shadowBlur, relief.shadow);
    // Heights and widths in pixels, so that the slopes are those of scale 1.
    const float scale = float(pixelScale());
    const float bevel = relief.bevel * scale, depth = relief.depth * scale;

    // Finds the box around all covered pixels; x1 stays -1 when there are none. Later loops keep
    // close to this box.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (cover.at(x, y) > 0.f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return;

    const Plane dist = insideDistance(cover);
    Plane height(w, h, 0.f);
    const float sign = relief.sunken ? -1.f : 1.f;
    for (int y = std::max(0, y0 - 1); y <= std::min(h - 1, y1 + 1); ++y) {
        for (int x = std::max(0, x0 - 1); x <= std::min(w - 1, x1 + 1); ++x) {
            const float c = cover.at(x, y);
            if (c <= 0.f)
                continue;
            // Distances run between pixel centres, so a pixel beside the edge measures 1; taking
            // off 0.5 puts the edge between the two. With a bevel of 4, a distance of 3 gives 2.5
            // / 4 = 0.625 of the way up.
            float d = c >= 0.5f ? dist.at(x, y) - 0.5f : 0.f;
            // Partly covered pixels sit on the outline, so their coverage limits the distance: 0.7
            // allows at most 0.2. This smooths the height along curved edges.
            if (c < 0.999f && c >= 0.5f)
                d = std::min(d, c - 0.5f);
            float hh = sign * depth * profileAt(relief.profile, d / std::max(bevel, 0.01f));
            // Bumps fade out below half coverage, and they are not flipped for sunken shapes.
            if (material.bump)
                hh += material.bump(unitAt(x), unitAt(y)) * scale * relief.bumpScale * std::min(1.f, c * 2.f);
            height.at(x, y) = hh;
        }
    }

    // The light comes from the upper left, towards the viewer; y points down, so a negative y is
    // up. h is the halfway vector between the light and a viewer looking straight down, used for
    // the highlight.
    const double lx = -1.0, ly = -1.2, lz = 1.4;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const double Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
    double hx = Lx, hy = Ly, hz = Lz + 1.0;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl;
    hy /= hl;
    hz /= hl;
    const double ambient = 0.25;

    for (int y = y0; y <= y1; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            const float c = cover.at(x, y);
            if (c <= 0.f)
                continue;
            // Central differences give the slope. Pixels outside the shape have height 0, so the
            // rim of a raised shape slopes down to them.
            const double gx = (height.clamped(x + 1, y) - height.clamped(x - 1, y)) * 0.5;
            const double gy = (height.clamped(x, y + 1) - height.clamped(x, y - 1)) * 0.5;
            double nx = -gx, ny = -gy, nz = 1.0;
            const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl;
            ny /= nl;
            nz /= nl;
            // Dividing by Lz gives a flat surface a diffuse of exactly 1, so shade is 1 and the
            // material's colour passes unchanged before sheen. Slopes turned away fall to 0.25,
            // and those facing the light reach about 1.37.
            const double diffuse = std::max(0.0, nx * Lx + ny * Ly + nz * Lz) / Lz;
            const double shade = ambient + (1.0 - ambient) * diffuse;
            const double nh = std::max(0.0, nx * hx + ny * hy + nz * hz);
            const double sheen = double(material.gloss) * std::pow(nh, double(material.shininess));
            const QColor a = material.colour(unitAt(x), unitAt(y));
            const QColor &s = material.glossColour;
            const double r = a.red() * shade + s.red() * sheen;
            const double g = a.green() * shade + s.green() * sheen;
            const double b = a.blue() * shade + s.blue() * sheen;
            const double alpha = double(c) * a.alphaF();
            row[x] = over(row[x], r, g, b, alpha);
        }
    }
}

void emboss(QImage &dst, const QPainterPath &shape, const Material &material, const Relief &relief)
{
    // The path is in units and is rasterised at the current scale, which must be the one dst was
    // created with.
    emboss(dst, coverage(dst.size(), shape), material, relief);
}

void dropShadow(QImage &dst, const Plane &cover, QPointF offset, int blur, float opacity)
{
    offset *= pixelScale();
    Plane s(cover.w, cover.h);
    // Sampling at the position minus the offset moves the shadow by plus the offset; fractional
    // offsets are interpolated.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            s.at(x, y) = bilinear(cover, float(x - offset.x()), float(y - offset.y()));
    boxBlur(s, blur * pixelScale(), 2);
    for (int y = 0; y < dst.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < dst.width(); ++x) {
            const double a = double(opacity * s.at(x, y));
            if (a <= 0.0)
                continue;
            // An opacity above 1 is allowed, so the product is capped before blending.
            row[x] = over(row[x], 0, 0, 0, std::min(1.0, a));
        }
    }
}

void glow(QImage &dst, const Plane &cover, int blur, const QColor &colour, float strength)
{
    // Works on a copy because the blur is done in place and the caller's coverage must survive.
    Plane s = cover;
    boxBlur(s, blur * pixelScale(), 3);
    for (int y = 0; y < dst.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < dst.width(); ++x) {
            const double k = std::clamp(double(s.at(x, y) * strength), 0.0, 1.0);
            if (k <= 0.0)
                continue;
            const QRgb o = row[x];
            // Where the target is not opaque, the glow has to add alpha, so it is blended as a
            // layer. Opaque pixels are screened instead, which can brighten but not darken: base
            // 100 with 200 added at k = 0.5 gives about 161.
            if (qAlpha(o) < 255) {
                row[x] = over(o, colour.red(), colour.green(), colour.blue(), k);
                continue;
            }
            auto screen = [k](int base, int add) {
                return clampByte(255.0 - (255.0 - base) * (1.0 - add * k / 255.0));
            };
            row[x] = qRgba(screen(qRed(o), colour.red()), screen(qGreen(o), colour.green()),
                           screen(qBlue(o), colour.blue()), 255);
        }
    }
}

void vignette(QImage &dst, const QRect &units, float strength, float reach)
{
    // The rectangle is given in units and must lie inside dst, since rows and columns are not
    // clipped. QRect's right and bottom are inclusive, hence the <= in the loops.
    const QRect area(units.topLeft() * pixelScale(), units.size() * pixelScale());
    reach *= float(pixelScale());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const float e =
                float(std::min({x - area.left(), area.right() - x, y - area.top(), area.bottom() - y}));
            // e is the distance in pixels to the nearest side, and reach must be above zero. With
            // strength 0.4 the factor is 0.6 at the border, 0.9 halfway through the reach and 1
            // beyond it.
            const float t = std::clamp(e / reach, 0.f, 1.f);
            const double k = 1.0 - strength * (1.0 - t) * (1.0 - t);
            const QRgb o = row[x];
            row[x] =
                qRgba(clampByte(qRed(o) * k), clampByte(qGreen(o) * k), clampByte(qBlue(o) * k), qAlpha(o));
        }
    }
}

QPainterPath roundedRect(const QRectF &r, double radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath ring(const QRectF &outer, const QRectF &inner, double outerRadius, double innerRadius)
{
    QPainterPath p = roundedRect(outer, outerRadius);
    return p.subtracted(roundedRect(inner, innerRadius));
}

QPainterPath leaf(QPointF base, QPointF tip, double width)
{
    const QPointF d = tip - base;
    const double len = std::hypot(d.x(), d.y());
    // n is perpendicular to the axis and as long as width. base and tip must differ, or len is
    // zero. The curves pass about 0.75 of width from the axis on each side, as control points pull
    // a curve without lying on it.
    const QPointF n(-d.y() / len * width, d.x() / len * width);
    QPainterPath p(base);
    p.cubicTo(base + d * 0.25 + n * 1.1, base + d * 0.7 + n * 0.9, tip);
    // Returns from the tip with the same control points mirrored, which makes the two sides
    // symmetrical.
    p.cubicTo(base + d * 0.7 - n * 0.9, base + d * 0.25 - n * 1.1, base);
    p.closeSubpath();
    return p;
}

QPainterPath crescent(QPointF centre, double radius, QPointF cutOffset, double cutRadius)
{
    // cutOffset is relative to centre; the crescent's thick side lies opposite to it.
    return circle(centre, radius).subtracted(circle(centre + cutOffset, cutRadius));
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : points) {
        // The first point has to be a move, otherwise the outline would start with a line from the
        // origin.
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    p.closeSubpath();
    return p;
}

QPainterPath circle(QPointF centre, double radius)
{
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    return p;
}

} // namespace art::kit
