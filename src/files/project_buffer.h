#pragma once

#include <QByteArray>
#include <QList>

#include <functional>

namespace vantrel {

// The project buffer: 8-bit text whose lines are separated by CR LF. It holds
// exactly the bytes put into it.
class ProjectBuffer
{
public:
    static constexpr int kMaxLineRead = 4096;

    const QByteArray &text() const { return madeText(); }
    void setText(QByteArray text);

    // Adds a line at the end. The text must be empty or end with CR LF, as it
    // does while the buffer is filled line by line.
    void appendLine(const QByteArray &line);
    // Adds the lines that make gives, CR LF after each, when the buffer is
    // next read or changed, so that what making them needs waits until a
    // project command first does. Whatever reads the buffer then throws
    // what make throws, and the lines are still to be made.
    void appendLinesWhenRead(std::function<QList<QByteArray>()> make);

    // Line n (from 1): at most its first kMaxLineRead bytes; empty past the end.
    QByteArray line(int n) const;
    // Lines 1 to count as line() gives them, found in one pass.
    QList<QByteArray> lines(int count) const;

    // Lines in the text; a final CR LF does not start another line.
    int lineCount() const;

    // Replaces the whole of line n (from 1), keeping every other byte. Past
    // the last line, adds empty lines and then line n; the text keeps
    // whether it ends with CR LF (an empty text counts as ending with one).
    void setLine(int n, const QByteArray &bytes);

private:
    const QByteArray &madeText() const;

    mutable QByteArray m_text;
    mutable std::function<QList<QByteArray>()> m_linesToMake;
};

} // namespace vantrel
