#include "assets/builtin_pictures.h"

#include "base/error.h"

#include <QFile>
#include <QImageReader>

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
    if (name.endsWith(QLatin1String(".jpg"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot open file %1").arg(path));
        return Picture::fromJpegStream(file.readAll());
    }
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage bitmap = reader.read();
    if (bitmap.isNull())
        throw Error(QStringLiteral("Bitmap image is not valid"));
    return Picture::fromBitmap(std::move(bitmap));
}

QIcon programIcon()
{
    return QIcon(resourcePath(QStringLiteral("vantrel.ico")));
}

} // namespace vantrel
