#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantrel {

// Text in files is 8-bit Windows-1251, one byte a character.

// The bytes of the text, or nothing when a character has no byte in the
// code page.
std::optional<QByteArray> encodeCodePage(const QString &text);
QString decodeCodePage(const QByteArray &bytes);

} // namespace vantrel
