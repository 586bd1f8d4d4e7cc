// Measures what libjpeg's decoding costs on this machine, the figures behind
// the weights of the JPEG decoder's work bound: for each kind of scan of a
// progressive stream, the CPU time per block of a scan whose coefficients
// take the most decisions (or none), from the same scan decoded once and
// many times over; and for a single scan whose data end at once, as a tiny
// file claiming a huge frame has, the time per block of the whole decode at
// an eighth (the preview) and of the part a portrait shows.
//   jpeg_costs
#include "files/jpeg_codec.h"
#include "support/jpeg_segments.h"
#include "support/libjpeg_stream.h"

#include <QBuffer>

#include <csetjmp>
#include <cstdio>
#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct QuietErrors
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Reads every scan into libjpeg's coefficient buffer; the CPU seconds it took.
double readCoefficients(const QByteArray &stream)
{
    jpeg_decompress_struct info{};
    QuietErrors errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<QuietErrors *>(common->err)->jump, 1);
    };
    errors.pub.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    const double start = threadCpuSeconds();
    if (setjmp(errors.jump) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(stream.constData()), stream.size());
        jpeg_read_header(&info, TRUE);
        jpeg_read_coefficients(&info);
    } else {
        std::fprintf(stderr, "libjpeg refused a stream\n");
    }
    const double seconds = threadCpuSeconds() - start;
    jpeg_destroy_decompress(&info);
    return seconds;
}

jpeg_scan_info scan(int ss, int se, int ah, int al)
{
    jpeg_scan_info info{};
    info.comps_in_scan = 1;
    info.Ss = ss;
    info.Se = se;
    info.Ah = ah;
    info.Al = al;
    return info;
}

// Coefficients that take a decoder the most decisions or bits: the largest
// magnitudes that the coding takes, the sign and the DC difference
// alternating.
template <int Magnitude> void largest(JCOEF *block, int column, int row)
{
    const int sign = (column + row) % 2 ? 1 : -1;
    block[0] = JCOEF(sign * Magnitude);
    for (int k = 1; k < DCTSIZE2; ++k)
        block[k] = JCOEF((k % 2 ? sign : -sign) * Magnitude);
}

// The same magnitudes, the AC coefficients all positive: as many decisions,
// which a decoder's adaptive probabilities learn to code in a few bits.
template <int Magnitude> void largestRepeating(JCOEF *block, int column, int row)
{
    block[0] = JCOEF((column + row) % 2 ? Magnitude : -Magnitude);
    for (int k = 1; k < DCTSIZE2; ++k)
        block[k] = JCOEF(Magnitude);
}

void flat(JCOEF *, int, int)
{
}

// Only the last coefficient: a decision that each coefficient before it is
// zero, and the DC difference alternating by one.
void lastOnly(JCOEF *block, int column, int row)
{
    block[0] = JCOEF((column + row) % 2);
    block[DCTSIZE2 - 1] = 1;
}

// Every coefficient one, the DC difference alternating by a third of the
// largest.
void ones(JCOEF *block, int column, int row)
{
    block[0] = JCOEF((column + row) % 2 ? 5000 : -5000);
    for (int k = 1; k < DCTSIZE2; ++k)
        block[k] = 1;
}

// The CPU nanoseconds per block of the scan of that index, repeated.
void scanCost(const char *name, int side, bool arithmetic, const QList<jpeg_scan_info> &scans, int measured,
              BlockFill fill, int repeats)
{
    const QByteArray once = greyCoefficientStream(side, arithmetic, scans, fill);
    const QByteArray many = withScanRepeated(once, measured, repeats);
    readCoefficients(once);
    double best = 1e9;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, (readCoefficients(many) - readCoefficients(once)) / repeats);
    const double blocks = double(side / 8) * (side / 8);
    const int coefficients = scans[measured].Se - scans[measured].Ss + 1;
    std::printf("%-44s %5d %8.1f ns/block %7.2f ns/block/coefficient  (%lld bytes a scan)\n", name, side,
                best * 1e9 / blocks, best * 1e9 / blocks / coefficients,
                static_cast<long long>((many.size() - once.size()) / repeats));
}

