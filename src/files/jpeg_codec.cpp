#include "files/jpeg_codec.h"

#include "base/error.h"
#include "files/jpeg_device_source.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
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

// Bounds the work of the scans that libjpeg reads before the first row. A
// progressive stream may hold any number of scans, even empty ones, and each
// scan visits every block of its components: thousands of them keep one
// decode busy for minutes. No real picture comes near either limit.
struct ScanLimit
{
    static constexpr int kMaxScans = 1000;
    // Blocks visited in all scans together: about a quarter of a second of
    // empty scans, and over three times what ten full scans of an 8192 x 8192
    // colour picture visit.
    static constexpr qint64 kMaxScanBlocks = 50'000'000;

    jpeg_progress_mgr pub{};
    int scansCounted = 0;
    qint64 blocks = 0;
    // The monitor runs only once libjpeg has set decompression up and starts
    // reading the image data.
    bool readingData = false;
    bool exceeded = false;
    const std::atomic<bool> *stop = nullptr;
    bool stopped = false;
};

void watchScans(j_common_ptr common)
{
    auto &limit = *reinterpret_cast<ScanLimit *>(common->progress);
    limit.readingData = true;
    if (limit.stop && limit.stop->load(std::memory_order_relaxed)) {
        limit.stopped = true;
        common->err->error_exit(common);
    }
    auto *info = reinterpret_cast<j_decompress_ptr>(common);
    // A single scan visits each block once, as any decode must.
    if (!jpeg_has_multiple_scans(info) || info->input_scan_number == limit.scansCounted)
        return;
    limit.scansCounted = info->input_scan_number;
    limit.blocks += qint64(info->MCUs_per_row) * info->MCU_rows_in_scan * info->blocks_in_MCU;
    if (limit.scansCounted > ScanLimit::kMaxScans || limit.blocks > ScanLimit::kMaxScanBlocks) {
        limit.exceeded = true;
        common->err->error_exit(common);
    }
}

// Every decoding path starts here, so each gets the error manager and the
// scan limit.
struct Decompressor
{
    explicit Decompressor(QIODevice &stream) : source(stream)
    {
        initErrorManager(errors);
        info.err = &errors.pub;
        jpeg_create_decompress(&info);
        info.src = source.manager();
        scanLimit.pub.progress_monitor = watchScans;
        info.progress = &scanLimit.pub;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }

    ErrorManager errors;
    jpeg_decompress_struct info;
    JpegDeviceSource source;
    ScanLimit scanLimit;
};

void readHeaderStep(void *context)
{
    auto &d = *static_cast<Decompressor *>(context);
    jpeg_read_header(&d.info, TRUE);
}

void outputSizeStep(void *context)
{
    jpeg_calc_output_dimensions(&static_cast<Decompressor *>(context)->info);
}

