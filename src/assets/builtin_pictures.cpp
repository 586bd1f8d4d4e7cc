#include "assets/builtin_pictures.h"

#include "base/error.h"
#include "files/picture_file.h"

#include <QResource>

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
    const QResource resource(path);
    if (!resource.isValid())
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    // The pictures are stored uncompressed: the bytes are read where they are.
    LoadedPicture loaded = readPicture(pictureKindOf(name), resource.uncompressedData());
    // A built-in picture must decode whole: any fault fails start-up.
    if (loaded.dataFault)
        throw *loaded.dataFault;
    return loaded.picture;
}

std::future<QHash<QString, Picture>> decodeBuiltInPictures(const QStringList &names)
{
    return std::async(std::launch::async, [names] {
        QHash<QString, Picture> pictures;
        for (const QString &name : names) {
            if (!pictures.contains(name))
                pictures.insert(name, loadBuiltInPicture(name));
        }
        return pictures;
    });
}

QIcon programIcon()
{
    return QIcon(resourcePath(QStringLiteral("vantrel.ico")));
}

} // namespace vantrel
