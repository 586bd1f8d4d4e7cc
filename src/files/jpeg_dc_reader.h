#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSize>
#include <QtGui/qrgb.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class QIODevice;

namespace vantrel {

// What a progressive Huffman-coded JPEG stream's header says, as libjpeg
// read it, up to and including its first scan's header.
struct JpegDcHeader
{
    struct Component
    {
        int id = 0;
        int h = 1, v = 1; // sampling factors
        int quantTable = 0;
    };
    enum class Colours { Grey, YCbCr, Rgb };

    QSize size;
    Colours colours = Colours::YCbCr;
    QList<Component> components;
    int restartInterval = 0; // in MCUs; 0 for none
    // The quantization tables' DC entries and the DC Huffman tables defined
    // so far (bits: codes of each length 1 to 16, then the symbols).
    std::array<std::optional<int>, 4> quantDc;
    std::array<std::optional<QByteArray>, 4> dcTables;
    // The first scan: its components (indexes into components), with the
    // DC table of each, and its spectral band and successive approximation.
    QList<int> scanComponents;
    QList<int> scanDcTables;
    int ss = 0, se = 0, ah = 0, al = 0;
};

// Reads a progressive stream's first DC scans, from the first scan's data
// on (the bytes given, then the device), and makes the picture at an eighth
// of its size, one pixel for each block, as libjpeg's DC-only decode at that
// scale makes it: each row, as wide as the picture, in 32-bit colour, goes
// to the row function from the top. Nothing more of the stream is read once
// every component's DC coefficients are in. Holds one DC value per block.
//
// Returns false, having made no row, for a stream that this reader leaves to
// libjpeg: any fault, damage or unusual layout (a marker or code out of
// place, data cut short, a scan of AC coefficients or a refinement before the
// DC is complete, a first DC scan repeated, a sampling that libjpeg cannot
// scale by itself, more than kMaxDcReaderBytes read from the device), whose
// faults and pixels libjpeg's own decode gives. What it read from the device
// is then in fromDevice, for libjpeg to read. Throws Error("JPEG decoding
// stopped") once the flag is set.
inline constexpr qint64 kMaxDcReaderBytes = qint64(16) << 20;
bool readJpegDcScans(const JpegDcHeader &header, QByteArrayView buffered, QIODevice &device,
                     const std::function<void(const QRgb *)> &row, const std::atomic<bool> *stop,
                     QByteArray &fromDevice);

} // namespace vantrel
