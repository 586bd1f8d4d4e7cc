#include "files/picture.h"

namespace vantrel {

Picture::Picture(Kind kind, QImage pixels)
    : m_kind(kind),
      m_size(pixels.size()),
      m_decoded(QPoint(), m_size),
      m_pixels(std::make_shared<Pixels>(Pixels{std::move(pixels), {}}))
{
}

Picture::Picture(Kind kind, QSize size, QImage part, QPoint partOrigin)
    : m_kind(kind),
      m_size(size),
      m_decoded(partOrigin, part.size()),
      m_pixels(std::make_shared<Pixels>(Pixels{std::move(part), {}}))
{
}

Picture::Picture(Kind kind, QSize size, std::function<QImage()> decode)
    : m_kind(kind),
      m_size(size),
      m_decoded(QPoint(), size),
      m_pixels(std::make_shared<Pixels>(Pixels{QImage(), std::move(decode)}))
{
}

const QImage &Picture::image() const
{
    static const QImage none;
    if (!m_pixels)
        return none;
    if (m_pixels->decode) {
        m_pixels->image = m_pixels->decode();
        m_pixels->decode = nullptr;
    }
    return m_pixels->image;
}

} // namespace vantrel
