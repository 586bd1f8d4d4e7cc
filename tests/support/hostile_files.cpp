#include "support/hostile_files.h"

#include "support/jpeg_segments.h"
#include "support/libjpeg_stream.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// Writes Huffman codes MSB first, stuffing a zero byte after each 0xFF.
class BitWriter
{
public:
    explicit BitWriter(QByteArray &out) : m_out(out) {}

    void put(quint32 bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = quint8(m_byte << 1 | ((bits >> i) & 1));
            if (++m_filled == 8)
                flushByte();
        }
    }
    // Pads the last byte with one bits.
    void finish()
    {
        // flushByte sets the count back to 0, so this stops at the byte boundary and adds nothing
        // when the output is already there.
        while (m_filled != 0)
            put(1, 1);
    }

private:
    void flushByte()
    {
        m_out.append(char(m_byte));
        // Without the zero a decoder would take 0xFF and the byte after it for a marker.
        if (m_byte == 0xFF)
            m_out.append('\0');
        m_byte = 0;
        m_filled = 0;
    }

    // The caller's array, which must outlive the writer. Up to seven bits wait in m_byte, so
    // finish has to run before anything else is appended to the array.
    QByteArray &m_out;
    quint8 m_byte = 0;
    int m_filled = 0;
};

void segment(QByteArray &out, quint8 marker, const QByteArray &payload)
{
    out.append(char(0xFF)).append(char(marker));
    // The length counts its own two bytes but not the marker.
    const int length = int(payload.size()) + 2;
    out.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
}

QByteArray scanHeader(int spectralStart, int spectralEnd)
{
    // One component, tables 0 and 0, no successive approximation.
    return QByteArray::fromHex("010100") + char(spectralStart) + char(spectralEnd) + '\0';
}

} // namespace

