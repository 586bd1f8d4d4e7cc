#pragma once

#include <QByteArray>
#include <QString>

namespace vantrel {

// File names are bytes to the system, and need not be UTF-8. A name read
// here keeps each byte that UTF-8 cannot read as a lone surrogate
// U+DC80..U+DCFF (the byte plus 0xDC00), so that it names the same file when
// encoded again; a valid name reads as QFile::decodeName reads it.
QString decodeFileName(const QByteArray &bytes);
QByteArray encodeFileName(const QString &name);

// The name for a message, each kept byte shown as U+FFFD.
QString displayedFileName(const QString &name);

} // namespace vantrel
