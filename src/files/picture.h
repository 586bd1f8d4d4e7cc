#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <utility>

namespace vantrel {

// The kinds of picture file the program reads.
enum class PictureKind { Jpeg, Bitmap, Icon, Png };

// What an image box holds: nothing, or a picture and the kind of file it
// came from. Immutable; copies share the pixels, so assigning a picture is
// cheap. A picture may hold the pixels of one part only (the part its box
// shows) along with the whole picture's size.
class Picture
{
public:
    Picture() = default;
    // The whole picture.
    Picture(PictureKind kind, QImage pixels);
    // A picture of that size of which only the part at partOrigin is decoded.
    Picture(PictureKind kind, QSize size, QImage part, QPoint partOrigin);

    bool isNull() const { return m_size.isEmpty(); }
    PictureKind kind() const { return m_kind; }
    // The whole picture's size.
    QSize size() const { return m_size; }
    // The decoded pixels, and where they lie in the picture.
    const QImage &image() const { return m_pixels; }
    QRect decodedRect() const { return m_decoded; }
    bool isWhole() const { return m_decoded == QRect(QPoint(), m_size); }

private:
    PictureKind m_kind = PictureKind::Bitmap;
    QSize m_size;
    QRect m_decoded;
    QImage m_pixels;
};

// A picture, or what makes it when it is first asked for.
class DeferredPicture
{
public:
    const Picture &get() const
    {
        if (m_make)
            m_picture = std::exchange(m_make, nullptr)();
        return m_picture;
    }
    void set(const Picture &picture)
    {
        m_make = nullptr;
        m_picture = picture;
    }
    void defer(std::function<Picture()> make)
    {
        m_picture = Picture();
        m_make = std::move(make);
    }

private:
    mutable Picture m_picture;
    mutable std::function<Picture()> m_make; // set while the picture is deferred
};

// The most pixels a picture may have to be decoded, whatever its kind and
// depth: as many as Qt's allocation limit (128 MB) holds at 32 bits a pixel,
// the depth in which pictures are shown and reduced.
qint64 largestPicturePixels();

// The part of a picture of the given size that will be seen, in the
// picture's coordinates; only that part needs pixels.
using VisiblePart = std::function<QRect(QSize)>;

} // namespace vantrel
