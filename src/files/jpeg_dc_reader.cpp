/*
 * Builds a picture at an eighth of its size from a JPEG stream's first DC scans, one pixel for
 * every 8 x 8 pixels of the full picture, and hands it over row by row. Bytes flow from
 * StreamBytes through ScanBits, which strips the stuffing, to DcTable, which turns bits into
 * difference categories; DcReader sums the differences into stored coefficients and later turns
 * those into colours. Segments between scans are read straight from the same StreamBytes that the
 * bit reader uses, so both share one position in the stream. Anything unusual throws
 * LeftToLibjpeg, which the entry point turns into a false result. All scans are read before the
 * first row is made, so a refusal comes before any output.
 */
#include "files/jpeg_dc_reader.h"

#include "base/error.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace vantrel {

namespace {

constexpr int kMaxComponentsInScan = 4;
// The JPEG standard's limit for a scan of several components. A usual 4:2:0 picture needs 2 x 2 +
// 1 + 1 = 6.
constexpr int kMaxBlocksInMcu = 10;
constexpr qsizetype kBlockSize = 64 * 1024;

// Marker codes, the byte after 0xFF.
enum : int {
    kSof0 = 0xC0,
    kDht = 0xC4,
    kRst0 = 0xD0,
    kEoi = 0xD9,
    kSos = 0xDA,
    kDqt = 0xDB,
    kDri = 0xDD,
    kApp0 = 0xE0,
    kApp15 = 0xEF,
    kCom = 0xFE,
};

// Thrown inside the reader for whatever it leaves to libjpeg.
struct LeftToLibjpeg
{
};

// Being noreturn, it lets a function such as DcTable::decode end on it without a return value.
[[noreturn]] void leave()
{
    throw LeftToLibjpeg{};
}

// The bytes already read into libjpeg's source, then the device's, each
// kept for libjpeg should the reader leave the stream to it.
class StreamBytes
{
public:
    StreamBytes(QByteArrayView buffered, QIODevice &device, QByteArray &fromDevice)
        : m_bytes(buffered), m_device(device), m_fromDevice(fromDevice)
    {
    }

    // Returns the next byte as 0 to 255, fetching a block from the device once the current view is
    // used up. It never signals the end of the data by a value: running out, a read error and
    // reaching the size limit all throw.
    int next()
    {
        if (m_at == m_bytes.size()) {
            const qsizetype start = m_fromDevice.size();
            // The limit counts what fromDevice already held, and is tested before growing it, so
            // the buffer never exceeds kMaxDcReaderBytes.
            if (start + kBlockSize > kMaxDcReaderBytes)
                leave();
            m_fromDevice.resize(start + kBlockSize);
            const qint64 count = m_device.read(m_fromDevice.data() + start, kBlockSize);
            // Trims the block to what was really read, so that fromDevice holds stream bytes only;
            // a failed read returns -1 and adds nothing.
            m_fromDevice.resize(start + std::max<qint64>(0, count));
            if (count <= 0)
                leave(); // cut short: libjpeg fills the rest in
            m_bytes = QByteArrayView(m_fromDevice.constData() + start, count);
            m_at = 0;
        }
        return uchar(m_bytes[m_at++]);
    }

    int next16()
    {
        // The high byte is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated.
        const int high = next();
        return high << 8 | next();
    }

private:
    // Views first the caller's buffer, then the newest block in m_fromDevice. Growing that array
    // may move its storage, so it is done only when this view is used up, and the view is set
    // again afterwards.
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    QIODevice &m_device;
    QByteArray &m_fromDevice;
};

// A Huffman table of DC difference categories, decoded a bit at a time as
// the JPEG standard describes (F.2.2.3).
class DcTable
{
public:
    // bits: 16 counts of codes of each length, then the symbols. A table
    // libjpeg would refuse is left to it.
    explicit DcTable(const QByteArray &bits)
    {
        if (bits.size() < 16)
            leave();
        int symbols = 0;
        for (int length = 0; length < 16; ++length)
            symbols += uchar(bits[length]);
        if (symbols > 256 || bits.size() != 16 + symbols)
            leave();
        m_symbols.assign(bits.begin() + 16, bits.end());
        // Codes of one length are consecutive numbers, and the first code of the next length is
        // the number after the last one, doubled. With one code of 2 bits and five of 3 bits,
        // length 2 has code 0 alone, and length 3 starts at (0 + 1) * 2 = 2 and ends at 6.
        int code = 0, k = 0;
        for (int length = 1; length <= 16; ++length) {
            const int count = uchar(bits[length - 1]);
            m_firstIndex[length] = k;
            m_firstCode[length] = code;
            code += count;
            k += count;
            // With no codes of this length the maximum is -1, which no code read can be less than
            // or equal to, so decode goes on to the next bit.
            m_maxCode[length] = count > 0 ? code - 1 : -1;
            if (count > 0 && code >= (1 << length)) // more codes than the length has, or one all ones
                leave();
            code <<= 1;
        }
        for (const uchar symbol : m_symbols) {
            // A category is also the number of bits that follow it. At most 15 of them fit the
            // 24-bit window of ScanBits.
            if (symbol > 15)
                leave();
        }
    }

