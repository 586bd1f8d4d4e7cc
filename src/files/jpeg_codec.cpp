#include "files/jpeg_codec.h"

#include "base/error.h"
#include "files/jpeg_dc_reader.h"
#include "files/jpeg_device_source.h"
#include "files/jpeg_row_reducer.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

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

void stayQuiet(j_common_ptr)
{
}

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

// Bounds the work of a decode. A progressive stream may hold any number of
// scans, even empty ones or one scan repeated, and each scan visits every
// block of its components and decides on every coefficient of its band in
// each: an arithmetic-coded scan whose data repeat compresses to a few bytes
// and costs as much as a photograph's. Each scan's cost is estimated from its
// parameters as it starts, before its data are read, so a stream past the
// limit is refused having done no more than the limit's work. A single scan,
// and the pixels made at a reduced scale, are estimated before the decode
// starts.
struct ScanLimit
{
    static constexpr int kMaxScans = 1000;
    // In tenths of a nanosecond of this machine's CPU time (bench/jpeg_costs
    // measures the weights below): 0.9 s, which leaves room for what the
    // weights do not count, the decisions on nonzero coefficients that the
    // data pay for (about 0.1 s a megabyte at most).
    static constexpr qint64 kMaxCost = 9'000'000'000;

    jpeg_progress_mgr pub{};
    int scansCounted = 0;
    qint64 cost = 0;
    // The monitor runs only once libjpeg has set decompression up and starts
    // reading the image data.
    bool readingData = false;
    enum class Exceeded { No, Scans, Cost } exceeded = Exceeded::No;
    const std::atomic<bool> *stop = nullptr;
    bool stopped = false;
};

// The most a scan costs, in tenths of a nanosecond: for each block visited,
// and for each coefficient of its band in every block. Measured with the
// costliest data that cost the stream next to no bytes; a Huffman code, and
// an arithmetic decision on the sign of a nonzero coefficient, take bits of
// the stream, which holds only so many. Blocks are those of the scan, so
// components and their sampling count as the blocks they add.
struct ScanWeights
{
    qint64 perBlock;
    qint64 perCoefficient;
};

ScanWeights scanWeights(bool arithmetic, bool dc, bool refinement)
{
    // An arithmetic DC difference takes up to 30 decisions, which repeating
    // data code in two bytes; the block's coefficients are fetched from
    // memory for each scan.
    if (arithmetic && dc)
        return refinement ? ScanWeights{150, 0} : ScanWeights{1100, 0};
    // Each coefficient before the last nonzero one is a decision; the later
    // ones cost nothing.
    if (arithmetic)
        return refinement ? ScanWeights{250, 25} : ScanWeights{100, 25};
    if (dc)
        return {150, 0};
    // A first Huffman pass over blocks with nothing to add is a run of
    // end-of-band codes; a refinement reads every coefficient of each block.
    return refinement ? ScanWeights{250, 10} : ScanWeights{50, 0};
}

qint64 scanCost(qint64 blocks, int spectralStart, int spectralEnd, bool arithmetic, bool refinement)
{
    qint64 cost = 0;
    if (spectralStart == 0) {
        const ScanWeights dc = scanWeights(arithmetic, true, refinement);
        cost += blocks * dc.perBlock;
    }
    if (spectralEnd > 0) {
        const ScanWeights ac = scanWeights(arithmetic, false, refinement);
        cost += blocks * (ac.perBlock + (spectralEnd - std::max(1, spectralStart) + 1) * ac.perCoefficient);
    }
    return cost;
}

qint64 scanCost(const jpeg_decompress_struct &info)
{
    const qint64 blocks = qint64(info.MCUs_per_row) * info.MCU_rows_in_scan * info.blocks_in_MCU;
    return scanCost(blocks, info.Ss, info.Se, info.arith_code, info.Ah != 0);
}

