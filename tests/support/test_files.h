#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a file; false, with a warning that says why, when it cannot.
[[nodiscard]] bool writeTestFile(const QString &path, const QByteArray &bytes);
QByteArray readTestFile(const QString &path);
