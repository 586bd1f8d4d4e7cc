#pragma once

#include "base/error.h"

#include <QString>

#include <functional>

// The message of the vantrel::Error the call throws; a null string when it
// throws none.
inline QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const vantrel::Error &error) {
        return error.message();
    }
    return {};
}
