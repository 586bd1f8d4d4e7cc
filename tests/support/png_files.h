#pragma once

#include <QByteArray>
#include <QImage>

// PNG streams for tests, written by Qt, and damaged ones made from them.

QByteArray pngOf(const QImage &image);

// A picture whose every pixel differs, with every level of transparency.
QImage patternPicture(QSize size);

// The offset of the first chunk of that type (its length field), -1 when none.
qsizetype pngChunkOffset(const QByteArray &png, const char type[4]);

// The stream with one byte of the first chunk of that type's data changed
// (inverted); its checksum made to match again when asked.
QByteArray withPngDataByteChanged(const QByteArray &png, const char type[4], qsizetype index,
                                  bool fixChecksum);

// The stream with the picture's size in its header changed, checksum fixed.
QByteArray withPngSize(const QByteArray &png, quint32 width, quint32 height);

// The stream with a chunk of that type and data put before its first image
// data chunk.
QByteArray withPngChunk(const QByteArray &png, const char type[4], const QByteArray &data);

// The data of a zTXt chunk: the key, then that many zero bytes compressed.
QByteArray compressedPngText(const QByteArray &key, qint64 zeros);

// A PNG stream of width x height pixels, every byte of its rows zero, of that
// bit depth and colour type (0 grey, 2 RGB, 3 palette, 4 grey and alpha,
// 6 RGBA; a palette of one black colour); its image data compressed in one
// stream that holds trailingZeros zero bytes more than the rows. Made as it
// is compressed, so that a huge picture costs no memory.
QByteArray blankPng(quint32 width, quint32 height, int bitDepth, int colourType, qint64 trailingZeros = 0);

// The picture's colours as an interlaced (Adam7) 8-bit RGB PNG stream, each
// row unfiltered.
QByteArray interlacedPng(const QImage &image);
