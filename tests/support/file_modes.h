#pragma once

#include <QString>

// A file's permission bits (07777); -1 when it cannot be looked at.
int modeBits(const QString &path);
// Sets them; false, with a warning that says why, when it cannot.
[[nodiscard]] bool setModeBits(const QString &path, int mode);
