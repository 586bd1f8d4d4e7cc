#include "assets/builtin_pictures.h"

#include "assets/picture_manifest.h"
#include "base/error.h"
#include "files/picture_file.h"

#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QMutex>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <utility>

namespace vantrel {

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/pictures/") + name;
}

// The icon file's images, one per size: of two of one size, the one that
// had more colours in the file (Qt's reader notes that depth with each
// image), as Qt's own icon made from the file keeps.
QList<QImage> readProgramIconImages()
{
    QImageReader reader(resourcePath(QLatin1String(kProgramIconPicture)), "ico");
    const auto fileDepth = [](const QImage &image) {
        return image.text(QStringLiteral("_q_icoOrigDepth")).toInt();
    };
    QList<QImage> images;
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        const auto same = std::find_if(images.begin(), images.end(),
                                       [&](const QImage &kept) { return kept.size() == image.size(); });
        if (same == images.end())
            images.append(image);
        else if (fileDepth(image) > fileDepth(*same))
            *same = image;
    } while (reader.jumpToNextImage());
    return images;
}

// Decoded once, by the icon's first use.
const QList<QImage> &programIconImages()
{
    static const QList<QImage> images = readProgramIconImages();
    return images;
}

// An icon of those images, made when first used.
class ProgramIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("vantrel-program-icon"); }
    QIconEngine *clone() const override { return new ProgramIconEngine; }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull()) {
            for (const QImage &image : programIconImages())
                m_icon.addPixmap(QPixmap::fromImage(image));
        }
        return m_icon;
    }

    QIcon m_icon;
};

// The pictures decoded so far, and where a fault goes.
struct DecodedPictures
{
    QMutex mutex;
    QHash<QString, Picture> pictures;
    BuiltInPictureFaultHandler faultHandler;
};

DecodedPictures &decodedPictures()
{
    static DecodedPictures decoded;
    return decoded;
}

} // namespace

Picture loadBuiltInPicture(const QString &name)
{
    const QString path = resourcePath(name);
    const QResource resource(path);
    if (!resource.isValid())
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    // The pictures are stored uncompressed: the bytes are read where they are.
    // A bitmap's twice-size drawing is a PNG.
    LoadedPicture loaded =
        readPicture(pictureKindOf(name, PictureNames::DropOrPaste), resource.uncompressedData());
    // A built-in picture must decode whole.
    if (loaded.dataFault)
        throw *loaded.dataFault;
    return loaded.picture;
}

Picture builtInPicture(const QString &name, int scale)
{
    DecodedPictures &decoded = decodedPictures();
    QMutexLocker lock(&decoded.mutex);
    const QString file = scale == 1 ? name : scale == 2 ? twiceSizePicture(name) : QString();
    if (const auto kept = decoded.pictures.constFind(file); kept != decoded.pictures.cend())
        return *kept;
    try {
        if (file.isEmpty())
            throw Error(QStringLiteral("No picture %1 at scale %2").arg(name).arg(scale));
        const Picture picture = loadBuiltInPicture(file);
        decoded.pictures.insert(file, picture);
        return picture;
    } catch (const Error &fault) {
        const BuiltInPictureFaultHandler handler = decoded.faultHandler;
        lock.unlock();
        if (!handler)
            qFatal("%s", fault.what());
        handler(fault);
        return Picture();
    }
}

BuiltInPictureFaultHandler setBuiltInPictureFaultHandler(BuiltInPictureFaultHandler handler)
{
    DecodedPictures &decoded = decodedPictures();
    const QMutexLocker lock(&decoded.mutex);
    return std::exchange(decoded.faultHandler, std::move(handler));
}

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

} // namespace vantrel
