#include "files/dialog_preview.h"

#include "base/error.h"
#include "files/exif_thumbnail.h"
#include "files/file_read.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "files/thumbnail_cache.h"

#include <QBuffer>
#include <QFile>

namespace vantrel {

namespace {

struct PhotoFacts
{
    QSize size; // as stored; empty when the header cannot be read
    ExifFacts exif;
};

// Reads the header and the Exif block only; a file whose header cannot be
// read is left to the whole decode, which reports it.
PhotoFacts readPhotoFacts(const QString &fileName)
{
    try {
        QFile file(fileName);
        openRegularFile(file);
        const JpegHeader header = readJpegHeader(file);
        return {header.size, readExif(header.exif)};
    } catch (const Error &) {
        return {};
    }
}

// The Exif thumbnail, turned as the photo is, when it decodes whole and has
// the photo's shape. One many times the preview's size is no thumbnail: the
// photo itself is read instead, at the scale its preview needs.
QImage exifThumbnail(const PhotoFacts &photo, QSize shown, QSize preview, const std::atomic<bool> *stop)
{
    if (photo.exif.thumbnail.isEmpty())
        return QImage();
    try {
        QBuffer stream;
        stream.setData(photo.exif.thumbnail);
        stream.open(QIODevice::ReadOnly);
        constexpr int kLargestThumbnailToPreview = 8;
        const QSize stored = readJpegHeader(stream).size;
        if (qMax(stored.width(), stored.height()) >
            kLargestThumbnailToPreview * qMax(preview.width(), preview.height()))
            return QImage();
        const JpegDecoding thumbnail = decodeJpeg(photo.exif.thumbnail, JpegRequest{{}, {}, stop});
        if (thumbnail.faultCode != 0 || thumbnail.image.isNull())
            return QImage();
        const QImage turned = orientedImage(thumbnail.image, photo.exif.orientation);
        return hasSameAspect(turned.size(), shown) ? turned : QImage();
    } catch (const Error &) {
        return QImage();
    }
}

// A thumbnail of the photo's shape fills the photo's preview exactly; any
// other keeps its own shape within it.
// A camera's thumbnail is often a pixel or two larger than the preview: its
// middle is then taken as it is, which costs nothing, where scaling it
// would cost as much as decoding it.
QImage sizedAsPreview(const QImage &thumbnail, QSize shown, QSize preview)
{
    if (!hasSameAspect(thumbnail.size(), shown))
        return thumbnail.scaled(preview, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QSize margin = thumbnail.size() - preview;
    constexpr int kCroppable = 2;
    if (margin.width() >= 0 && margin.height() >= 0 && margin.width() <= kCroppable &&
        margin.height() <= kCroppable)
        return thumbnail.copy(QRect(QPoint(margin.width() / 2, margin.height() / 2), preview));
    return thumbnail.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage fitted(const QImage &image, QSize room)
{
    if (image.width() <= room.width() && image.height() <= room.height())
        return image;
    return image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage loadDialogPreview(const QString &fileName, QSize room, const std::atomic<bool> *stop)
{
    if (pictureKindOf(fileName) != PictureKind::Jpeg)
        return loadPicturePreview(fileName, room, stop);
    const PhotoFacts photo = readPhotoFacts(fileName);
    const int orientation = photo.exif.orientation;
    const QSize shown = orientedSize(photo.size, orientation);
    if (!shown.isEmpty() && (shown.width() > room.width() || shown.height() > room.height())) {
        // The size the photo's own preview would have.
        const QSize preview = shown.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        QImage thumbnail = cachedThumbnail(fileName, stop);
        if (thumbnail.isNull())
            thumbnail = exifThumbnail(photo, shown, preview, stop);
        if (!thumbnail.isNull())
            return sizedAsPreview(thumbnail, shown, preview);
    }
    const QImage stored = loadPicturePreview(fileName, orientedSize(room, orientation), stop);
    return fitted(orientedImage(stored, orientation), room);
}

} // namespace vantrel