// A stream of 16 x 16 pixels claiming side x side: its data end at once.
void singleScanCost(const char *name, const LibjpegSettings &settings, int side, double blocksPerPixel)
{
    const QByteArray tiny =
        libjpegStream(QSize(16, 16), QByteArray(16 * 16 * settings.components, '\x40'), settings);
    const QByteArray stream = withFrameSize(tiny, side, side);
    const double blocks = double(side) * side / 64 * blocksPerPixel;
    for (const bool preview : {true, false}) {
        vantrel::JpegRequest request;
        if (preview)
            request.fitInto = QSize(158, 158);
        else
            request.part = [](QSize size) {
                return QRect(size.width() / 2 - 32, size.height() / 2 - 32, 64, 64);
            };
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double start = threadCpuSeconds();
            try {
                vantrel::decodeJpeg(stream, request);
            } catch (...) {
                std::fprintf(stderr, "refused: %s\n", name);
            }
            best = std::min(best, threadCpuSeconds() - start);
        }
        std::printf("%-36s %-8s %5d %8.2f ns/block  %6.3f s\n", name, preview ? "preview" : "portrait", side,
                    best * 1e9 / blocks, best);
    }
}

} // namespace

int main()
{
    std::printf("Progressive scans, read into the coefficient buffer:\n");
    const QList<jpeg_scan_info> dc = {scan(0, 0, 0, 0), scan(1, 63, 0, 0)};
    const QList<jpeg_scan_info> ac = {scan(0, 0, 0, 0), scan(1, 63, 0, 0)};
    const QList<jpeg_scan_info> refined = {scan(0, 0, 0, 1), scan(1, 63, 0, 1), scan(1, 63, 1, 0),
                                           scan(0, 0, 1, 0)};
    for (const bool arithmetic : {true, false}) {
        const char *coding = arithmetic ? "arithmetic" : "Huffman";
        const BlockFill most = arithmetic ? &largest<16383> : &largest<1023>;
        const BlockFill repeating = arithmetic ? &largestRepeating<16383> : &largestRepeating<1023>;
        std::printf("%s:\n", coding);
        scanCost("  DC first, largest differences", 8192, arithmetic, dc, 0, most, 4);
        scanCost("  DC first, differences of one", 8192, arithmetic, dc, 0, lastOnly, 4);
        scanCost("  AC first, last coefficient only", 4096, arithmetic, ac, 1, lastOnly, 4);
        if (arithmetic) { // Huffman codes take differences of at most 11 bits
            scanCost("  DC first, differences of a third", 8192, arithmetic, dc, 0, ones, 4);
            scanCost("  AC first, every coefficient one", 4096, arithmetic, ac, 1, ones, 4);
        }
        scanCost("  DC first, flat", 8192, arithmetic, dc, 0, flat, 8);
        scanCost("  DC refinement", 8192, arithmetic, refined, 3, most, 8);
        scanCost("  AC first, largest coefficients", 1024, arithmetic, ac, 1, most, 4);
        scanCost("  AC first, largest, repeating", 1024, arithmetic, ac, 1, repeating, 4);
        scanCost("  AC first, none", 8192, arithmetic, ac, 1, flat, 8);
        scanCost("  AC refinement, largest coefficients", 2048, arithmetic, refined, 2, most, 8);
        scanCost("  AC refinement, none", 8192, arithmetic, refined, 2, flat, 8);
    }
    std::printf("One scan whose data end at once, through the program's decoder:\n");
    singleScanCost("Huffman grey", {.space = JCS_GRAYSCALE, .components = 1}, 32768, 1);
    singleScanCost("Huffman 4:2:0", {}, 32768, 1.5);
    singleScanCost("Huffman 4:4:4", {.hSampling = 1, .vSampling = 1}, 32768, 3);
    singleScanCost("Huffman CMYK", {.space = JCS_CMYK, .components = 4}, 32768, 4);
    singleScanCost("arithmetic 4:2:0", {.arithmetic = true}, 8192, 1.5);
    singleScanCost("arithmetic CMYK", {.space = JCS_CMYK, .components = 4, .arithmetic = true}, 8192, 4);
    return 0;
}
