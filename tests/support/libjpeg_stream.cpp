/*
 * Builds JPEG fixtures in memory with libjpeg, either from pixel samples or straight from
 * quantized coefficients. The builders fill in the info of a MemoryCompressor in a fixed order:
 * size and colour space, libjpeg's defaults, their own overrides, then the start of compression.
 * Once the rows or blocks are supplied, finish() gives the bytes. slowRefinementJpeg goes on to
 * cut its finished stream into scans and join them in another order.
 */
#include "support/libjpeg_stream.h"

#include "support/jpeg_segments.h"

#include <cstdlib>

namespace {

// A libjpeg compressor that writes to memory, released on destruction.
struct MemoryCompressor
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // Allocated by libjpeg with malloc, hence the free() in the destructor. libjpeg keeps the
    // addresses of buffer and length, and sets both when the compression ends.
    unsigned char *buffer = nullptr;
    unsigned long length = 0;

    MemoryCompressor()
    {
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &length);
    }
    ~MemoryCompressor()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    // info points at errors, buffer and length inside this very object, so a copy would write to
    // the first one's members and free its memory twice.
    MemoryCompressor(const MemoryCompressor &) = delete;
    MemoryCompressor &operator=(const MemoryCompressor &) = delete;

    // Ends the compression and gives the stream written.
    QByteArray finish()
    {
        // Has to come before the buffer is read, since it flushes the last bytes and settles the
        // length. For the coefficient streams it also does the entropy coding itself. The array
        // returned is a copy, so it outlives the compressor.
        jpeg_finish_compress(&info);
        return {reinterpret_cast<const char *>(buffer), qsizetype(length)};
    }
};

} // namespace

QByteArray busySamples(QSize size, int components)
{
    QByteArray samples;
    samples.reserve(qsizetype(size.width()) * size.height() * components);
    // The x ^ y term is multiplied by c, so component 0 goes without it. The last term steps every
    // 9 columns and 7 rows. For x = 9, y = 0, component 0 is 63 + 11 = 74 and component 1 is 108 +
    // 27 + 22 = 157; larger sums wrap at 256.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            for (int c = 0; c < components; ++c)
                samples.append(char((x * (7 + 5 * c) + y * (3 + 4 * c) + ((x ^ y) & 31) * c * 3 +
                                     ((x / 9) ^ (y / 7)) * 11 * (c + 1)) &
                                    0xFF));
    return samples;
}

QByteArray libjpegStream(QSize size, const QByteArray &samples, const LibjpegSettings &settings)
{
    // The rows are later handed to libjpeg as bare pointers into samples, so a short array would
    // be read past its end.
    if (samples.size() != qsizetype(size.width()) * size.height() * settings.components)
        qFatal("fixture samples do not fill %dx%d", size.width(), size.height());
    MemoryCompressor compressor;
    jpeg_compress_struct &info = compressor.info;
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = settings.components;
    info.in_color_space = settings.space;
    // Needs the input colour space set above, and resets sampling, coding and restart fields, so
    // every override has to follow it.
    jpeg_set_defaults(&info);
    info.arith_code = settings.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = settings.restartRows;
    // Counts only when restart_in_rows is 0; otherwise libjpeg works out the interval from the
    // rows.
    info.restart_interval = unsigned(settings.restartMcus);
    // Both factors are taken together, so vSampling must be set whenever hSampling is. Entries in
    // the sampling list come later and win over these.
    if (settings.hSampling > 0) {
        info.comp_info[0].h_samp_factor = settings.hSampling;
        info.comp_info[0].v_samp_factor = settings.vSampling;
    }
    for (int c = 0; c < settings.sampling.size(); ++c) {
        info.comp_info[c].h_samp_factor = settings.sampling[c].width();
        info.comp_info[c].v_samp_factor = settings.sampling[c].height();
    }
    jpeg_set_quality(&info, settings.quality, TRUE);
    if (!settings.scans.isEmpty()) {
        // libjpeg keeps this pointer rather than a copy, so the list has to live until finish().
        info.scan_info = settings.scans.constData();
        info.num_scans = int(settings.scans.size());
    } else if (settings.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    const int rowBytes = size.width() * settings.components;
    while (info.next_scanline < info.image_height) {
        // libjpeg wants a non-const row but only reads it. With 10 pixels of 3 components, row 2
        // starts at byte 60.
        auto row = reinterpret_cast<JSAMPROW>(const_cast<char *>(samples.constData()) +
                                              info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    return compressor.finish();
}

QByteArray coefficientStream(int side, int components, bool arithmetic, const QList<jpeg_scan_info> &scans,
                             BlockFill fill)
{
    MemoryCompressor compressor;
    jpeg_compress_struct &info = compressor.info;
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_YCbCr;
    jpeg_set_defaults(&info);
    // Quality 100 scales every quantization step down to 1, so the decoder gets back exactly the
    // values that fill writes.
    jpeg_set_quality(&info, 100, TRUE);
    info.arith_code = arithmetic ? TRUE : FALSE;
    info.scan_info = scans.constData();
    info.num_scans = int(scans.size());
    const JDIMENSION blocks = JDIMENSION(side / 8);
    jvirt_barray_ptr coefficients[MAX_COMPONENTS] = {};
    for (int c = 0; c < components; ++c) {
        // The default for YCbCr halves the chroma in both directions; 1x1 gives every component
        // the same side / 8 blocks each way, 8 for a side of 64.
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
        // TRUE asks for zeroed blocks, so fill need only set the coefficients that are not zero.
        coefficients[c] = info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                        TRUE, blocks, blocks, 1);
    }
    // Allocates the arrays requested above, so they can be filled only from here on; they are
    // coded later, in finish().
    jpeg_write_coefficients(&info, coefficients);
    for (int c = 0; c < components; ++c) {
        for (JDIMENSION row = 0; row < blocks; ++row) {
            JBLOCKARRAY line = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info),
                                                            coefficients[c], row, 1, TRUE);
            for (JDIMENSION column = 0; column < blocks; ++column)
                fill(line[0][column], int(column), int(row));
        }
    }
    return compressor.finish();
}