    // Lengthens the code by a bit until it is no greater than the largest of its length. In the
    // example of one 2-bit and five 3-bit codes, the bits 100 give 1 and 2, both too large for
    // their lengths, then 4, which is within 6; the symbol is at index 1 + 4 - 2 = 3.
    template <typename Bits> int decode(Bits &bits) const
    {
        int code = 0;
        for (int length = 1; length <= 16; ++length) {
            code = code << 1 | bits.take(1);
            if (code <= m_maxCode[length])
                return m_symbols[size_t(m_firstIndex[length] + code - m_firstCode[length])];
        }
        leave(); // no such code: libjpeg warns and decodes a zero
    }

private:
    std::vector<uchar> m_symbols;
    int m_firstIndex[17] = {};
    int m_firstCode[17] = {};
    int m_maxCode[17] = {};
};

// The entropy-coded data of a scan, bit by bit, stuffed zero bytes taken
// out; a marker ends them.
class ScanBits
{
public:
    explicit ScanBits(StreamBytes &bytes) : m_bytes(bytes) {}

    // Returns the next count bits as an unsigned number, first bit highest. Bytes are fetched only
    // when needed, so fewer than 8 bits are left over after a call, and the reader never runs
    // ahead into a marker behind the data.
    int take(int count)
    {
        while (m_count < count) {
            if (m_marker != 0)
                leave(); // the data end too soon
            int byte = m_bytes.next();
            // A data byte 0xFF is written as 0xFF 0x00: the zero is swallowed and byte stays 0xFF.
            // Further 0xFF bytes before the code are fill and are skipped.
            if (byte == 0xFF) {
                int code;
                do
                    code = m_bytes.next();
                while (code == 0xFF);
                if (code != 0) {
                    m_marker = code;
                    leave();
                }
            }
            // At most 14 bits are waiting when a byte is added for a request of 15, so 22 bits are
            // the most ever needed and the mask drops only bits already used.
            m_value = (m_value << 8 | quint32(byte)) & 0xFFFFFF;
            m_count += 8;
        }
        // With the 8 bits 10110101 waiting, take(3) leaves 5, shifts them out and returns 101,
        // which is 5.
        m_count -= count;
        return int((m_value >> m_count) & ((1u << count) - 1));
    }

    // The marker that ends the data, their last bits dropped; other bytes
    // before it are passed over, as libjpeg passes them.
    int marker()
    {
        // What is left here is less than a byte, the padding that fills the last byte of the data.
        m_count = 0;
        if (m_marker != 0)
            return std::exchange(m_marker, 0);
        for (;;) {
            int byte = m_bytes.next();
            while (byte != 0xFF)
                byte = m_bytes.next();
            do
                byte = m_bytes.next();
            while (byte == 0xFF);
            if (byte != 0)
                return byte;
        }
    }

private:
    StreamBytes &m_bytes;
    quint32 m_value = 0;
    int m_count = 0;
    int m_marker = 0;
};

struct ComponentDc
{
    int blocksAcross = 0, blocksDown = 0; // of the component's own blocks
    // The row length of dc, which may exceed blocksAcross. A picture 100 pixels wide with 2 x 2
    // luma has 7 MCUs across, so luma stores 14 blocks a row, of which 13 belong to the picture.
    int stride = 0;                       // blocks in a stored row, MCUs padded
    std::vector<qint16> dc;               // each block's DC coefficient
    std::optional<int> quant;             // latched at its first scan, as libjpeg does
    bool done = false;
};

// Rounds the quotient up, for a from zero and b above zero: divideUp(17, 8) is 24 / 8 = 3. The sum
// is made in 64 bits, but the result must fit an int.
int divideUp(qint64 a, qint64 b)
{
    return int((a + b - 1) / b);
}

// libjpeg's sample of a DC-only block at an eighth: its 1 x 1 inverse DCT
// and range limit, which wraps values far out of range.
int blockSample(int coefficient, int quant)
{
    // Dividing by 8 with rounding gives the block's mean, still centred on zero. Coefficient 10
    // with quantizer 16 gives 164 >> 3 = 20, hence sample 148. A 16-bit coefficient times a 16-bit
    // quantizer still fits an int.
    const int value = (coefficient * quant + 4) >> 3;
    // The mask maps negative values to the top of the range: -20 becomes 1004, and 1004 - 896 =
    // 108, which is 128 - 20. Values from 128 to 511 saturate at 255, but 600 falls in the next
    // range and gives 0, the wrap that a plain clamp would lose.
    const int m = value & 1023;
    if (m < 128)
        return 128 + m;
    if (m < 512)
        return 255;
    if (m < 896)
        return 0;
    return m - 896;
}

// libjpeg's YCbCr to RGB conversion tables.
struct YccTables
{
    int crR[256], cbB[256], crG[256], cbG[256];

