#include "files/jpeg_codec.h"

#include "base/error.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace vantrel {

namespace {

// libjpeg reports faults through error_exit, which must not return. It jumps
// back to guardedCall; the C++ objects that outlive the jump live in the
// caller's frames, above guardedCall, so no destructor is skipped.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void stayQuiet(j_common_ptr) {}

void initErrorManager(ErrorManager &manager)
{
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = jumpOnError;
    manager.pub.output_message = stayQuiet;
}

// Runs step(context); returns 0, or the message number of the fault it raised.
// step must keep no object with a destructor alive across libjpeg calls.
int guardedCall(ErrorManager &manager, void (*step)(void *), void *context)
{
    if (setjmp(manager.jump))
        return manager.pub.msg_code;
    step(context);
    return 0;
}

struct Decompressor
{
    Decompressor(const QByteArray &stream)
    {
        initErrorManager(errors);
        info.err = &errors.pub;
        jpeg_create_decompress(&info);
        source = stream;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }

    ErrorManager errors;
    jpeg_decompress_struct info;
    QByteArray source;
};

void readHeaderStep(void *context)
{
    auto &d = *static_cast<Decompressor *>(context);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(d.source.constData()),
                 static_cast<unsigned long>(d.source.size()));
    jpeg_read_header(&d.info, TRUE);
}

bool isCmyk(const jpeg_decompress_struct &info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

struct RowSink
{
    Decompressor *decompressor;
    QImage *image;
    unsigned char *cmykRow; // one row of CMYK samples when the stream is CMYK
    int rowsDone;
};

void cmykToArgb(const unsigned char *cmyk, QRgb *out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

void decodeRowsStep(void *context)
{
    auto &sink = *static_cast<RowSink *>(context);
    auto &info = sink.decompressor->info;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        auto *row = reinterpret_cast<QRgb *>(sink.image->scanLine(int(info.output_scanline)));
        JSAMPROW target = sink.cmykRow ? sink.cmykRow : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&info, &target, 1);
        if (sink.cmykRow)
            cmykToArgb(sink.cmykRow, row, int(info.output_width), info.saw_Adobe_marker);
        ++sink.rowsDone;
    }
    jpeg_finish_decompress(&info);
}

struct Compressor
{
    Compressor()
    {
        initErrorManager(errors);
        info.err = &errors.pub;
        jpeg_create_compress(&info);
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }

    ErrorManager errors;
    jpeg_compress_struct info;
    const QImage *rgb = nullptr;
    const JpegEncoding *settings = nullptr;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

void compressStep(void *context)
{
    auto &c = *static_cast<Compressor *>(context);
    jpeg_mem_dest(&c.info, &c.buffer, &c.size);
    c.info.image_width = JDIMENSION(c.rgb->width());
    c.info.image_height = JDIMENSION(c.rgb->height());
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.info);
    c.info.dct_method = c.settings->dct == JpegDct::Integer ? JDCT_ISLOW : JDCT_FLOAT;
    jpeg_set_quality(&c.info, c.settings->quality, TRUE);
    c.info.JFIF_minor_version = UINT8(c.settings->jfifMinorVersion);
    if (c.settings->fullChroma) {
        c.info.comp_info[0].h_samp_factor = 1;
        c.info.comp_info[0].v_samp_factor = 1;
    }
    if (c.settings->progressive)
        jpeg_simple_progression(&c.info);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        auto row = const_cast<JSAMPROW>(c.rgb->constScanLine(int(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
}

} // namespace

Error jpegError(int messageCode)
{
    return Error(QStringLiteral("JPEG error #%1").arg(messageCode));
}

JpegDecoding decodeJpeg(const QByteArray &stream)
{
    Decompressor d(stream);
    if (int fault = guardedCall(d.errors, readHeaderStep, &d))
        throw jpegError(fault);

    const qint64 width = d.info.image_width, height = d.info.image_height;
    if (width * height > kMaxJpegPixels)
        throw Error(QStringLiteral("JPEG image is too large (%1 x %2 pixels, more than %3 x %3)")
                        .arg(width)
                        .arg(height)
                        .arg(kMaxJpegSide));

    std::unique_ptr<unsigned char[]> cmykRow;
    if (isCmyk(d.info)) {
        d.info.out_color_space = JCS_CMYK;
        cmykRow.reset(new unsigned char[size_t(width) * 4]);
    } else {
        d.info.out_color_space = JCS_EXT_BGRA; // QImage's ARGB32 byte order
    }

    JpegDecoding result;
    result.image = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (result.image.isNull())
        throw std::bad_alloc();
    result.image.fill(Qt::transparent);

    RowSink sink{&d, &result.image, cmykRow.get(), 0};
    result.faultCode = guardedCall(d.errors, decodeRowsStep, &sink);
    if (result.faultCode == 0)
        result.image.reinterpretAsFormat(QImage::Format_RGB32);
    return result;
}

QByteArray encodeJpeg(const QImage &picture, const JpegEncoding &settings)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    Compressor c;
    c.rgb = &rgb;
    c.settings = &settings;
    if (int fault = guardedCall(c.errors, compressStep, &c))
        throw jpegError(fault);
    return QByteArray(reinterpret_cast<const char *>(c.buffer), qsizetype(c.size));
}

} // namespace vantrel
