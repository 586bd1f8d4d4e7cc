#include "files/png_decoder.h"

#include "base/error.h"
#include "files/picture.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <csetjmp>
#include <optional>

#include <png.h>
#include <zlib.h>

namespace vantrel {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;
constexpr qint64 kMaxChunkLength = 0x7FFFFFFF;
constexpr qint64 kMaxWantedText = 64 * 1024;
constexpr qint64 kBufferSize = 64 * 1024;

Error notValid()
{
    return Error(QStringLiteral("PNG image is not valid"));
}

Error stopped()
{
    return Error(QStringLiteral("PNG decoding stopped"));
}

bool isStopped(const std::atomic<bool> *stop)
{
    return stop && stop->load();
}

// Reads exactly size bytes, or fails; fails at once once the stop flag is set.
bool readExactly(QIODevice &device, char *data, qint64 size, const std::atomic<bool> *stop)
{
    while (size > 0) {
        if (isStopped(stop))
            return false;
        const qint64 count = device.read(data, size);
        if (count <= 0)
            return false;
        data += count;
        size -= count;
    }
    return true;
}

struct Header
{
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
};

int channelsOf(int colourType)
{
    switch (colourType) {
    case 0: // grey
    case 3: // palette
        return 1;
    case 4: // grey and alpha
        return 2;
    case 2: // RGB
        return 3;
    case 6: // RGBA
        return 4;
    }
    return 0;
}

bool hasValidDepth(const Header &header)
{
    const int d = header.bitDepth;
    switch (header.colourType) {
    case 0:
        return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
    case 3:
        return d == 1 || d == 2 || d == 4 || d == 8;
    case 2:
    case 4:
    case 6:
        return d == 8 || d == 16;
    }
    return false;
}

std::optional<Header> parseHeader(const QByteArray &data)
{
    if (data.size() != 13)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    Header header{qFromBigEndian<quint32>(bytes), qFromBigEndian<quint32>(bytes + 4), bytes[8], bytes[9],
                  bytes[12] == 1};
    if (header.width == 0 || header.height == 0 || header.width > kMaxChunkLength ||
        header.height > kMaxChunkLength || !hasValidDepth(header) || bytes[10] != 0 || bytes[11] != 0 ||
        bytes[12] > 1)
        return std::nullopt;
    return header;
}

// The inflated bytes the image data of a picture with that header holds: a
// filter byte and the packed pixels of each row of each pass.
qint64 imageDataSize(const Header &header)
{
    const qint64 bitsPerPixel = qint64(channelsOf(header.colourType)) * header.bitDepth;
    const auto rows = [&](qint64 width, qint64 height) {
        return width == 0 || height == 0 ? 0 : height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (!header.interlaced)
        return rows(header.width, header.height);
    // Adam7: each pass's first column and row, and its steps.
    static constexpr int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    qint64 total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const auto count = [](qint64 side, int first, int step) {
            return side > first ? (side - first + step - 1) / step : 0;
        };
        total += rows(count(header.width, x0[pass], dx[pass]), count(header.height, y0[pass], dy[pass]));
    }
    return total;
}

// Inflates the image data as it comes, into nothing, counting: more than the
// picture needs is refused as soon as it appears.
class ImageDataCheck
{
public:
    ImageDataCheck() = default;
    ImageDataCheck(const ImageDataCheck &) = delete;
    ImageDataCheck &operator=(const ImageDataCheck &) = delete;
    ~ImageDataCheck()
    {
        if (m_started)
            inflateEnd(&m_stream);
    }

    void expect(qint64 bytes) { m_expected = bytes; }

    void add(const char *data, qint64 size, const std::atomic<bool> *stop)
    {
        if (m_ended)
            return; // bytes after the stream's end, as libpng passes them over
        if (!m_started) {
            if (inflateInit(&m_stream) != Z_OK)
                throw notValid();
            m_started = true;
        }
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_stream.avail_in = uInt(size);
        for (;;) {
            if (isStopped(stop))
                throw stopped();
            m_stream.next_out = m_scratch.data();
            m_stream.avail_out = uInt(m_scratch.size());
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            m_inflated += qint64(m_scratch.size() - m_stream.avail_out);
            if (m_inflated > m_expected)
                throw notValid();
            if (result == Z_STREAM_END) {
                m_ended = true;
                return;
            }
            // No progress without more input: the next chunk's.
            if (result == Z_BUF_ERROR && m_stream.avail_in == 0)
                return;
            if (result != Z_OK)
                throw notValid();
            if (m_stream.avail_in == 0 && m_stream.avail_out != 0)
                return;
        }
    }

