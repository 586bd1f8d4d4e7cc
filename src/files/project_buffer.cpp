/*
 * Keeps the text as one byte array and finds lines by scanning for CR LF from the start, with no
 * index of offsets to keep in step. Reads and line edits first go through madeText(), which runs a
 * pending maker and appends its lines, while setText() discards the maker. An offset found by a
 * scan holds until the text next changes.
 */
#include "files/project_buffer.h"

#include <cstring>

namespace vantrel {

namespace {

constexpr char kBreak[] = "\r\n";
constexpr qsizetype kBreakSize = 2;

// Offset of the first CR LF at or after from, or -1.
qsizetype breakFrom(const QByteArray &text, qsizetype from)
{
    const char *const begin = text.constData();
    const char *const end = begin + text.size();
    for (const char *p = begin + from; p < end;) {
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        // A CR that is the last byte cannot begin a break, and cr[1] would lie past the text.
        if (!cr || cr + 1 == end)
            return -1;
        if (cr[1] == '\n')
            return cr - begin;
        p = cr + 1;
    }
    return -1;
}

// Offset where line n (from 1) starts, or -1 when the text has fewer lines.
qsizetype lineStart(const QByteArray &text, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype lineBreak = breakFrom(text, start);
        if (lineBreak < 0)
            return -1;
        start = lineBreak + kBreakSize;
    }
    return start < text.size() ? start : -1;
}

// The line that starts there, at most kMaxLineRead bytes of it; sets next to
// where the following line starts, or -1 after the last.
QByteArray lineAt(const QByteArray &text, qsizetype start, qsizetype &next)
{
    const qsizetype lineBreak = breakFrom(text, start);
    const qsizetype end = lineBreak < 0 ? text.size() : lineBreak;
    next = lineBreak < 0 || lineBreak + kBreakSize >= text.size() ? -1 : lineBreak + kBreakSize;
    return text.mid(start, qMin<qsizetype>(end - start, ProjectBuffer::kMaxLineRead));
}

} // namespace

const QByteArray &ProjectBuffer::madeText() const
{
    if (m_linesToMake) {
        // The maker finishes before m_text is touched, so a throw leaves both the text and the
        // maker as they were.
        for (const QByteArray &line : m_linesToMake()) {
            m_text += line;
            m_text += kBreak;
        }
        m_linesToMake = {};
    }
    return m_text;
}

void ProjectBuffer::setText(QByteArray text)
{
    m_linesToMake = {};
    m_text = std::move(text);
}

void ProjectBuffer::appendLine(const QByteArray &line)
{
    // Lines still pending belong before this one.
    madeText();
    m_text += line;
    m_text += kBreak;
}

void ProjectBuffer::appendLinesWhenRead(std::function<QList<QByteArray>()> make)
{
    // One maker is held at a time, so an earlier one runs before it is replaced.
    madeText();
    m_linesToMake = std::move(make);
}

QByteArray ProjectBuffer::line(int n) const
{
    const QByteArray &text = madeText();
    const qsizetype start = lineStart(text, n);
    if (start < 0)
        return {};
    qsizetype next;
    return lineAt(text, start, next);
}

QList<QByteArray> ProjectBuffer::lines(int count) const
{
    const QByteArray &text = madeText();
    QList<QByteArray> result;
    result.reserve(count);
    qsizetype start = text.isEmpty() ? -1 : 0;
    while (result.size() < count) {
        if (start < 0) {
            result.append(QByteArray());
            continue;
        }
        // The offset goes in by value and comes back through next, so each call resumes where the
        // last stopped.
        result.append(lineAt(text, start, start));
    }
    return result;
}

int ProjectBuffer::lineCount() const
{
    const QByteArray &text = madeText();
    int count = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        ++count;
        const qsizetype lineBreak = breakFrom(text, start);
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

    madeText();
    const qsizetype start = lineStart(m_text, n);
    if (start >= 0) {
        qsizetype end = breakFrom(m_text, start);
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
        // Here the first CR LF ends the unfinished last line: "a" with n = 3 takes two breaks,
        // then the bytes.
        for (int i = 0; i < missing; ++i)
            m_text += kBreak;
        m_text += bytes;
    }
}

} // namespace vantrel
