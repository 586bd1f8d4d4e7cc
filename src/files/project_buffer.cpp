#include "files/project_buffer.h"

namespace vantrel {

namespace {
constexpr char kBreak[] = "\r\n";
}

void ProjectBuffer::appendLine(const QByteArray &line)
{
    m_text += line;
    m_text += kBreak;
}

QByteArray ProjectBuffer::line(int n) const
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype lineBreak = m_text.indexOf(kBreak, start);
        if (lineBreak < 0)
            return {};
        start = lineBreak + 2;
    }
    if (start >= m_text.size())
        return {};
    qsizetype end = m_text.indexOf(kBreak, start);
    if (end < 0)
        end = m_text.size();
    return m_text.mid(start, qMin<qsizetype>(end - start, kMaxLineRead));
}

} // namespace vantrel
