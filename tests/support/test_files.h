#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to a file, failing the test when it cannot.
void writeTestFile(const QString &path, const QByteArray &bytes);
QByteArray readTestFile(const QString &path);
