#include "assets/builtin_pictures.h"

#include "assets/picture_manifest.h"
#include "base/error.h"
#include "files/picture_file.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include <algorithm>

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

// Decoded once, by the first thread that waits for them.
const std::shared_future<QList<QImage>> &programIconImages()
{
    static const std::shared_future<QList<QImage>> images =
        std::async(std::launch::deferred, readProgramIconImages).share();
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
            for (const QImage &image : programIconImages().get())
                m_icon.addPixmap(QPixmap::fromImage(image));
        }
        return m_icon;
    }

    QIcon m_icon;
};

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
        programIconImages().wait(); // wanted when the window is shown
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
    return QIcon(new ProgramIconEngine);
}

} // namespace vantrel
