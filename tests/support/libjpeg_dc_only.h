#pragma once

#include <QByteArray>
#include <QImage>

// libjpeg's own decode of a progressive stream at an eighth from its first
// DC scans alone, read as far as every component's DC coefficients are in,
// without block smoothing, in 32-bit colour; a null image for a stream that
// libjpeg refuses, with its message number in fault when given.
QImage libjpegDcOnly(const QByteArray &stream, int *fault = nullptr);