QByteArray greyCoefficientStream(int side, bool arithmetic, const QList<jpeg_scan_info> &scans,
                                 BlockFill fill)
{
    return coefficientStream(side, 1, arithmetic, scans, fill);
}

QByteArray slowRefinementJpeg(int side, int refinementScans)
{
    MemoryCompressor compressor;
    jpeg_compress_struct &info = compressor.info;
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.arith_code = TRUE;
    // DC; AC to all but the lowest bit; that bit.
    jpeg_scan_info scans[3] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 1}, {1, {0}, 1, 63, 1, 0}};
    info.scan_info = scans;
    info.num_scans = 3;
    const JDIMENSION blocks = JDIMENSION(side / 8);
    jvirt_barray_ptr coefficients[1] = {info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info),
                                                                      JPOOL_IMAGE, TRUE, blocks, blocks, 1)};
    jpeg_write_coefficients(&info, coefficients);
    for (JDIMENSION row = 0; row < blocks; ++row) {
        JBLOCKARRAY line = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info),
                                                        coefficients[0], row, 1, TRUE);
        for (JDIMENSION column = 0; column < blocks; ++column) {
            line[0][column][0] = 0;
            // 3 is 11 in binary: the first AC scan codes 3 >> 1 = 1, and the refinement scan adds
            // the low bit.
            line[0][column][DCTSIZE2 - 1] = 3; // in the natural order, as libjpeg keeps coefficients
        }
    }
    const QByteArray stream = compressor.finish();

    // Each scan is its SOS segment and data; the conditioning segment before
    // the first holds for all.
    const JpegLayout layout = parseJpeg(stream);
    QList<QByteArray> scanBytes;
    // A slice ends where the next segment starts, so the last segment, having none after it, is
    // not taken.
    for (qsizetype i = 0; i + 1 < layout.segments.size(); ++i) {
        if (layout.segments[i].marker == 0xDA)
            scanBytes.append(stream.mid(layout.segments[i].offset,
                                        layout.segments[i + 1].offset - layout.segments[i].offset));
    }
    if (!layout.valid || scanBytes.size() != 3)
        qFatal("libjpeg wrote an unexpected stream");
    // The tables and frame header come first, then the scans in their new order: for two
    // refinements AC, refinement, refinement, DC. The slices stop short of the end marker, which
    // is therefore added by hand.
    QByteArray result = stream.left(layout.first(0xDA)->offset) + scanBytes[1];
    for (int i = 0; i < refinementScans; ++i)
        result += scanBytes[2];
    return result + scanBytes[0] + QByteArray("\xFF\xD9");
}