    YccTables()
    {
        constexpr int kScale = 16;
        constexpr qint64 kHalf = qint64(1) << (kScale - 1);
        // Turns a factor into 16-bit fixed point, rounded: 1.402 becomes 91881. For cr = 255, x is
        // 127 and crR is (91881 * 127 + 32768) >> 16 = 178.
        const auto fix = [](double x) { return qint64(x * (1 << kScale) + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const qint64 x = i - 128;
            crR[i] = int((fix(1.40200) * x + kHalf) >> kScale);
            cbB[i] = int((fix(1.77200) * x + kHalf) >> kScale);
            // The two green parts keep their 16 fraction bits and are shifted only once added, in
            // makeRows. The half for rounding is therefore in cbG alone; in both it would count
            // twice.
            crG[i] = int(-fix(0.71414) * x);
            cbG[i] = int(-fix(0.34414) * x + kHalf);
        }
    }
};

int clampSample(int value)
{
    return std::clamp(value, 0, 255);
}

// Holds the state of one decode: construct it, call read once, then makeRows. It keeps references
// to the header and the byte source, which must outlive it. m_components runs parallel to the
// header's components, and the same index serves both.
class DcReader
{
public:
    DcReader(const JpegDcHeader &header, StreamBytes &bytes) : m_header(header), m_bytes(bytes), m_bits(bytes)
    {
        for (const JpegDcHeader::Component &c : header.components) {
            // Must come before the divisions and remainders below, which use these factors as
            // divisors.
            if (c.h < 1 || c.v < 1)
                leave();
            m_maxH = std::max(m_maxH, c.h);
            m_maxV = std::max(m_maxV, c.v);
        }
        // An MCU covers 8 * m_maxH by 8 * m_maxV pixels, so both maxima must be final here. For
        // 100 x 50 pixels and 2 x 2 luma that is 7 x 4 MCUs.
        m_mcusAcross = divideUp(header.size.width(), qint64(8) * m_maxH);
        m_mcusDown = divideUp(header.size.height(), qint64(8) * m_maxV);
        for (const JpegDcHeader::Component &c : header.components) {
            if (m_maxH % c.h != 0 || m_maxV % c.v != 0)
                leave(); // libjpeg cannot scale it by itself
            ComponentDc &dc = m_components.emplace_back();
            dc.blocksAcross = divideUp(divideUp(qint64(header.size.width()) * c.h, m_maxH), 8);
            dc.blocksDown = divideUp(divideUp(qint64(header.size.height()) * c.v, m_maxV), 8);
            dc.stride = m_mcusAcross * c.h;
            // Sized by whole MCUs in both directions, because interleaved scans also carry the
            // padding blocks at the right and bottom edges, and readScan stores them.
            dc.dc.assign(size_t(dc.stride) * size_t(m_mcusDown * c.v), 0);
        }
        // Copied, since segments between the scans may replace the tables and the restart interval
        // while the header stays const.
        m_quantDc = header.quantDc;
        m_dcTables = header.dcTables;
        m_restartInterval = header.restartInterval;
    }

