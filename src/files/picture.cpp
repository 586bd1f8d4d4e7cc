#include "files/picture.h"

#include "files/jpeg_codec.h"

namespace vantrel {

struct Picture::Data
{
    QSize size;
    QByteArray jpegStream; // empty for a bitmap
    mutable QImage pixels;
    mutable bool decoded = false;
};

Picture Picture::fromBitmap(QImage bitmap)
{
    auto data = std::make_shared<Data>();
    data->size = bitmap.size();
    data->pixels = std::move(bitmap);
    data->decoded = true;
    return Picture(std::move(data));
}

Picture Picture::fromJpegStream(QByteArray stream)
{
    auto data = std::make_shared<Data>();
    data->size = readJpegSize(stream);
    data->jpegStream = std::move(stream);
    return Picture(std::move(data));
}

Picture Picture::fromDecodedJpeg(QByteArray stream, QImage decoded)
{
    auto data = std::make_shared<Data>();
    data->size = decoded.size();
    data->jpegStream = std::move(stream);
    data->pixels = std::move(decoded);
    data->decoded = true;
    return Picture(std::move(data));
}

bool Picture::isJpeg() const
{
    return m_data && !m_data->jpegStream.isEmpty();
}

QSize Picture::size() const
{
    return m_data ? m_data->size : QSize();
}

const QImage &Picture::image() const
{
    static const QImage none;
    if (!m_data)
        return none;
    if (!m_data->decoded) {
        m_data->decoded = true;
        try {
            m_data->pixels = decodeJpeg(m_data->jpegStream).image;
        } catch (...) {
            // The header was read when the picture was made, so only memory can
            // fail here; the picture then draws nothing.
        }
    }
    return m_data->pixels;
}

} // namespace vantrel