bool isCmyk(const jpeg_decompress_struct &info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

// The smallest scale, in eighths, at which a picture of that size stays no
// smaller than it is once reduced to fit the room.
int eighthsToFit(QSize picture, QSize room)
{
    const QSize fitted = picture.boundedTo(picture.scaled(room, Qt::KeepAspectRatio));
    for (int eighths = 1; eighths < 8; ++eighths) {
        const auto scaled = [eighths](int side) { return (qint64(side) * eighths + 7) / 8; };
        if (scaled(picture.width()) >= fitted.width() && scaled(picture.height()) >= fitted.height())
            return eighths;
    }
    return 8;
}

struct RowSink
{
    Decompressor *decompressor;
    QRect part;               // in the output's coordinates
    QImage *image;            // the part's pixels
    unsigned char *scratch;   // one output row of 4-byte samples
    bool firstScansOnly;      // a progressive stream read as far as its DC coefficients
    int rowsDone;             // rows of the part written
};

bool dcCoefficientsKnown(const jpeg_decompress_struct &info)
{
    for (int c = 0; c < info.num_components; ++c) {
        if (info.coef_bits[c][0] < 0)
            return false;
    }
    return true;
}

// Reads a progressive stream's scans, in buffered-image mode, until every
// component's DC coefficients are in, and starts the output from them.
void startFromFirstScans(jpeg_decompress_struct &info)
{
    info.buffered_image = TRUE;
    info.do_block_smoothing = FALSE;
    jpeg_start_decompress(&info);
    for (;;) {
        // libjpeg reports progress only when it drives the input itself; as
        // it does, before each step of the input.
        if (info.progress)
            info.progress->progress_monitor(reinterpret_cast<j_common_ptr>(&info));
        const int reached = jpeg_consume_input(&info);
        if (reached == JPEG_REACHED_EOI || (reached == JPEG_SCAN_COMPLETED && dcCoefficientsKnown(info)))
            break;
    }
    jpeg_start_output(&info, info.input_scan_number);
}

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

struct Start
{
    Decompressor *decompressor;
    bool firstScansOnly;
};

void startStep(void *context)
{
    auto &start = *static_cast<Start *>(context);
    if (start.firstScansOnly)
        startFromFirstScans(start.decompressor->info);
    else
        jpeg_start_decompress(&start.decompressor->info);
}

Error tooManyScansError()
{
    return Error(QStringLiteral("JPEG image has too many scans"));
}

void throwIfCutShort(const ScanLimit &limit)
{
    if (limit.stopped)
        throw Error(QStringLiteral("JPEG decoding stopped"));
    if (limit.exceeded)
        throw tooManyScansError();
}

// Starts decompression. A refusal before any image data is read (a colour
// conversion libjpeg cannot do, a table the first scan lacks) throws, as a
// fault in the header does, and so do scans past the limit. A fault in the
// image data read while starting (the scans of a progressive stream) is
// returned, as one in the rows would be.
int startDecompression(Decompressor &d, bool firstScansOnly)
{
    Start start{&d, firstScansOnly};
    const int fault = guardedCall(d.errors, startStep, &start);
    throwIfCutShort(d.scanLimit);
    if (fault != 0 && !d.scanLimit.readingData)
        throw jpegError(fault);
    return fault;
}

// Decodes the rows and columns of the part, with a margin of one block row
// and column around it: fancy upsampling reads the neighbouring samples, so
// with the margin the part's pixels are those of a whole decode. The rows
// above are skipped, which still decodes their data; below the part, the
// rest of the stream is read through for its faults.
void decodeRowsStep(void *context)
{
    auto &sink = *static_cast<RowSink *>(context);
    auto &info = sink.decompressor->info;
    const QRect part = sink.part;
    const int marginX = info.max_h_samp_factor * info.min_DCT_scaled_size;
    const int marginY = info.max_v_samp_factor * info.min_DCT_scaled_size;
    const int outputWidth = int(info.output_width);
    JDIMENSION left = JDIMENSION(std::max(0, part.left() - marginX));
    JDIMENSION width = JDIMENSION(std::min(outputWidth, part.left() + part.width() + marginX)) - left;
    if (left > 0 || int(width) < outputWidth)
        jpeg_crop_scanline(&info, &left, &width); // widens to whole blocks
    const int partOffset = part.left() - int(left);
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const bool straightIntoImage = !cmyk && partOffset == 0 && part.width() == int(info.output_width);

    const int firstRow = std::max(0, part.top() - marginY);
    if (firstRow > 0)
        jpeg_skip_scanlines(&info, JDIMENSION(firstRow));
    while (int(info.output_scanline) <= part.bottom()) {
        const int y = int(info.output_scanline) - part.top();
        JSAMPROW row = sink.scratch;
        if (y >= 0 && straightIntoImage)
            row = sink.image->scanLine(y);
        jpeg_read_scanlines(&info, &row, 1);
        if (y < 0)
            continue;
        auto *target = reinterpret_cast<QRgb *>(sink.image->scanLine(y));
        const unsigned char *samples = sink.scratch + partOffset * 4;
        if (cmyk)
            cmykToArgb(samples, target, part.width(), info.saw_Adobe_marker);
        else if (!straightIntoImage)
            std::memcpy(target, samples, size_t(part.width()) * 4);
        ++sink.rowsDone;
    }
    if (sink.firstScansOnly)
        return;

    // Rows below the part: in a single scan the data left need not be
    // decoded, only read through. Skipping to the very end would stop
    // reading, so the last row is decoded.
    if (info.output_scanline < info.output_height) {
        if (!jpeg_has_multiple_scans(&info))
            sink.decompressor->source.skipEntropyData(&info);
        const JDIMENSION lastRow = info.output_height - 1;
        if (info.output_scanline < lastRow)
            jpeg_skip_scanlines(&info, lastRow - info.output_scanline);
        JSAMPROW row = sink.scratch;
        jpeg_read_scanlines(&info, &row, 1);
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
    std::array<jpeg_scan_info, 1 + MAX_COMPONENTS> scans{};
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
    if (c.settings->progressive && c.settings->refinementScans) {
        jpeg_simple_progression(&c.info);
    } else if (c.settings->progressive) {
        const int components = c.info.num_components;
        c.scans[0].comps_in_scan = components; // DC of all components, interleaved
        for (int i = 0; i < components; ++i)
            c.scans[0].component_index[i] = i;
        for (int i = 0; i < components; ++i) {
            jpeg_scan_info &ac = c.scans[size_t(1 + i)];
            ac.comps_in_scan = 1;
            ac.component_index[0] = i;
            ac.Ss = 1;
            ac.Se = DCTSIZE2 - 1;
        }
        c.info.scan_info = c.scans.data();
        c.info.num_scans = 1 + components;
    }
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

JpegDecoding decodeJpeg(QIODevice &stream, const JpegRequest &request)
{
    Decompressor d(stream);
    d.scanLimit.stop = request.stop;
    if (int fault = guardedCall(d.errors, readHeaderStep, &d)) {
        // An empty stream is refused here, yet counts as a fault in the data.
        if (fault == JERR_INPUT_EMPTY)
            return {QSize(), QImage(), QPoint(), fault};
        throw jpegError(fault);
    }

    const qint64 width = d.info.image_width, height = d.info.image_height;
    d.info.out_color_space = isCmyk(d.info) ? JCS_CMYK : JCS_EXT_BGRA; // BGRA: QImage's ARGB32 order
    if (request.fitInto.isValid()) {
        d.info.scale_num = unsigned(eighthsToFit(QSize(int(width), int(height)), request.fitInto));
        d.info.scale_denom = 8;
    }
    if (int fault = guardedCall(d.errors, outputSizeStep, &d))
        throw jpegError(fault);

    JpegDecoding result;
    result.size = QSize(int(d.info.output_width), int(d.info.output_height));
    const QRect whole(QPoint(), result.size);
    const QRect part = request.part ? request.part(result.size) & whole : whole;
    if (qint64(part.width()) * part.height() > kMaxJpegPixels
        || (jpeg_has_multiple_scans(&d.info) && width * height > kMaxJpegPixels))
        throw Error(QStringLiteral("JPEG image is too large (%1 x %2 pixels, more than %3 x %3)")
                        .arg(width)
                        .arg(height)
                        .arg(kMaxJpegSide));

    // At an eighth each pixel is one block's DC coefficient.
    const bool firstScansOnly = request.fitInto.isValid() && d.info.progressive_mode && d.info.scale_num == 1;
    const int startFault = startDecompression(d, firstScansOnly);

    result.origin = part.topLeft();
    result.image = QImage(part.size(), QImage::Format_ARGB32);
    const std::unique_ptr<unsigned char[]> scratch(new unsigned char[size_t(result.size.width()) * 4]);
    if (result.image.isNull() && !part.isEmpty())
        throw std::bad_alloc();

    RowSink sink{&d, part, &result.image, scratch.get(), firstScansOnly, 0};
    result.faultCode = startFault != 0 ? startFault : guardedCall(d.errors, decodeRowsStep, &sink);
    throwIfCutShort(d.scanLimit);
    if (result.faultCode == 0) {
        result.image.reinterpretAsFormat(QImage::Format_RGB32);
    } else {
        // Rows from the one the fault interrupted on were not decoded.
        for (int y = sink.rowsDone; y < result.image.height(); ++y)
            std::memset(result.image.scanLine(y), 0, size_t(result.image.bytesPerLine()));
    }
    return result;
}

JpegDecoding decodeJpeg(const QByteArray &stream, const JpegRequest &request)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    return decodeJpeg(buffer, request);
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
