#include "assets/builtin_pictures.h"

#include "base/error.h"
#include "files/picture_file.h"

#include <QFile>

namespace vantrel {

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/pictures/") + name;
}

} // namespace

Picture loadBuiltInPicture(const QString &name)
{
    const QString path = resourcePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    LoadedPicture loaded = readPicture(pictureKindOf(name), file.readAll());
    // A built-in picture must decode whole: any fault fails start-up.
    if (loaded.dataFault)
        throw *loaded.dataFault;
    return loaded.picture;
}

QIcon programIcon()
{
    return QIcon(resourcePath(QStringLiteral("vantrel.ico")));
}

} // namespace vantrel
