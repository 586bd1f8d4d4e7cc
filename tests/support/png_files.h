#pragma once

#include <QByteArray>
#include <QImage>

// PNG streams for tests, written by Qt, and damaged ones made from them.

QByteArray pngOf(const QImage &image);

// The offset of the first chunk of that type (its length field), -1 when none.
qsizetype pngChunkOffset(const QByteArray &png, const char type[4]);

// The stream with one byte of the first chunk of that type's data changed
// (inverted); its checksum made to match again when asked.
QByteArray withPngDataByteChanged(const QByteArray &png, const char type[4], qsizetype index,
                                  bool fixChecksum);

// The stream with the picture's size in its header changed, checksum fixed.
QByteArray withPngSize(const QByteArray &png, quint32 width, quint32 height);
