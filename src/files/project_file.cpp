#include "files/project_file.h"

#include "base/error.h"

#include <QFile>

namespace vantrel {

QByteArray projectTextFromFileBytes(const QByteArray &bytes)
{
    qsizetype size = bytes.indexOf('\0');
    if (size < 0)
        size = bytes.size();

    QByteArray text;
    text.reserve(size + size / 8);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < size && bytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}

QByteArray readProjectFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    return projectTextFromFileBytes(bytes);
}

bool isProjectFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".Vantrel"), Qt::CaseInsensitive);
}

} // namespace vantrel
