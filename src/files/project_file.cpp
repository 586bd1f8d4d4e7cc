#include "files/project_file.h"

#include "base/error.h"
#include "files/file_read.h"

#include <cstring>

namespace vantrel {

namespace {

// The first c in [p, end), or end.
const char *find(const char *p, const char *end, char c)
{
    const auto *found = static_cast<const char *>(std::memchr(p, c, size_t(end - p)));
    return found ? found : end;
}

} // namespace

QByteArray projectTextFromFileBytes(const QByteArray &bytes)
{
    qsizetype size = bytes.indexOf('\0');
    if (size < 0)
        size = bytes.size();

    QByteArray text;
    text.reserve(size + size / 8);
    const char *p = bytes.constData();
    const char *const end = p + size;
    // Each kind of break is looked for again only once passed, so the text
    // is scanned once for each.
    const char *cr = find(p, end, '\r');
    const char *lf = find(p, end, '\n');
    while (p < end) {
        if (cr < p)
            cr = find(p, end, '\r');
        if (lf < p)
            lf = find(p, end, '\n');
        const char *lineEnd = qMin(cr, lf);
        text.append(p, lineEnd - p);
        if (lineEnd == end)
            break;
        text.append("\r\n", 2);
        p = lineEnd + (lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
    }
    return text;
}

QByteArray readProjectFile(const QString &path)
{
    // Reading one byte past the limit is enough to tell a text over it.
    const QByteArray text = projectTextFromFileBytes(readRegularFile(path, kMaxProjectText + 1));
    if (text.size() > kMaxProjectText)
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    return text;
}

bool isProjectFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".Vantrel"), Qt::CaseInsensitive);
}

} // namespace vantrel
