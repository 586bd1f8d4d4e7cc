// The project reading rules and the buffer's line access on any bytes,
// checked against the rules written out the plain way.

#include "files/project_buffer.h"
#include "files/project_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The reading rules one byte at a time.
QByteArray plainReadingRules(const QByteArray &bytes)
{
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else if (bytes[i] == '\n') {
            text += "\r\n";
        } else {
            text += bytes[i];
        }
    }
    return text;
}

// Line n (from 1) as split() sees it, cut to the line read's length.
QByteArray plainLine(const QByteArray &text, int n)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lineBreak = text.indexOf("\r\n", start);
        if (lineBreak < 0) {
            lines.append(text.mid(start));
            break;
        }
        lines.append(text.mid(start, lineBreak - start));
        start = lineBreak + 2;
    }
    return lines.value(n - 1).left(vantrel::ProjectBuffer::kMaxLineRead);
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray text = vantrel::projectTextFromFileBytes(bytes);
    check(text == plainReadingRules(bytes));

    vantrel::ProjectBuffer buffer;
    buffer.setText(text);
    constexpr int kLines = 12;
    const QList<QByteArray> lines = buffer.lines(kLines);
    check(lines.size() == kLines);
    for (int n = 1; n <= kLines; ++n) {
        check(buffer.line(n) == plainLine(text, n));
        check(lines[n - 1] == buffer.line(n));
    }
    return 0;
}
