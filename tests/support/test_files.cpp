/*
 * Writes and reads whole files for tests. A short write counts as a failure, and an unreadable
 * file gives a marker text that cannot be mistaken for an empty file.
 */
#include "support/test_files.h"

#include <QFile>

bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    qWarning("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}
