#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

namespace vantrel {

// What an image box holds: nothing, a bitmap, or a JPEG picture. A JPEG
// picture keeps its stream and is decoded when its pixels are first needed.
// Copies share the (immutable) pixels, so assigning a picture is cheap.
class Picture
{
public:
    Picture() = default;

    static Picture fromBitmap(QImage bitmap);
    // Reads the header now (throws on a fault); decodes on first use.
    static Picture fromJpegStream(QByteArray stream);
    // A JPEG picture already decoded, possibly only in part.
    static Picture fromDecodedJpeg(QByteArray stream, QImage decoded);

    bool isNull() const { return !m_data; }
    bool isJpeg() const;
    QSize size() const;
    // The pixels; a JPEG picture decodes here the first time. A fault in the
    // data leaves the rows decoded before it, the rest transparent.
    const QImage &image() const;

private:
    struct Data;
    explicit Picture(std::shared_ptr<Data> data) : m_data(std::move(data)) {}

    std::shared_ptr<Data> m_data;
};

} // namespace vantrel
