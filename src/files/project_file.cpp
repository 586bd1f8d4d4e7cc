#include "files/project_file.h"

#include "base/error.h"
#include "files/file_name.h"
#include "files/file_read.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace vantrel {

namespace {

// The first c in [p, end), or end.
const char *find(const char *p, const char *end, char c)
{
    const auto *found = static_cast<const char *>(std::memchr(p, c, size_t(end - p)));
    return found ? found : end;
}

// Appends the project text of [p, end), which holds no NUL byte, until the
// text is longer than cap; past it, how much longer is left open.
void appendProjectText(QByteArray &text, const char *p, const char *const end, qsizetype cap)
{
    const qsizetype start = text.size();
    if (start > cap)
        return;
    // Each byte read gives at most two, and one byte past the cap is enough.
    const qsizetype room = std::min<qsizetype>(2 * (end - p), cap + 1 - start);
    text.resize(start + room);
    char *out = text.data() + start;
    char *const outEnd = out + room;
    // Each kind of break is looked for again only once passed, so the text
    // is scanned once for each.
    const char *cr = find(p, end, '\r');
    const char *lf = find(p, end, '\n');
    while (p < end && out < outEnd) {
        if (cr < p)
            cr = find(p, end, '\r');
        if (lf < p)
            lf = find(p, end, '\n');
        const char *lineEnd = qMin(cr, lf);
        const qsizetype length = std::min<qsizetype>(lineEnd - p, outEnd - out);
        std::memcpy(out, p, size_t(length));
        out += length;
        if (lineEnd == end || out == outEnd)
            break;
        *out++ = '\r';
        if (out < outEnd)
            *out++ = '\n';
        p = lineEnd + (lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
    }
    text.truncate(out - text.constData());
}

} // namespace

QByteArray projectTextFromFileBytes(const QByteArray &bytes)
{
    qsizetype size = bytes.indexOf('\0');
    if (size < 0)
        size = bytes.size();
    QByteArray text;
    appendProjectText(text, bytes.constData(), bytes.constData() + size, 2 * size);
    return text;
}

QByteArray readProjectFile(const QString &path)
{
    QFile file(path);
    openRegularFile(file);
    // Read and converted a piece at a time, so that a file whose text passes
    // the limit (lone breaks grow to two bytes each) is refused once it does.
    constexpr qint64 kPiece = 1024 * 1024;
    QByteArray text;
    bool crCarried = false; // a CR ended the last piece, and a LF may follow it
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (file.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Cannot open file %1").arg(displayedFileName(path)));
        QByteArray bytes = crCarried ? '\r' + piece : piece;
        const qsizetype nul = bytes.indexOf('\0');
        const bool last = piece.isEmpty() || nul >= 0;
        if (nul >= 0)
            bytes.truncate(nul);
        crCarried = !last && bytes.endsWith('\r');
        if (crCarried)
            bytes.chop(1);
        appendProjectText(text, bytes.constData(), bytes.constData() + bytes.size(), kMaxProjectText);
        if (text.size() > kMaxProjectText)
            throw Error(QStringLiteral("Text exceeds memo capacity"));
        if (last)
            return text;
    }
}

bool isProjectFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".Vantrel"), Qt::CaseInsensitive);
}

} // namespace vantrel
