// Writes the crafted hostile pictures that bench/hostile.sh times the
// portrait load and the preview on, one file per line of its table:
//   hostile_pictures FOLDER
#include "support/hostile_files.h"
#include "support/jpeg_segments.h"
#include "support/libjpeg_stream.h"
#include "support/png_files.h"

#include "files/panel_file.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool write(const QDir &folder, const char *name, const QByteArray &bytes)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// An RLE8 bitmap of 8000 x 4000 pixels, near the largest picture Qt's
// reader makes (128 MB at 32 bits a pixel), from runs or the end code alone.
QByteArray largeRleBitmap(bool filled)
{
    BitmapFile bitmap{.width = 8000, .height = 4000, .bitCount = 8, .compression = 1, .paletteSize = 256};
    bitmap.pixels = rle8Runs(bitmap.width, bitmap.height, filled);
    return bitmap.bytes();
}

// An icon whose picture is a PNG one of 8000 x 4000 blank pixels.
QByteArray largePngIcon()
{
    QImage blank(8000, 4000, QImage::Format_Grayscale8);
    blank.fill(0);
    return iconFileOf(pngOf(blank));
}

// A 64 x 64 PNG holding 126 compressed texts, each of just under libpng's
// 8 MB cap once inflated: some 1 MB in all.
QByteArray pngTextBomb()
{
    QImage face(64, 64, QImage::Format_RGB32);
    face.fill(qRgb(90, 60, 30));
    const QByteArray text = compressedPngText("Comment", (8 << 20) - 1024);
    QByteArray png = pngOf(face);
    for (int i = 0; i < 126; ++i)
        png = withPngChunk(png, "zTXt", text);
    return png;
}

// A panel file whose portrait is that PNG.
QByteArray panelWithPortrait(const QByteArray &portrait)
{
    vantrel::PanelRecord record;
    record.portrait = QImage(64, 64, QImage::Format_ARGB32);
    record.portrait.fill(Qt::darkCyan);
    return vantrel::panelFileBytes(record).replace(pngOf(record.portrait).toBase64(), portrait.toBase64());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostile_pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QByteArray smallCmyk = libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 4, '\x40'),
                                               {.space = JCS_CMYK, .components = 4, .progressive = true});
    const QByteArray smallArithmetic =
        libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 3, '\x50'), {.arithmetic = true});
    const QByteArray smallBaseline = libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 3, '\x50'), {});
    const QByteArray smallFullColour =
        libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 3, '\x50'), {.hSampling = 1, .vSampling = 1});
    const QByteArray smallCmykBaseline =
        libjpegStream(QSize(16, 16), QByteArray(16 * 16 * 4, '\x40'), {.space = JCS_CMYK, .components = 4});
    const bool written =
        write(folder, "refinement_1784_993_scans.jpg", arithmeticJpegWithRepeatedRefinement(1784, 993)) &&
        write(folder, "refinement_1784_1001_scans.jpg", arithmeticJpegWithRepeatedRefinement(1784, 1001)) &&
        write(folder, "refinement_8192_47_scans.jpg", arithmeticJpegWithRepeatedRefinement(8192, 47)) &&
        write(folder, "empty_scans_8192_10000.jpg", progressiveJpegWithEmptyScans(8192, 10000)) &&
        write(folder, "dc_first_8192_39_scans.jpg", arithmeticJpegWithRepeatedFirstScans(8192, 39, 0)) &&
        write(folder, "first_passes_8192_4_dc_3_ac.jpg", arithmeticJpegWithRepeatedFirstScans(8192, 4, 3)) &&
        write(folder, "cmyk_progressive_8192.jpg", withFrameSize(smallCmyk, 8192, 8192)) &&
        write(folder, "arithmetic_baseline_65500.jpg", withFrameSize(smallArithmetic, 65500, 65500)) &&
        write(folder, "baseline_65500.jpg", withFrameSize(smallBaseline, 65500, 65500)) &&
        write(folder, "full_colour_65500.jpg", withFrameSize(smallFullColour, 65500, 65500)) &&
        write(folder, "cmyk_baseline_65500.jpg", withFrameSize(smallCmykBaseline, 65500, 65500)) &&
        write(folder, "rle8_8000x4000_runs.bmp", largeRleBitmap(true)) &&
        write(folder, "rle8_8000x4000_ended.bmp", largeRleBitmap(false)) &&
        write(folder, "png_8000x4000.ico", largePngIcon()) &&
        write(folder, "text_bomb_64x64.png", pngTextBomb()) &&
        write(folder, "text_bomb_64x64_png.ico", iconFileOf(pngTextBomb())) &&
        write(folder, "text_bomb_portrait.VantrelPanel", panelWithPortrait(pngTextBomb())) &&
        write(folder, "trailing_1_GB_64x64.png", blankPng(64, 64, 8, 2, qint64(1) << 30)) &&
        write(folder, "one_bit_32000x32000.png", blankPng(32000, 32000, 1, 0)) &&
        write(folder, "rle4_16000x8000_ended.bmp", rleBitmapPast32Bits(4)) &&
        write(folder, "rle8_16777224x6_ended.bmp", rleBitmapPast32Bits(8));
    return written ? 0 : 1;
}
