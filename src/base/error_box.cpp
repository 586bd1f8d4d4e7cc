#include "base/error_box.h"

#include "base/error.h"
#include "base/prompts.h"

#include <new>

namespace vantrel {

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void showCurrentException(Prompts &prompts) noexcept
{
    QString message;
    try {
        throw;
    } catch (const Error &error) {
        message = error.message();
    } catch (const std::bad_alloc &) {
        message = QStringLiteral("Out of memory");
    } catch (...) {
    }
    try {
        prompts.showError(errorBoxText(message));
    } catch (...) {
        // Nothing sensible is left to do when the box itself cannot be shown.
    }
}

} // namespace vantrel
