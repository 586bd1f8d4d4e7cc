#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

namespace vantrel {

// What an image box holds: nothing, or a decoded picture and the kind of
// file it came from. Immutable; copies share the pixels, so assigning a
// picture is cheap. A picture may hold the pixels of one part only (the part
// its box shows), with the whole picture's size.
class Picture
{
public:
    enum class Kind { Bitmap, Jpeg };

    Picture() = default;
    // The whole picture.
    Picture(Kind kind, QImage pixels) : m_kind(kind), m_size(pixels.size()), m_pixels(std::move(pixels)) {}
    // A picture of that size of which only the part at partOrigin is decoded.
    Picture(Kind kind, QSize size, QImage part, QPoint partOrigin)
        : m_kind(kind), m_size(size), m_pixels(std::move(part)), m_origin(partOrigin)
    {
    }

    bool isNull() const { return m_size.isEmpty(); }
    bool isJpeg() const { return m_kind == Kind::Jpeg; }
    // The whole picture's size.
    QSize size() const { return m_size; }
    // The decoded pixels, and where they lie in the picture.
    const QImage &image() const { return m_pixels; }
    QRect decodedRect() const { return QRect(m_origin, m_pixels.size()); }
    bool isWhole() const { return m_origin.isNull() && m_pixels.size() == m_size; }

private:
    Kind m_kind = Kind::Bitmap;
    QSize m_size;
    QImage m_pixels;
    QPoint m_origin;
};

// The part of a picture of the given size that will be seen, in the
// picture's coordinates; only that part needs pixels.
using VisiblePart = std::function<QRect(QSize)>;

} // namespace vantrel
