#pragma once

#include <QImage>
#include <QSize>

namespace vantrel {

// What an image box holds: nothing, or a decoded picture and the kind of
// file it came from. Immutable; copies share the pixels, so assigning a
// picture is cheap.
class Picture
{
public:
    enum class Kind { Bitmap, Jpeg };

    Picture() = default;
    Picture(Kind kind, QImage pixels) : m_kind(kind), m_pixels(std::move(pixels)) {}

    bool isNull() const { return m_pixels.isNull(); }
    bool isJpeg() const { return m_kind == Kind::Jpeg; }
    QSize size() const { return m_pixels.size(); }
    const QImage &image() const { return m_pixels; }

private:
    Kind m_kind = Kind::Bitmap;
    QImage m_pixels;
};

} // namespace vantrel