qint64 blocksOfAllComponents(const jpeg_decompress_struct &info)
{
    qint64 blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += qint64(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    return blocks;
}

// A single scan over every block of every component, as a baseline stream
// has: arithmetic-coded, its data may be a few bytes for any size; a Huffman
// one whose data end early is read as blocks with nothing to add, each still
// visited.
qint64 singleScanCost(const jpeg_decompress_struct &info)
{
    const qint64 blocks = blocksOfAllComponents(info);
    constexpr qint64 kHuffmanBlock = 20;
    return info.arith_code ? scanCost(blocks, 0, DCTSIZE2 - 1, true, false) : blocks * kHuffmanBlock;
}

// Making the whole picture's pixels at a reduced scale, measured at an
// eighth, where each block gives one sample: for each block and each pixel
// made (its colour conversion, and the reduction to the room). Scales above
// an eighth are used only for pictures a few times the room. At full scale
// only the part asked for is made, no more pixels than the decoder's limit.
qint64 reducedPixelsCost(const jpeg_decompress_struct &info)
{
    constexpr qint64 kPerBlock = 25, kPerPixel = 40;
    return blocksOfAllComponents(info) * kPerBlock +
           qint64(info.output_width) * info.output_height * kPerPixel;
}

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
    limit.cost += scanCost(*info);
    if (limit.scansCounted > ScanLimit::kMaxScans)
        limit.exceeded = ScanLimit::Exceeded::Scans;
    else if (limit.cost > ScanLimit::kMaxCost)
        limit.exceeded = ScanLimit::Exceeded::Cost;
    else
        return;
    common->err->error_exit(common);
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
    QRect part;              // in the output's coordinates
    QImage *image;           // the part's pixels
    unsigned char *scratch;  // one output row of 4-byte samples
    bool firstScansOnly;     // a progressive stream read as far as its DC coefficients
    JpegRowReducer *reducer; // when set, takes every row instead of the image
    int rowsDone;            // rows of the part written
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

Error tooLongError()
{
    return Error(QStringLiteral("JPEG image takes too long to decode"));
}

void throwIfCutShort(const ScanLimit &limit)
{
    if (limit.stopped)
        throw Error(QStringLiteral("JPEG decoding stopped"));
    switch (limit.exceeded) {
    case ScanLimit::Exceeded::No:
        return;
    case ScanLimit::Exceeded::Scans:
        throw Error(QStringLiteral("JPEG image has too many scans"));
    case ScanLimit::Exceeded::Cost:
        throw tooLongError();
    }
}

// The memory a decode may take: its pixels, libjpeg's buffers, and, for a
// stream of several scans, the coefficients of the whole picture.
constexpr qint64 kMaxDecodeBytes = qint64(256) << 20;

qint64 coefficientBytes(jpeg_decompress_struct &info)
{
    if (!jpeg_has_multiple_scans(&info))
        return 0;
    const auto roundUp = [](qint64 value, qint64 step) { return (value + step - 1) / step * step; };
    qint64 bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info &component = info.comp_info[c];
        bytes += roundUp(component.width_in_blocks, component.h_samp_factor) *
                 roundUp(component.height_in_blocks, component.v_samp_factor) * qint64(sizeof(JBLOCK));
    }
    return bytes;
}

// libjpeg's rows of samples: a few MCU rows of every component, at most.
qint64 sampleRowBytes(const jpeg_decompress_struct &info)
{
    return qint64(info.image_width) * info.num_components * info.max_v_samp_factor * DCTSIZE * 4;
}

Error tooMuchMemoryError()
{
    return Error(QStringLiteral("JPEG image needs too much memory to decode"));
}

// libjpeg refuses a buffer past its memory bound, having no backing store.
Error startRefusal(int fault)
{
    if (fault == JERR_NO_BACKING_STORE || fault == JERR_OUT_OF_MEMORY)
        return tooMuchMemoryError();
    return jpegError(fault);
}

// A preview's picture larger than this many times its room is reduced as its
// rows are decoded, so it is never held whole.
constexpr qint64 kMaxPreviewRooms = 16;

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
        throw startRefusal(fault);
    return fault;
}

// The restart intervals of a single scan that lie wholly above that output
// row, but for its last row of MCUs, which libjpeg's upsampling reads. Their
// data need not be decoded: each interval starts its DC predictions anew.
long restartIntervalsAbove(const jpeg_decompress_struct &info, int row)
{
    const jpeg_component_info &first = *info.cur_comp_info[0];
    const int mcuRowHeight = info.comps_in_scan == 1
                                 ? first.DCT_scaled_size * info.max_v_samp_factor / first.v_samp_factor
                                 : info.max_v_samp_factor * info.min_DCT_scaled_size;
    const long mcuRows = std::max(0, row / mcuRowHeight - 1);
    return mcuRows * long(info.MCUs_per_row) / long(info.restart_interval);
}

