// The portrait's whole road on any bytes, of the kind that their first bytes
// suggest (a JPEG, PNG, bitmap or icon; any other input is tried as each):
// the load as the portrait loads it, the picture dialog's preview, fit, fill,
// a turn and a progressive JPEG's copy for the framing dialog, and the whole read that an item slot's own
// picture takes. Built without AddressSanitizer, it runs with libFuzzer's memory and time limits set to what
// any one input may cost; an input that passes either is the finding. Refusals (Error) are fine.

#include "base/error.h"
#include "files/dialog_preview.h"
#include "files/picture_file.h"
#include "files/picture_loader.h"
#include "files/picture_reduction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using vantrel::PictureKind;

std::vector<PictureKind> kindsFor(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return {PictureKind::Jpeg};
    if (bytes.startsWith("\x89PNG"))
        return {PictureKind::Png};
    if (bytes.startsWith("BM"))
        return {PictureKind::Bitmap};
    if (bytes.startsWith(QByteArray("\0\0\1\0", 4)))
        return {PictureKind::Icon};
    return {PictureKind::Jpeg, PictureKind::Png, PictureKind::Bitmap, PictureKind::Icon};
}

const char *extensionOf(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Jpeg:
        return "jpg";
    case PictureKind::Bitmap:
        return "bmp";
    case PictureKind::Icon:
        return "ico";
    case PictureKind::Png:
        return "png";
    }
    return "";
}

// A folder of its own for the picture files and an empty thumbnail cache.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The portrait's part: its 64 x 64 centre.
QRect portraitPart(QSize size)
{
    return QRect((size.width() - 64) / 2, (size.height() - 64) / 2, 64, 64) & QRect(QPoint(), size);
}

void runPortrait(PictureKind kind, const QByteArray &bytes)
{
    const QSize box(64, 64);
    vantrel::LoadedPicture loaded;
    try {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        loaded = vantrel::readPicture(kind, buffer, portraitPart);
    } catch (const vantrel::Error &) {
        return;
    }
    // Fit as the portrait makes it, turned as a JPEG's Exif block says, fill
    // turned a quarter anticlockwise, and of a whole picture (a part of which
    // is read as the load reads it) a quarter turn.
    const QByteArray stream = loaded.picture.isWhole() ? QByteArray() : bytes;
    const std::atomic<bool> stop(false);
    std::vector<vantrel::PictureLoader::Work> works{
        vantrel::PictureLoader::reduce(loaded.picture, stream, {}, box, vantrel::Reduction::Fit),
        vantrel::PictureLoader::reduce(loaded.picture, stream, {}, box, vantrel::Reduction::Fill, 8),
    };
    if (loaded.picture.isWhole())
        works.push_back(vantrel::PictureLoader::turn(loaded.picture, stream, {}, 6, portraitPart));
    for (const vantrel::PictureLoader::Work &work : works) {
        try {
            work(stop);
        } catch (const vantrel::Error &) {
        }
    }
    // The framing dialog's copy of a progressive JPEG's whole picture, at
    // the size it asks for, read at an eighth from its DC scans where it
    // would be read at a quarter (any other picture's copy is decoded as
    // its preview is, at another size), made on this thread as the rest is:
    // a pool thread's allocations would be held apart from this one's.
    const bool progressive = bytes.contains("\xFF\xC2") || bytes.contains("\xFF\xCA");
    if (kind != PictureKind::Jpeg || !progressive || loaded.picture.isWhole())
        return;
    try {
        vantrel::PictureLoader::viewCopy(loaded.picture, stream, {}, QSize(1024, 768), 1, &stop);
    } catch (const vantrel::Error &) {
    }
}

// An item slot's own picture: read whole, reduced to what the panel file
// keeps, and read again for the larger picture kept beside it.
void runItemPicture(PictureKind kind, const QByteArray &bytes)
{
    try {
        vantrel::PictureLoader::readWholeBytes(kind, bytes, QSize(64, 64),
                                               QSize(128, 128))(std::atomic<bool>(false));
    } catch (const vantrel::Error &) {
    }
}

// The dialog's preview, from a file as the dialog names it: a JPEG photo's
// Exif orientation and thumbnail too. PNG files are not in the dialog; their
// preview is read from the bytes.
void runPreview(PictureKind kind, const QByteArray &bytes)
{
    const QSize room(158, 158);
    try {
        if (kind == PictureKind::Png) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            vantrel::readPicturePreview(kind, buffer, room);
            return;
        }
        const QString name = folder().filePath(QStringLiteral("picture.") + QLatin1String(extensionOf(kind)));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        file.close();
        vantrel::loadDialogPreview(name, room);
    } catch (const vantrel::Error &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!folder().isValid())
        qFatal("no temporary folder");
    const QByteArray cache = QFile::encodeName(folder().filePath(QStringLiteral("cache")));
    QDir().mkpath(QString::fromLocal8Bit(cache));
    setenv("XDG_CACHE_HOME", cache.constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const PictureKind kind : kindsFor(bytes)) {
        runPortrait(kind, bytes);
        runPreview(kind, bytes);
        runItemPicture(kind, bytes);
    }
    return 0;
}
