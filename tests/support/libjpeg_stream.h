#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

// How libjpeg itself compresses a fixture: the colour spaces, samplings and
// codings that the program's own encoder never writes.
struct LibjpegSettings
{
    J_COLOR_SPACE space = JCS_RGB; // of the samples given
    int components = 3;
    int hSampling = 0, vSampling = 0; // of the first component; 0 keeps libjpeg's default
    QList<QSize> sampling;            // of every component (width horizontal), when given
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0; // a restart marker every so many MCU rows; 0 for none
    int restartMcus = 0; // or every so many MCUs
    int quality = 95;
    // A progressive stream's scans; libjpeg's standard ones when empty.
    QList<jpeg_scan_info> scans;
};

// Compresses interleaved samples, components per pixel, row after row.
QByteArray libjpegStream(QSize size, const QByteArray &samples, const LibjpegSettings &settings);

// Interleaved samples that change from pixel to pixel in every component,
// colour most of all, so that any difference in upsampling or cropping
// shows, and from block to block in steps of their own, so that the blocks'
// DC coefficients differ too.
QByteArray busySamples(QSize size, int components);

// A grey progressive stream of side x side pixels (a multiple of 8), coded
// arithmetically, whose every block holds a nonzero last coefficient: the
// AC scans are one first pass and the refinement pass repeated as asked,
// and the DC scan comes after them. Each refinement visits every block's
// every coefficient, and a reduced decode, which waits for the DC scan,
// reads them all: seconds of work from a file of some kilobytes.
QByteArray slowRefinementJpeg(int side, int refinementScans);

// A grey stream of side x side pixels (a multiple of 8) written from its
// quantized coefficients, which fill gives for each block (in libjpeg's
// natural order, the quantization table all ones), in the scans given.
using BlockFill = void (*)(JCOEF *block, int column, int row);
QByteArray greyCoefficientStream(int side, bool arithmetic, const QList<jpeg_scan_info> &scans,
                                 BlockFill fill);
// The same of 1 (grey) or 3 (YCbCr) components, none subsampled, each given
// the same coefficients.
QByteArray coefficientStream(int side, int components, bool arithmetic, const QList<jpeg_scan_info> &scans,
                             BlockFill fill);