// Decodes the rows and columns of the part, with a margin around it: fancy
// upsampling reads the neighbouring samples, and the block smoothing of a
// progressive stream whose coefficients are incomplete reads the blocks up
// to two away, so with the margin the part's pixels are those of a whole
// decode. A component's block spans at most one MCU. The rows above are
// skipped, which still decodes their data, but for the restart intervals
// wholly above, whose markers alone are read; below the part, the rest of
// the stream is read through for its faults.
void decodeRowsStep(void *context)
{
    auto &sink = *static_cast<RowSink *>(context);
    auto &info = sink.decompressor->info;
    const QRect part = sink.part;
    const int marginMcus = info.progressive_mode && info.do_block_smoothing ? 3 : 1;
    const int marginX = marginMcus * info.max_h_samp_factor * info.min_DCT_scaled_size;
    const int marginY = marginMcus * info.max_v_samp_factor * info.min_DCT_scaled_size;
    const int outputWidth = int(info.output_width);
    JDIMENSION left = JDIMENSION(std::max(0, part.left() - marginX));
    JDIMENSION width = JDIMENSION(std::min(outputWidth, part.left() + part.width() + marginX)) - left;
    if (left > 0 || int(width) < outputWidth)
        jpeg_crop_scanline(&info, &left, &width); // widens to whole blocks
    const int partOffset = part.left() - int(left);
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const bool straightIntoImage =
        !cmyk && !sink.reducer && partOffset == 0 && part.width() == int(info.output_width);

    const int firstRow = std::max(0, part.top() - marginY);
    if (firstRow > 0 && info.restart_interval > 0 && !jpeg_has_multiple_scans(&info))
        sink.decompressor->source.skipRestartIntervals(&info, restartIntervalsAbove(info, firstRow));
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
        if (sink.reducer) {
            auto *samples = reinterpret_cast<QRgb *>(sink.scratch);
            if (cmyk)
                cmykToArgb(sink.scratch, samples, part.width(), info.saw_Adobe_marker); // in place
            sink.reducer->addRow(samples);
            sink.rowsDone = sink.reducer->rowsDone();
            continue;
        }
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

    // A stream of several scans was read to its end as the output started,
    // so the rows below the part hold nothing more to read. (Skipping rows
    // after some were read can also fault or loop in libjpeg-turbo 2.1 for
    // such a stream, where a whole decode does not.)
    if (jpeg_has_multiple_scans(&info)) {
        jpeg_abort_decompress(&info);
        return;
    }
    // Rows below the part: in a single scan the data left need not be
    // decoded, only read through. Skipping to the very end would stop
    // reading, so the last row is decoded.
    if (info.output_scanline < info.output_height) {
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
    c.info.restart_in_rows = c.settings->restartRows;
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

namespace {

// The header as the project's own reader of DC scans needs it, when it can
// read the stream: a progressive Huffman-coded one of 8-bit grey, YCbCr or
// RGB samples.
std::optional<JpegDcHeader> dcHeader(const jpeg_decompress_struct &info)
{
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    const bool colour =
        (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) && info.num_components == 3;
    if (!info.progressive_mode || info.arith_code || info.data_precision != 8 || !(grey || colour))
        return std::nullopt;
    JpegDcHeader header;
    header.size = QSize(int(info.image_width), int(info.image_height));
    header.colours = grey                                 ? JpegDcHeader::Colours::Grey
                     : info.jpeg_color_space == JCS_YCbCr ? JpegDcHeader::Colours::YCbCr
                                                          : JpegDcHeader::Colours::Rgb;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info &component = info.comp_info[c];
        header.components.append({component.component_id, component.h_samp_factor, component.v_samp_factor,
                                  component.quant_tbl_no});
    }
    header.restartInterval = int(info.restart_interval);
    for (int i = 0; i < NUM_QUANT_TBLS && i < 4; ++i) {
        if (info.quant_tbl_ptrs[i])
            header.quantDc[size_t(i)] = info.quant_tbl_ptrs[i]->quantval[0];
    }
    for (int i = 0; i < NUM_HUFF_TBLS && i < 4; ++i) {
        const JHUFF_TBL *table = info.dc_huff_tbl_ptrs[i];
        if (!table)
            continue;
        QByteArray bits;
        int symbols = 0;
        for (int length = 1; length <= 16; ++length) {
            bits.append(char(table->bits[length]));
            symbols += table->bits[length];
        }
        bits.append(reinterpret_cast<const char *>(table->huffval), std::min(symbols, 256));
        header.dcTables[size_t(i)] = bits;
    }
    for (int i = 0; i < info.comps_in_scan; ++i) {
        header.scanComponents.append(info.cur_comp_info[i]->component_index);
        header.scanDcTables.append(info.cur_comp_info[i]->dc_tbl_no);
    }
    header.ss = info.Ss;
    header.se = info.Se;
    header.ah = info.Ah;
    header.al = info.Al;
    return header;
}

} // namespace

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
        const int eighths = eighthsToFit(QSize(int(width), int(height)), request.fitInto);
        d.info.scale_num =
            unsigned(request.eighthOfProgressive && d.info.progressive_mode && eighths == 2 ? 1 : eighths);
        d.info.scale_denom = 8;
    }
    if (int fault = guardedCall(d.errors, outputSizeStep, &d))
        throw jpegError(fault);

    JpegDecoding result;
    result.size = QSize(int(d.info.output_width), int(d.info.output_height));
    const QRect whole(QPoint(), result.size);
    const QRect part = request.part ? request.part(result.size) & whole : whole;
    if (qint64(part.width()) * part.height() > kMaxJpegPixels ||
        (jpeg_has_multiple_scans(&d.info) && width * height > kMaxJpegPixels))
        throw Error(QStringLiteral("JPEG image is too large (%1 x %2 pixels, more than %3 x %3)")
                        .arg(width)
                        .arg(height)
                        .arg(kMaxJpegSide));

    // At an eighth a progressive stream's pixels come from its first scans:
    // where those hold only DC coefficients, each block is one flat colour
    // (a whole decode at an eighth also uses the first AC coefficients of a
    // component whose blocks span more than one pixel, the chroma of 4:2:0).
    const bool firstScansOnly = request.fitInto.isValid() && d.info.progressive_mode && d.info.scale_num == 1;

    std::optional<JpegRowReducer> reducer;
    if (request.fitInto.isValid()) {
        const QSize reduced = result.size.scaled(request.fitInto, Qt::KeepAspectRatio)
                                  .boundedTo(result.size)
                                  .expandedTo(QSize(1, 1));
        if (qint64(result.size.width()) * result.size.height() >
            kMaxPreviewRooms * reduced.width() * reduced.height())
            reducer.emplace(result.size, reduced);
    }
    d.scanLimit.cost = jpeg_has_multiple_scans(&d.info) ? 0 : singleScanCost(d.info);
    if (request.fitInto.isValid())
        d.scanLimit.cost += reducedPixelsCost(d.info);
    if (d.scanLimit.cost > ScanLimit::kMaxCost)
        throw tooLongError();
    const qint64 imageBytes = reducer ? 0 : qint64(part.width()) * part.height() * 4;
    if (std::optional<JpegDcHeader> header; firstScansOnly && part == whole && (header = dcHeader(d.info))) {
        // The DC scans alone, read by the project's own reader: libjpeg would
        // hold every coefficient of the picture to give the same pixels.
        JpegDecoding own = result;
        if (!reducer)
            own.image = QImage(part.size(), QImage::Format_ARGB32);
        if (own.image.isNull() && !part.isEmpty() && !reducer)
            throw std::bad_alloc();
        int y = 0;
        const auto addRow = [&](const QRgb *row) {
            if (reducer)
                reducer->addRow(row);
            else
                std::memcpy(own.image.scanLine(y++), row, size_t(part.width()) * 4);
        };
        const QByteArrayView buffered(d.info.src->next_input_byte, qsizetype(d.info.src->bytes_in_buffer));
        QByteArray fromDevice;
        if (readJpegDcScans(*header, buffered, stream, addRow, request.stop, fromDevice)) {
            if (reducer)
                own.image = reducer->image();
            own.image.reinterpretAsFormat(QImage::Format_RGB32);
            return own;
        }
        // Left to libjpeg, which reads on from where its header ended.
        d.source.putBack(std::move(fromDevice));
    }
    const qint64 scratchBytes = qint64(result.size.width()) * 4;
    if (imageBytes + scratchBytes + sampleRowBytes(d.info) + coefficientBytes(d.info) > kMaxDecodeBytes)
        throw tooMuchMemoryError();
    d.info.mem->max_memory_to_use = long(kMaxDecodeBytes - imageBytes - scratchBytes);

    const int startFault = startDecompression(d, firstScansOnly);

    result.origin = part.topLeft();
    if (!reducer)
        result.image = QImage(part.size(), QImage::Format_ARGB32);
    const std::unique_ptr<unsigned char[]> scratch(new unsigned char[size_t(scratchBytes)]);
    if (result.image.isNull() && !part.isEmpty() && !reducer)
        throw std::bad_alloc();

    RowSink sink{&d, part, &result.image, scratch.get(), firstScansOnly, reducer ? &*reducer : nullptr, 0};
    result.faultCode = startFault != 0 ? startFault : guardedCall(d.errors, decodeRowsStep, &sink);
    if (reducer)
        result.image = reducer->image();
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

JpegHeader readJpegHeader(QIODevice &stream)
{
    Decompressor d(stream);
    jpeg_save_markers(&d.info, JPEG_APP0 + 1, 0xFFFF);
    if (int fault = guardedCall(d.errors, readHeaderStep, &d))
        throw jpegError(fault);
    JpegHeader header{QSize(int(d.info.image_width), int(d.info.image_height)), {}};
    static constexpr QByteArrayView exifStart("Exif\0\0", 6);
    for (jpeg_saved_marker_ptr marker = d.info.marker_list; marker; marker = marker->next) {
        const QByteArrayView payload(marker->data, marker->data_length);
        if (payload.startsWith(exifStart)) {
            header.exif = payload.toByteArray();
            break;
        }
    }
    return header;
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
