#pragma once

#include <QByteArray>

namespace vantrel {

// The project buffer: 8-bit text whose lines are separated by CR LF. It holds
// exactly the bytes put into it.
class ProjectBuffer
{
public:
    static constexpr int kMaxLineRead = 4096;

    const QByteArray &text() const { return m_text; }
    void setText(QByteArray text) { m_text = std::move(text); }

    // Adds a line at the end. The text must be empty or end with CR LF, as it
    // does while the buffer is filled line by line.
    void appendLine(const QByteArray &line);

    // Line n (from 1): at most its first kMaxLineRead bytes; empty past the end.
    QByteArray line(int n) const;

private:
    QByteArray m_text;
};

} // namespace vantrel