    // Expects the byte source to stand at the data of the first scan, whose header the caller has
    // already parsed into m_header. It then reads segments until every component has its DC and
    // goes no further, so later scans are not looked at.
    void read(const std::atomic<bool> *stop)
    {
        m_stop = stop;
        readScan(m_header.scanComponents, m_header.scanDcTables, m_header.ss, m_header.se, m_header.ah,
                 m_header.al);
        while (!complete())
            readSegment();
        // A component whose blocks span more than one pixel at an eighth is
        // decoded by libjpeg's scaled inverse DCT (2 x 2 or 4 x 4), whose
        // forms differ far out of range: such values are left to it.
        for (qsizetype c = 0; c < m_header.components.size(); ++c) {
            const JpegDcHeader::Component &info = m_header.components[c];
            // Selects components whose blocks cover at least 2 pixels both ways. With 2 x 2 luma
            // and 1 x 1 chroma, chroma is checked (2 % 2 is 0) and luma is not (2 % 4 is 2).
            if (m_maxH % (2 * info.h) != 0 || m_maxV % (2 * info.v) != 0)
                continue;
            const ComponentDc &dc = m_components[size_t(c)];
            for (const qint16 coefficient : dc.dc) {
                // The same value as in blockSample; between -128 and 127 it becomes a sample by
                // adding 128, with neither clamp nor wrap.
                const int value = (coefficient * *dc.quant + 4) >> 3;
                if (value < -128 || value > 127)
                    leave();
            }
        }
    }

    // Needs a completed read, which gives every component its quant. The pointer passed to row is
    // to one buffer, overwritten for the next row, so the callback must use or copy the pixels
    // before it returns.
    void makeRows(const std::function<void(const QRgb *)> &row) const
    {
        static const YccTables ycc;
        const int width = divideUp(m_header.size.width(), 8), height = divideUp(m_header.size.height(), 8);
        const size_t count = m_components.size();
        std::vector<std::vector<uchar>> samples(count, std::vector<uchar>(size_t(width)));
        std::vector<QRgb> pixels(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            checkStop();
            for (size_t c = 0; c < count; ++c) {
                const JpegDcHeader::Component &info = m_header.components[qsizetype(c)];
                const ComponentDc &dc = m_components[c];
                const int quant = *dc.quant;
                // Components with fewer blocks are enlarged by repetition: with v = 1 and m_maxV =
                // 2, pixel rows 0 and 1 both take block row 0.
                const qint16 *blocks =
                    &dc.dc[size_t(std::min(y * info.v / m_maxV, dc.blocksDown - 1)) * size_t(dc.stride)];
                for (int x = 0; x < width; ++x)
                    samples[c][size_t(x)] =
                        uchar(blockSample(blocks[std::min(x * info.h / m_maxH, dc.blocksAcross - 1)], quant));
            }
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(x);
                // Grey uses the first component alone; the other two branches index three
                // components, so a header with those colours must have at least three.
                if (m_header.colours == JpegDcHeader::Colours::Grey) {
                    const int g = samples[0][i];
                    pixels[i] = qRgb(g, g, g);
                } else if (m_header.colours == JpegDcHeader::Colours::Rgb) {
                    pixels[i] = qRgb(samples[0][i], samples[1][i], samples[2][i]);
                } else {
                    const int y0 = samples[0][i], cb = samples[1][i], cr = samples[2][i];
                    pixels[i] = qRgb(clampSample(y0 + ycc.crR[cr]),
                                     clampSample(y0 + ((ycc.cbG[cb] + ycc.crG[cr]) >> 16)),
                                     clampSample(y0 + ycc.cbB[cb]));
                }
            }
            row(pixels.data());
        }
    }

private:
    bool complete() const
    {
        return std::all_of(m_components.begin(), m_components.end(),
                           [](const ComponentDc &c) { return c.done; });
    }

    void checkStop() const
    {
        // This throws Error, not LeftToLibjpeg, so a stop passes through readJpegDcScans to its
        // caller instead of becoming a false result. Relaxed order is enough because only the
        // flag's own value is used.
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            throw Error(QStringLiteral("JPEG decoding stopped"));
    }

    // The segment at the next marker; a scan's data are read with it.
    void readSegment()
    {
        const int marker = m_bits.marker();
        if (marker == kSos) {
            readScanHeader();
        } else if (marker == kDht) {
            readHuffmanTables();
        } else if (marker == kDqt) {
            readQuantTables();
        } else if (marker == kDri) {
            if (m_bytes.next16() != 4)
                leave();
            // Takes effect from the next scan; 0 means no restart markers.
            m_restartInterval = m_bytes.next16();
        } else if ((marker >= kApp0 && marker <= kApp15) || marker == kCom) {
            const int length = m_bytes.next16();
            if (length < 2)
                leave();
            // The length includes its own two bytes, so the payload to skip is length - 2.
            for (int i = 2; i < length; ++i)
                m_bytes.next();
        } else {
            leave(); // the end of the image, or a marker this reader does not read
        }
    }

