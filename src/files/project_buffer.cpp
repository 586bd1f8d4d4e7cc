#include "files/project_buffer.h"

namespace vantrel {

namespace {

constexpr char kBreak[] = "\r\n";
constexpr qsizetype kBreakSize = 2;

// Offset where line n (from 1) starts, or -1 when the text has fewer lines.
qsizetype lineStart(const QByteArray &text, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype lineBreak = text.indexOf(kBreak, start);
        if (lineBreak < 0)
            return -1;
        start = lineBreak + kBreakSize;
    }
    return start < text.size() ? start : -1;
}

} // namespace

void ProjectBuffer::appendLine(const QByteArray &line)
{
    m_text += line;
    m_text += kBreak;
}

QByteArray ProjectBuffer::line(int n) const
{
    const qsizetype start = lineStart(m_text, n);
    if (start < 0)
        return {};
    qsizetype end = m_text.indexOf(kBreak, start);
    if (end < 0)
        end = m_text.size();
    return m_text.mid(start, qMin<qsizetype>(end - start, kMaxLineRead));
}

int ProjectBuffer::lineCount() const
{
    int count = 0;
    qsizetype start = 0;
    while (start < m_text.size()) {
        ++count;
        const qsizetype lineBreak = m_text.indexOf(kBreak, start);
        if (lineBreak < 0)
            break;
        start = lineBreak + kBreakSize;
    }
    return count;
}

void ProjectBuffer::setLine(int n, const QByteArray &bytes)
{
    Q_ASSERT(n >= 1);
    if (n < 1)
        return;

    const qsizetype start = lineStart(m_text, n);
    if (start >= 0) {
        qsizetype end = m_text.indexOf(kBreak, start);
        if (end < 0)
            end = m_text.size();
        m_text.replace(start, end - start, bytes);
        return;
    }

    const int missing = n - lineCount();
    if (m_text.isEmpty() || m_text.endsWith(kBreak)) {
        for (int i = 1; i < missing; ++i)
            m_text += kBreak;
        m_text += bytes;
        m_text += kBreak;
    } else {
        for (int i = 0; i < missing; ++i)
            m_text += kBreak;
        m_text += bytes;
    }
}

} // namespace vantrel
