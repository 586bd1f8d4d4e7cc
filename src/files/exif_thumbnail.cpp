#include "files/exif_thumbnail.h"

#include "files/exif_library.h"

#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vantrel {

namespace {

struct ExifDataRelease
{
    const ExifLibrary *exif;
    void operator()(ExifData *data) const { exif->dataUnref(data); }
};

int orientationOf(const ExifLibrary &exif, ExifData *data)
{
    // The first directory describes the main picture.
    ExifEntry *entry = exif.contentGetEntry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2)
        return 1;
    const int orientation = exif.getShort(entry->data, exif.dataGetByteOrder(data));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

bool turnsAQuarter(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Each orientation as a mirror across (or not) followed by quarter turns
// clockwise, and back.
struct MirrorAndTurns
{
    bool mirrored;
    int turns;
};

// clang-format off
constexpr MirrorAndTurns kMirrorAndTurns[9] = {
    {false, 0}, // no valid orientation: as stored
    {false, 0}, {true, 0}, {false, 2}, {true, 2}, {true, 3}, {false, 1}, {true, 1}, {false, 3},
};
constexpr int kOrientationOf[2][4] = {
    {1, 6, 3, 8},
    {2, 7, 4, 5},
};
// clang-format on

MirrorAndTurns mirrorAndTurnsOf(int orientation)
{
    return kMirrorAndTurns[orientation >= 1 && orientation <= 8 ? orientation : 0];
}

// Where a pixel of a picture of that stored size comes once it is turned so.
QPoint orientedPixel(QPoint p, QSize stored, int orientation)
{
    const int right = stored.width() - 1, bottom = stored.height() - 1;
    switch (orientation) {
    case 2:
        return {right - p.x(), p.y()};
    case 3:
        return {right - p.x(), bottom - p.y()};
    case 4:
        return {p.x(), bottom - p.y()};
    case 5:
        return {p.y(), p.x()};
    case 6:
        return {bottom - p.y(), p.x()};
    case 7:
        return {bottom - p.y(), right - p.x()};
    case 8:
        return {p.y(), right - p.x()};
    default:
        return p;
    }
}

} // namespace

ExifFacts readExif(const QByteArray &app1Payload)
{
    ExifFacts facts;
    if (app1Payload.isEmpty())
        return facts;
    const ExifLibrary *exif = exifLibrary();
    if (!exif)
        return facts;
    const std::unique_ptr<ExifData, ExifDataRelease> data(exif->dataNew(), ExifDataRelease{exif});
    if (!data)
        return facts;
    // Read only: nothing is to be added to the block or corrected in it.
    exif->dataUnsetOption(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif->dataLoadData(data.get(), reinterpret_cast<const unsigned char *>(app1Payload.constData()),
                       unsigned(app1Payload.size()));
    facts.orientation = orientationOf(*exif, data.get());
    if (data->data && data->size > 0)
        facts.thumbnail = QByteArray(reinterpret_cast<const char *>(data->data), qsizetype(data->size));
    return facts;
}

QImage orientedImage(const QImage &stored, int orientation)
{
    // Exif's orientations: 2 mirrored, 3 turned half way, 4 flipped, 5 mirrored
    // along the main diagonal, 6 turned a quarter clockwise, 7 mirrored along
    // the other diagonal, 8 turned a quarter anticlockwise.
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(-90)).mirrored(true, false);
    case 8:
        return stored.transformed(QTransform().rotate(-90));
    default:
        return stored;
    }
}

QSize orientedSize(QSize stored, int orientation)
{
    return turnsAQuarter(orientation) ? stored.transposed() : stored;
}

QRect orientedRect(QRect part, QSize stored, int orientation)
{
    if (part.isEmpty())
        return {};
    const QPoint a = orientedPixel(part.topLeft(), stored, orientation);
    const QPoint b = orientedPixel(part.bottomRight(), stored, orientation);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

int inverseOrientation(int orientation)
{
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

int turnedOrientation(int orientation, int quarterTurns)
{
    const MirrorAndTurns was = mirrorAndTurnsOf(orientation);
    return kOrientationOf[was.mirrored][((was.turns + quarterTurns) % 4 + 4) % 4];
}

bool hasSameAspect(QSize thumbnail, QSize picture)
{
    if (thumbnail.isEmpty() || picture.isEmpty())
        return false;
    // |h - w * H / W| <= 1, or |w - h * W / H| <= 1, without rounding.
    const qint64 crossDifference = std::llabs(qint64(thumbnail.height()) * picture.width() -
                                              qint64(thumbnail.width()) * picture.height());
    return crossDifference <= picture.width() || crossDifference <= picture.height();
}

} // namespace vantrel
