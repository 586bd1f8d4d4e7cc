#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantrel {

// Text in files is 8-bit Windows-1251, one byte a character.

// The bytes of the text, or nothing when a character has no byte in the
// code page.
std::optional<QByteArray> encodeCodePage(const QString &text);
// Each character of the text that has no byte in the code page, once, in
// the order of first appearance.
QString charactersOutsideCodePage(const QString &text);
QString decodeCodePage(const QByteArray &bytes);

} // namespace vantrel
