#pragma once

#include <QByteArray>

// Files built byte by byte to attack the loaders: the big ones are made in
// the test rather than committed.

// A progressive grey JPEG of side x side pixels (a multiple of 8) whose first
// scan gives every block its DC value and whose further scans, as many as
// asked, are empty: one run of end-of-band codes covers all blocks. libjpeg
// visits every block in each scan, so the work grows with side² x scans from
// a file of a few hundred kilobytes.
QByteArray progressiveJpegWithEmptyScans(int side, int emptyScans);

// A progressive arithmetic-coded grey JPEG of side x side pixels, a
// one-pixel checkerboard so that every block holds a nonzero last
// coefficient, whose scans are the DC, the AC coefficients but their lowest
// bit, and then the refinement of that bit repeated until the stream holds
// that many scans. Each repeat is decoded as a refinement again, deciding on
// every coefficient of every block, and compresses to almost nothing.
QByteArray arithmeticJpegWithRepeatedRefinement(int side, int scans);

// A progressive arithmetic-coded grey JPEG of side x side pixels (a
// multiple of 8): its first DC scan, the DC values alternating by one, and
// then the first AC pass, each block's last coefficient alone nonzero (none
// when acScans is 0), each repeated until there are that many of it. Each repeat is decoded as a first
// pass again, visiting every block and, in the AC scans, deciding on every
// coefficient, from a few bytes.
QByteArray arithmeticJpegWithRepeatedFirstScans(int side, int dcScans, int acScans);

// A Windows bitmap: file header, 40-byte info header, palette, then the pixel
// bytes. The header fields follow from the arguments unless given.
struct BitmapFile
{
    int width = 32;
    int height = 32; // negative: rows from the top
    int bitCount = 24;
    int compression = 0;  // 1: RLE8, 2: RLE4
    int paletteSize = 0;  // colours, 4 bytes each, grey ramp
    int pixelOffset = -1; // -1: right after the palette
    QByteArray pixels;

    QByteArray bytes() const;
    // Bytes in one row of pixels, padded to 4 as the format wants.
    int rowSize() const { return (width * bitCount + 31) / 32 * 4; }
};

// The pixel bytes of an RLE8 bitmap of width x height pixels: each row runs
// of at most 255 pixels of one colour, or, with filled false, nothing but
// the end-of-picture code. Either way the reader makes the whole picture,
// from some 128 bytes a row or from two bytes.
QByteArray rle8Runs(int width, int height, bool filled);

// A bitmap whose pixels fit Qt's allocation limit in its own depth but not
// in the 32 bits a picture is shown and reduced in, its data the
// end-of-picture code alone: RLE4 of 16000 x 8000 pixels (bitCount 4) or
// RLE8 of 16777224 x 6 (bitCount 8).
QByteArray rleBitmapPast32Bits(int bitCount);

// An icon file of one picture, as the format stores it: a bitmap without its
// file header (its height counting the mask too) or a PNG stream. The
// directory entry says 256 x 256, as it does for any larger picture.
QByteArray iconFileOf(const QByteArray &picture);