QByteArray progressiveJpegWithEmptyScans(int side, int emptyScans)
{
    const qint64 blocks = qint64(side / 8) * (side / 8);
    QByteArray out = QByteArray::fromHex("FFD8");
    // Quantisation table 0 with 8-bit entries, all of them 1.
    segment(out, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    // Sample precision 8, height, width, then one component: id 1, sampling 1 x 1, quantisation
    // table 0. Each dimension gets two bytes, so side must stay below 65536.
    segment(out, 0xC2,
            QByteArray::fromHex("08") + char(side >> 8) + char(side & 0xFF) + char(side >> 8) +
                char(side & 0xFF) + QByteArray::fromHex("01011100"));
    // DC table: one code "0" for difference category 0. AC table: one code
    // "0" for an end-of-band run with 14 more bits (up to 32767 blocks).
    QByteArray tables;
    // A table is its class and number in one byte, sixteen counts of codes by length, then the
    // symbols. The leading 01 gives one code of one bit; 0x00 is DC table 0 and 0x10 is AC table
    // 0.
    tables.append('\x00').append(QByteArray::fromHex("01") + QByteArray(15, '\0')).append('\x00');
    tables.append('\x10').append(QByteArray::fromHex("01") + QByteArray(15, '\0')).append('\xE0');
    segment(out, 0xC4, tables);

    // A progressive scan may not mix the DC value with AC coefficients, so the band 0 to 0 gets a
    // scan of its own before those of 1 to 63.
    segment(out, 0xDA, scanHeader(0, 0));
    {
        BitWriter dc(out);
        // One bit a block, meaning no difference from the block before: a side of 64 gives 64
        // blocks and so 8 bytes of data.
        for (qint64 b = 0; b < blocks; ++b)
            dc.put(0, 1);
        dc.finish();
    }
    for (int scan = 0; scan < emptyScans; ++scan) {
        segment(out, 0xDA, scanHeader(1, 63));
        BitWriter ac(out);
        for (qint64 covered = 0; covered < blocks; covered += 32767)
            ac.put(0x7FFF, 15); // code "0", then 14 one bits: 16384 + 16383 blocks
        ac.finish();
    }
    out.append(QByteArray::fromHex("FFD9"));
    return out;
}

QByteArray arithmeticJpegWithRepeatedRefinement(int side, int scans)
{
    QByteArray checkerboard(qsizetype(side) * side, Qt::Uninitialized);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            checkerboard[qsizetype(y) * side + x] = char((x + y) % 2 ? 0xF0 : 0x10);
    const auto scan = [](int ss, int se, int ah, int al) {
        jpeg_scan_info info{};
        info.comps_in_scan = 1;
        info.Ss = ss;
        info.Se = se;
        info.Ah = ah;
        info.Al = al;
        return info;
    };
    // Quality 100 makes the quantisation steps as fine as they go, so the checkerboard's high
    // frequencies survive into the coefficients. In the second scan the last argument, 1, holds
    // back the lowest bit, which the third scan then sends.
    const LibjpegSettings settings{.space = JCS_GRAYSCALE,
                                   .components = 1,
                                   .arithmetic = true,
                                   .quality = 100,
                                   .scans = {scan(0, 0, 0, 0), scan(1, 63, 0, 1), scan(1, 63, 1, 0)}};
    const QByteArray stream = libjpegStream(QSize(side, side), checkerboard, settings);
    const JpegLayout layout = parseJpeg(stream);
    // Occurrences count from 0, so this is the third scan, the refinement. Both pointers lead into
    // layout, which has to live as long as they are used.
    const JpegSegment *refinement = layout.first(0xDA, 2);
    const JpegSegment *end = layout.first(0xD9);
    if (!refinement || !end)
        qFatal("fixture has no refinement scan");
    const QByteArray repeated = stream.mid(refinement->offset, end->offset - refinement->offset);
    // The end marker is left off here so that more scans can follow, and is put back on return.
    QByteArray out = stream.left(end->offset);
    // The stream already holds three scans: asking for 10 adds seven copies, asking for 3 or fewer
    // adds none.
    for (int i = 3; i < scans; ++i)
        out += repeated;
    return out + QByteArray::fromHex("FFD9");
}

QByteArray arithmeticJpegWithRepeatedFirstScans(int side, int dcScans, int acScans)
{
    const auto scan = [](int ss, int se) {
        jpeg_scan_info info{};
        info.comps_in_scan = 1;
        info.Ss = ss;
        info.Se = se;
        return info;
    };
    QList<jpeg_scan_info> scans = {scan(0, 0)};
    if (acScans > 0)
        scans.append(scan(1, 63));
    QByteArray stream = greyCoefficientStream(side, true, scans, [](JCOEF *block, int column, int row) {
        block[0] = JCOEF((column + row) % 2);
        block[DCTSIZE2 - 1] = 1;
    });
    if (acScans > 1)
        stream = withScanRepeated(stream, 1, acScans - 1);
    return withScanRepeated(stream, 0, dcScans - 1);
}

QByteArray BitmapFile::bytes() const
{
    QByteArray palette;
    for (int i = 0; i < paletteSize; ++i) {
        // The ramp runs from 0 to 255: 16 colours step by 17. qMax keeps a single colour from
        // dividing by zero and makes it black.
        const char grey = char(i * 255 / qMax(1, paletteSize - 1));
        palette.append(grey).append(grey).append(grey).append('\0');
    }
    const int offset = pixelOffset >= 0 ? pixelOffset : 14 + 40 + int(palette.size());

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("BM", 2);
    // The file size follows from the bytes really present, whatever width, height or pixelOffset
    // claim.
    s << quint32(14 + 40 + palette.size() + pixels.size()) << quint16(0) << quint16(0) << quint32(offset);
    s << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(bitCount)
      << quint32(compression) << quint32(pixels.size()) << qint32(2835) << qint32(2835)
      << quint32(paletteSize) << quint32(0);
    s.writeRawData(palette.constData(), int(palette.size()));
    s.writeRawData(pixels.constData(), int(pixels.size()));
    return out;
}

QByteArray rle8Runs(int width, int height, bool filled)
{
    QByteArray runs;
    if (filled) {
        for (int y = 0; y < height; ++y) {
            // A run's count is one byte, so a width of 300 becomes runs of 255 and 45. The row
            // number serves as the colour index and wraps after 255.
            for (int x = 0; x < width; x += 255)
                runs.append(char(qMin(255, width - x))).append(char(y % 256));
            runs.append('\0').append('\0'); // end of the row
        }
    }
    return runs.append('\0').append('\1'); // end of the picture
}

QByteArray rleBitmapPast32Bits(int bitCount)
{
    const bool rle4 = bitCount == 4;
    return BitmapFile{.width = rle4 ? 16000 : 16777224,
                      .height = rle4 ? 8000 : 6,
                      .bitCount = bitCount,
                      .compression = rle4 ? 2 : 1,
                      .paletteSize = rle4 ? 16 : 2,
                      .pixels = QByteArray::fromHex("0001")}
        .bytes();
}

QByteArray iconFileOf(const QByteArray &picture)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint16(0) << quint16(1) << quint16(1); // an icon file of one picture
    // A size byte of 0 stands for 256. The picture starts at 22, after the 6-byte header and the
    // single 16-byte entry.
    s << quint8(0) << quint8(0) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
      << quint32(picture.size()) << quint32(6 + 16);
    s.writeRawData(picture.constData(), int(picture.size()));
    return out;
}