    // Whether the stream has ended with exactly the picture's bytes.
    bool isComplete() const { return m_ended && m_inflated == m_expected; }

private:
    z_stream m_stream{};
    bool m_started = false;
    bool m_ended = false;
    qint64 m_expected = 0;
    qint64 m_inflated = 0;
    std::array<Bytef, 16 * 1024> m_scratch;
};

struct Layout
{
    Header header;
    QHash<QByteArray, QByteArray> texts;
};

// Walks the stream's chunks from the signature to the end chunk without
// libpng: the header comes first and tells a picture within bounds; each
// critical chunk's checksum matches; the image data inflates to exactly the
// picture's rows; the texts asked for are read. Every other ancillary chunk
// is passed over unread.
Layout walkChunks(QIODevice &device, const PngRequest &request)
{
    const auto read = [&](void *data, qint64 size) {
        if (!readExactly(device, static_cast<char *>(data), size, request.stop))
            throw isStopped(request.stop) ? stopped() : notValid();
    };
    char signature[kSignatureSize];
    read(signature, kSignatureSize);
    if (memcmp(signature, kSignature, kSignatureSize) != 0)
        throw notValid();
    Layout layout;
    ImageDataCheck imageData;
    QByteArray buffer(kBufferSize, Qt::Uninitialized);
    for (bool first = true;; first = false) {
        if (isStopped(request.stop))
            throw stopped();
        uchar head[8];
        read(head, 8);
        const qint64 length = qFromBigEndian<quint32>(head);
        const QByteArray type(reinterpret_cast<const char *>(head + 4), 4);
        if (length > kMaxChunkLength || first != (type == "IHDR"))
            throw notValid();
        const bool critical = !(head[4] & 0x20);
        const bool header = type == "IHDR", data = type == "IDAT";
        const bool text = type == "tEXt" && length <= kMaxWantedText && !request.texts.isEmpty();
        if (!critical && !text) {
            // A seek past the end would be told on standard error.
            const qint64 next = device.pos() + length + 4;
            if (next > device.size() || !device.seek(next))
                throw notValid();
            continue;
        }
        // The checksum covers the type and the data.
        uLong checksum = crc32(0, head + 4, 4);
        QByteArray kept; // the header's or a text's data
        for (qint64 left = length; left > 0;) {
            const qint64 part = qMin(left, kBufferSize);
            read(buffer.data(), part);
            checksum = crc32(checksum, reinterpret_cast<const Bytef *>(buffer.constData()), uInt(part));
            if (data) {
                if (layout.header.width == 0)
                    throw notValid();
                imageData.add(buffer.constData(), part, request.stop);
            } else if (header || text) {
                kept.append(buffer.constData(), part);
            }
            left -= part;
        }
        uchar stored[4];
        read(stored, 4);
        if (qFromBigEndian<quint32>(stored) != checksum) {
            if (critical)
                throw notValid();
            continue; // as libpng does, a damaged ancillary chunk is dropped
        }
        if (header) {
            const std::optional<Header> parsed = parseHeader(kept);
            if (!parsed || qint64(parsed->width) * parsed->height > largestPicturePixels())
                throw notValid();
            layout.header = *parsed;
            imageData.expect(imageDataSize(*parsed));
        } else if (text) {
            const qsizetype end = kept.indexOf('\0');
            const QByteArray key = kept.left(end);
            if (end > 0 && request.texts.contains(key) && !layout.texts.contains(key))
                layout.texts.insert(key, kept.mid(end + 1));
        } else if (type == "IEND") {
            if (!imageData.isComplete())
                throw notValid();
            return layout;
        }
    }
}

// What libpng's callbacks share; no member has a destructor to run, since
// libpng leaves its frames by longjmp.
struct Reading
{
    QIODevice *device = nullptr;
    const std::atomic<bool> *stop = nullptr;
    bool stopped = false;
    bool alpha = false;
};

void readFromDevice(png_structp png, png_bytep data, size_t length)
{
    auto *reading = static_cast<Reading *>(png_get_io_ptr(png));
    if (!readExactly(*reading->device, reinterpret_cast<char *>(data), qint64(length), reading->stop)) {
        reading->stopped = isStopped(reading->stop);
        png_error(png, "cut short");
    }
}

// libpng's faults end the decode quietly: the caller says why in its own words.
[[noreturn]] void quitOnFault(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void dropWarning(png_structp, png_const_charp)
{
}

// Decodes every row into the 32-bit picture at bits, or returns false. No
// object here has a destructor: libpng's faults return to the setjmp.
bool decodeRows(png_structp png, png_infop info, Reading &reading, uchar *bits, qsizetype bytesPerLine,
                quint32 width, quint32 height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &reading, readFromDevice);
    // The known ancillary chunks but the transparency, and every unknown
    // one, are passed over without being read.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_user_limits(png, width, height);
    png_set_chunk_cache_max(png, 1);
    png_set_chunk_malloc_max(png, kBufferSize);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height)
        return false;
    const int colourType = png_get_color_type(png, info);
    reading.alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!reading.alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (quint32 y = 0; y < height; ++y) {
            if (isStopped(reading.stop)) {
                reading.stopped = true;
                return false;
            }
            png_read_row(png, bits + qsizetype(y) * bytesPerLine, nullptr);
        }
    }
    // Nothing after the last row is read: the walk checked it.
    return true;
}

} // namespace

QSize pngSize(QIODevice &device)
{
    const QByteArray start = device.peek(kSignatureSize + 8 + 8);
    if (start.size() < kSignatureSize + 16 || !start.startsWith(QByteArray(kSignature, kSignatureSize)) ||
        start.mid(kSignatureSize + 4, 4) != "IHDR")
        return QSize();
    const auto side = [&](int at) {
        return int(qMin<quint32>(qFromBigEndian<quint32>(start.constData() + at), kMaxChunkLength));
    };
    return QSize(side(kSignatureSize + 8), side(kSignatureSize + 12));
}

PngPicture decodePng(QIODevice &device, const PngRequest &request)
{
    const qint64 start = device.pos();
    Layout layout = walkChunks(device, request);
    if (!device.seek(start))
        throw notValid();

    const Header &header = layout.header;
    QImage image(int(header.width), int(header.height), QImage::Format_ARGB32);
    if (image.isNull())
        throw notValid();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quitOnFault, dropWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Reading reading{&device, request.stop};
    const bool decoded = info && decodeRows(png, info, reading, image.bits(), image.bytesPerLine(),
                                            header.width, header.height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (reading.stopped)
        throw stopped();
    if (!decoded)
        throw notValid();
    if (!reading.alpha)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return {std::move(image), std::move(layout.texts)};
}

} // namespace vantrel
