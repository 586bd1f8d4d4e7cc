#pragma once

#include <QString>

#include <utility>

namespace vantrel {

class Prompts;

// The text the error box shows for a message: a full stop is added when the
// message is not empty and its last character sorts after '.'.
QString errorBoxText(const QString &message);

// Shows the exception being handled in the error box. Must be called from
// inside a catch block. An Error shows its message, an allocation failure
// "Out of memory", anything else an empty box.
void showCurrentException(Prompts &prompts) noexcept;

// Runs body; an exception ends it and is shown in the error box. Every event
// binding of the window goes through this, so no exception reaches Qt.
template <typename Body> void runGuarded(Prompts &prompts, Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        showCurrentException(prompts);
    }
}

} // namespace vantrel
