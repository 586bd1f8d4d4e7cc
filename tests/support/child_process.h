#pragma once

#include <QString>

#include <functional>
#include <optional>

// Runs the call in a child process once prepare has set the child up
// (taken another user, lowered a limit) and returns the message of the
// vantrel::Error the call throws there: a null string when it throws none,
// nothing when prepare returned false or the child did not end normally.
std::optional<QString> errorInChild(const std::function<bool()> &prepare, const std::function<void()> &call);
