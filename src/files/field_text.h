#pragma once

#include <QStringView>

namespace vantrel {

// The longest text an edit field holds, in characters: a character outside
// the Basic Multilingual Plane (a surrogate pair) counts once. A panel file
// keeps and reopens any text of at most this length.
inline constexpr qsizetype kMaxFieldCharacters = 32767;

// The number of characters of the text; a lone surrogate counts as one.
qsizetype characterCount(QStringView text);

} // namespace vantrel
