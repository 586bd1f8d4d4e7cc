/*
 * Converts file names between the system's bytes and QString without loss, by splitting them into
 * runs of well-formed UTF-8 and single bytes that fit no sequence. decodeFileName finds the runs
 * with sequenceLength, while encodeFileName and displayedFileName find the kept bytes with
 * isKeptByte. No state is shared between calls.
 */
#include "files/file_name.h"

namespace vantrel {

namespace {

constexpr char16_t kFirstKeptByte = 0xDC80;
constexpr char16_t kLastKeptByte = 0xDCFF;

// A kept byte is a low surrogate in its range that no high one comes before.
bool isKeptByte(QStringView name, qsizetype i)
{
    const char16_t c = name[i].unicode();
    return c >= kFirstKeptByte && c <= kLastKeptByte && (i == 0 || !name[i - 1].isHighSurrogate());
}

// The length of the well-formed UTF-8 sequence at the start of bytes (the
// table of well-formed sequences in Unicode's chapter 3), 0 when there is none.
qsizetype sequenceLength(QByteArrayView bytes)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // counts as malformed.
    const auto at = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0; };
    const auto continues = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
        return at(i) >= low && at(i) <= high;
    };
    const uchar lead = at(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continues(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 a lower second byte would make an overlong form; after ED a higher one would
        // encode a surrogate, as ED B2 80 does U+DC80, which must not pass for a kept byte.
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

QString decodeFileName(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        qsizetype length = 0;
        while (end < bytes.size() && (length = sequenceLength(QByteArrayView(bytes).sliced(end))) > 0)
            end += length;
        name += QString::fromUtf8(bytes.constData() + start, end - start);
        if (end < bytes.size())
            name += QChar(char16_t(0xDC00 + uchar(bytes[end])));
        // Only one byte is kept and the next is tried as a new start: E2 82 41 gives U+DCE2,
        // U+DC82 and A.
        start = end + 1;
    }
    return name;
}

QByteArray encodeFileName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    // The extra pass at name.size() writes the run that follows the last kept byte.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool keptByte = i < name.size() && isKeptByte(name, i);
        if (i < name.size() && !keptByte)
            continue;
        bytes += QStringView(name).sliced(start, i - start).toUtf8();
        if (keptByte)
            bytes += char(name[i].unicode() - 0xDC00);
        start = i + 1;
    }
    return bytes;
}

QString displayedFileName(const QString &name)
{
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isKeptByte(name, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace vantrel