    void readHuffmanTables()
    {
        int left = m_bytes.next16() - 2;
        // A table takes at least 17 bytes, one for its index and 16 counts. A shorter remainder
        // ends the loop and is refused below.
        while (left > 16) {
            const int index = m_bytes.next();
            QByteArray bits;
            int symbols = 0;
            for (int i = 0; i < 16; ++i) {
                bits.append(char(m_bytes.next()));
                symbols += uchar(bits.back());
            }
            left -= 17;
            if (symbols > 256 || symbols > left)
                leave();
            for (int i = 0; i < symbols; ++i)
                bits.append(char(m_bytes.next()));
            left -= symbols;
            if ((index & 0x0F) > 3 || (index >> 4) > 1)
                leave();
            // The high half of the index tells DC (0) from AC (1). AC tables are read past but not
            // kept. A DC table is stored raw and checked by DcTable only when a scan uses it.
            if ((index >> 4) == 0)
                m_dcTables[size_t(index & 3)] = bits;
        }
        if (left != 0)
            leave();
    }

    void readQuantTables()
    {
        int left = m_bytes.next16() - 2;
        while (left > 0) {
            const int index = m_bytes.next();
            const bool wide = (index >> 4) != 0;
            if ((index & 0x0F) > 3 || (index >> 4) > 1)
                leave();
            int first = 0;
            for (int k = 0; k < 64; ++k) {
                const int value = wide ? m_bytes.next16() : m_bytes.next();
                // The first value belongs to the DC coefficient; the other 63 are read only to
                // move on.
                if (k == 0)
                    first = value;
            }
            left -= 1 + (wide ? 128 : 64);
            m_quantDc[size_t(index & 3)] = first;
        }
        // A segment too short for its table makes left negative, which is refused here as well: a
        // length of 50 leaves 48, and 48 - 65 is -17.
        if (left != 0)
            leave();
    }

    void readScanHeader()
    {
        const int length = m_bytes.next16();
        const int count = m_bytes.next();
        // The length covers its own 2 bytes, the count, 2 bytes per component and 3 closing bytes:
        // 12 for three components.
        if (count < 1 || count > kMaxComponentsInScan || length != count * 2 + 6)
            leave();
        QList<int> components, tables;
        for (int i = 0; i < count; ++i) {
            const int id = m_bytes.next();
            // The high half names the DC table; the low half, for AC, plays no part in a DC scan.
            const int table = m_bytes.next() >> 4;
            const auto found = std::find_if(m_header.components.begin(), m_header.components.end(),
                                            [id](const JpegDcHeader::Component &c) { return c.id == id; });
            if (found == m_header.components.end())
                leave();
            // From here on components are known by their position in the header, not by the id in
            // the stream.
            const int index = int(found - m_header.components.begin());
            if (components.contains(index))
                leave();
            components.append(index);
            tables.append(table);
        }
        // Declarators are evaluated from left to right, so these three reads keep the order of the
        // stream.
        const int ss = m_bytes.next(), se = m_bytes.next(), approximation = m_bytes.next();
        readScan(components, tables, ss, se, approximation >> 4, approximation & 15);
    }

