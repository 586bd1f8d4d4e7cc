/*
 * Counts UTF-16 units less one per surrogate pair: "a😀" has three units, two characters.
 */
#include "files/field_text.h"

namespace vantrel {

qsizetype characterCount(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --count;
    }
    return count;
}

} // namespace vantrel