    // A first DC scan of components without their DC yet is decoded; any
    // other scan before every component has it is left to libjpeg, which
    // would use its coefficients at an eighth.
    void readScan(const QList<int> &components, const QList<int> &tables, int ss, int se, int ah, int al)
    {
        checkStop();
        if (ss != 0 || se != 0 || ah != 0 || al > 13)
            leave();
        int blocksInMcu = 0;
        std::vector<DcTable> decoders;
        for (qsizetype i = 0; i < components.size(); ++i) {
            ComponentDc &c = m_components[size_t(components[i])];
            const JpegDcHeader::Component &info = m_header.components[components[i]];
            blocksInMcu += components.size() == 1 ? 1 : info.h * info.v;
            // The table number is tested before it is used as an index.
            if (c.done || tables[i] > 3 || !m_dcTables[size_t(tables[i])])
                leave();
            if (!c.quant) {
                if (info.quantTable < 0 || info.quantTable > 3 || !m_quantDc[size_t(info.quantTable)])
                    leave();
                // Taken now, so that a quantization table redefined before a later scan does not
                // change this component.
                c.quant = *m_quantDc[size_t(info.quantTable)];
            }
            decoders.emplace_back(*m_dcTables[size_t(tables[i])]);
        }
        if (blocksInMcu > kMaxBlocksInMcu)
            leave();

        // The MCUs: every block of one component, or of each in turn.
        const bool single = components.size() == 1;
        // A scan of one component holds only the blocks the picture needs, without MCU padding: 13
        // across rather than 14 for luma 100 pixels wide.
        const int across = single ? m_components[size_t(components[0])].blocksAcross : m_mcusAcross;
        const int down = single ? m_components[size_t(components[0])].blocksDown : m_mcusDown;
        std::vector<int> predictions(size_t(components.size()), 0);
        int sinceRestart = 0, restarts = 0;
        for (int my = 0; my < down; ++my) {
            checkStop();
            for (int mx = 0; mx < across; ++mx) {
                // Tested before an MCU rather than after one, so no marker is expected behind the
                // last MCU of the scan.
                if (m_restartInterval > 0 && sinceRestart == m_restartInterval) {
                    // The markers count from 0xD0 to 0xD7 and start over, so the ninth is 0xD0
                    // again. One out of turn means data were lost.
                    if (m_bits.marker() != kRst0 + restarts % 8)
                        leave();
                    ++restarts;
                    sinceRestart = 0;
                    // Differences after a restart count from zero again, for each component.
                    std::fill(predictions.begin(), predictions.end(), 0);
                }
                ++sinceRestart;
                for (qsizetype i = 0; i < components.size(); ++i) {
                    const JpegDcHeader::Component &info = m_header.components[components[i]];
                    ComponentDc &c = m_components[size_t(components[i])];
                    const int h = single ? 1 : info.h, v = single ? 1 : info.v;
                    for (int by = 0; by < v; ++by) {
                        for (int bx = 0; bx < h; ++bx) {
                            int &prediction = predictions[size_t(i)];
                            const int category = decoders[size_t(i)].decode(m_bits);
                            int difference = 0;
                            if (category > 0) {
                                difference = m_bits.take(category);
                                // The lower half of a category's range stands for negative
                                // differences. In category 3, bits 101 mean 5, while 010 is 2,
                                // below 4, and means 2 - 7 = -5.
                                if (difference < (1 << (category - 1)))
                                    difference -= (1 << category) - 1;
                            }
                            // Tested before adding, because signed overflow is undefined in C++.
                            if ((prediction >= 0 && difference > INT_MAX - prediction) ||
                                (prediction < 0 && difference < INT_MIN - prediction))
                                leave();
                            prediction += difference;
                            const size_t at = size_t(my * v + by) * size_t(c.stride) + size_t(mx * h + bx);
                            // The prediction itself stays unscaled; only the stored value is
                            // shifted. Going through unsigned types keeps the low 16 bits of
                            // negative numbers too: -3 with al = 1 is stored as -6.
                            c.dc[at] = qint16(std::uint16_t(std::uint32_t(prediction) << al));
                        }
                    }
                }
            }
        }
        // Marked only after the whole scan, so complete() never counts a component that is partly
        // decoded.
        for (const int index : components)
            m_components[size_t(index)].done = true;
    }

    const JpegDcHeader &m_header;
    StreamBytes &m_bytes;
    ScanBits m_bits;
    const std::atomic<bool> *m_stop = nullptr;
    int m_maxH = 1, m_maxV = 1;
    int m_mcusAcross = 0, m_mcusDown = 0;
    std::vector<ComponentDc> m_components;
    std::array<std::optional<int>, 4> m_quantDc;
    std::array<std::optional<QByteArray>, 4> m_dcTables;
    int m_restartInterval = 0;
};

} // namespace

// Returns true once all rows have gone to row, and false, before any has, when libjpeg must decode
// the stream. The device has then been read ahead: libjpeg must continue with buffered, then the
// bytes appended to fromDevice, then the device. A set stop flag throws Error instead; stop may be
// null.
bool readJpegDcScans(const JpegDcHeader &header, QByteArrayView buffered, QIODevice &device,
                     const std::function<void(const QRgb *)> &row, const std::atomic<bool> *stop,
                     QByteArray &fromDevice)
{
    try {
        StreamBytes bytes(buffered, device, fromDevice);
        DcReader reader(header, bytes);
        reader.read(stop);
        reader.makeRows(row);
        return true;
    } catch (const LeftToLibjpeg &) {
        return false;
    }
}

} // namespace vantrel
