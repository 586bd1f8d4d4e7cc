/*
 * Tests which source the picture dialog's preview is drawn from: the desktop's thumbnail cache,
 * the thumbnail in the photo's Exif block, or the photo itself. The cases build JPEG, Exif and PNG
 * bytes, write them to a temporary folder that XDG_CACHE_HOME also points into, and call
 * loadDialogPreview(). From the painted quarter of the result, seen() tells both where the pixels
 * came from and how they were turned. The cache folder is removed after each test, so no entry
 * reaches the next one.
 */
#include "files/dialog_preview.h"
#include "files/exif_thumbnail.h"
#include "files/jpeg_codec.h"
#include "files/picture_file.h"
#include "files/thumbnail_cache.h"
#include "support/exif_block.h"
#include "support/png_files.h"
#include "support/test_files.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <sys/stat.h>

using namespace vantrel;

namespace {

// The picture dialog's preview pane's room.
const QSize kRoom(158, 158);
// The photo as stored: larger than the room, 3:2.
const QSize kPhoto(480, 320);

// Each source of a preview marks its picture's top left quarter with a colour
// of its own, on grey.
const QColor kPhotoMark(220, 0, 0);
const QColor kExifMark(0, 200, 0);
const QColor kCacheMark(0, 0, 220);
// Grey differs from each mark by 128 in two channels, and two marks differ by at least 200 in one.
// With near() allowing less than 40 per channel, no pixel can pass for two of these colours.
const QColor kGrey(128, 128, 128);

// Halves are rounded down. For the 480 x 320 photo the mark covers x 0 to 239 and y 0 to 159.
QImage marked(QSize size, const QColor &mark)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kGrey);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, mark);
    return image;
}

QByteArray jpeg(const QImage &image)
{
    // High quality and full colour resolution keep the marks close to their colours after a JPEG
    // round trip, so that near() still knows them.
    return encodeJpeg(image, JpegEncoding{.quality = 95, .fullChroma = true});
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// Which source drew the preview ("photo", "exif", "cache"; "grey" when none
// did) and which quarter it marked: 0 top left, 1 top right, 2 bottom left,
// 3 bottom right.
struct Seen
{
    QString source;
    // Stays -1 when no mark was found, so it never looks like quarter 0.
    int quarter = -1;
};

// Samples one pixel in the middle of each quarter, away from the edges that scaling and JPEG blur.
// On a 158 x 105 preview the columns are 158*1/4 = 39 and 158*3/4 = 118, the rows 26 and 78. The
// first quarter that shows a mark decides the result.
Seen seen(const QImage &preview)
{
    const std::pair<const char *, QColor> marks[] = {
        {"photo", kPhotoMark}, {"exif", kExifMark}, {"cache", kCacheMark}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QColor centre = preview.pixelColor(preview.width() * (1 + 2 * (quarter % 2)) / 4,
                                                 preview.height() * (1 + 2 * (quarter / 2)) / 4);
        for (const auto &[source, mark] : marks) {
            if (near(centre, mark))
                return {QLatin1String(source), quarter};
        }
    }
    return {QStringLiteral("grey"), -1};
}

// The photo's stream with an Exif block of that payload (none when empty).
QByteArray photo(const QByteArray &exif)
{
    const QByteArray stream = jpeg(marked(kPhoto, kPhotoMark));
    return exif.isEmpty() ? stream : withApp1(stream, exif);
}

QByteArray thumbnailOf(QSize size)
{
    return jpeg(marked(size, kExifMark));
}

// The checksum that PNG chunks carry, worked out bit by bit. A wrong one could get the chunk
// rejected, and the cache cases would then fail for a reason they do not test.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // Without the cast, a char above 0x7F could be sign-extended and flip the upper 24 bits as
        // well.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG of the picture with those tEXt chunks after its header, as the
// desktops' thumbnailers write them (Qt's writer cannot write a key holding
// ':').
QByteArray pngWithTexts(const QImage &image, const QList<std::pair<QByteArray, QByteArray>> &texts)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    QByteArray chunks;
    for (const auto &[key, value] : texts) {
        // The checksum covers the chunk's type and data, but the length counts the data alone,
        // hence the minus 4 below. For the key Thumb::Size with the value "many" the body is 4 +
        // 11 + 1 + 4 = 20 bytes and the length field says 16.
        const QByteArray body = "tEXt" + key + '\0' + value;
        char length[4], crc[4];
        qToBigEndian(quint32(body.size() - 4), length);
        qToBigEndian(crc32(body), crc);
        chunks += QByteArray(length, 4) + body + QByteArray(crc, 4);
    }
    // The 8-byte signature, then the IHDR chunk: 4 length, 4 type, 13 data and 4 checksum bytes.
    // IHDR has to stay the first chunk, so the texts go in right behind it.
    constexpr int kSignatureAndHeader = 8 + 25;
    return png.insert(kSignatureAndHeader, chunks);
}

// Writes the cache entry of the file that the desktops would name it by.
bool writeCacheEntry(const QString &cacheHome, const QString &folder, const QByteArray &fileUri,
                     const QList<std::pair<QByteArray, QByteArray>> &texts)
{
    // The file name is the MD5 of the URI in hex, so one differently encoded character in the URI
    // gives another entry. The arguments go in with a single arg() call, which keeps a '%' inside
    // one of them from being taken for a placeholder.
    const QString entry =
        QStringLiteral("%1/thumbnails/%2/%3.png")
            .arg(cacheHome, folder,
                 QLatin1String(QCryptographicHash::hash(fileUri, QCryptographicHash::Md5).toHex()));
    // The folder has to exist before the file is written. The 240 x 160 picture has the photo's
    // 3:2 shape, so an entry is not passed over for its proportions.
    return QDir().mkpath(QFileInfo(entry).path()) &&
           writeTestFile(entry, pngWithTexts(marked(QSize(240, 160), kCacheMark), texts));
}

// As the desktops name a file: file:// and its percent-encoded absolute path.
QByteArray uriOf(const QString &file)
{
    // The slashes are exempt from the encoding, while a space becomes %20 and Cyrillic letters
    // become their UTF-8 bytes in percent form.
    return "file://" + QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/");
}

// Every file under the folder with its size and modification time.
QStringList listing(const QString &folder)
{
    QStringList files;
    // Hidden entries and subfolders count too, so a temporary file or an empty folder left behind
    // would show up in the comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files << QStringLiteral("%1 %2 %3")
                     .arg(info.filePath())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order. Without sorting, two listings of the same folder could
    // differ.
    files.sort();
    return files;
}

} // namespace

class DialogPreviewTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QByteArray savedCacheHome;

    // Returns the path, or an empty string when the write failed. A later call with the same name
    // replaces the file.
    QString writePhoto(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        if (!writeTestFile(path, bytes))
            return QString();
        return path;
    }

    // Only names the folder. It comes into being with the first writeCacheEntry(), and
    // theCacheIsNeverWritten() depends on its being absent until then.
    QString cacheHome() const { return dir.filePath(QStringLiteral("cache")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        savedCacheHome = qgetenv("XDG_CACHE_HOME");
        // From here on the lookups go to the temporary folder, so thumbnails in the account's real
        // cache cannot change a result.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
    }
    void cleanupTestCase() { qputenv("XDG_CACHE_HOME", savedCacheHome); }
    // Runs after each data row as well as after each plain test, so a row without a cache entry
    // really has none.
    void cleanup() { QDir(cacheHome()).removeRecursively(); }

    void fromTheExifThumbnail_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("thumbnail"); // as stored; none when empty
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("quarter"); // where the stored top left quarter is seen

        // The photo fitted into the room: 158 * 320 / 480 = 105.3, so 158 x 105. Orientations 5 to
        // 8 swap the sides, which gives 105 x 158.
        const QSize wide(158, 105), tall(105, 158), thumbnail(48, 32);
        QTest::newRow("no thumbnail") << 1 << QSize() << "photo" << wide << 0;
        QTest::newRow("thumbnail, as stored") << 1 << thumbnail << "exif" << wide << 0;
        QTest::newRow("thumbnail, mirrored") << 2 << thumbnail << "exif" << wide << 1;
        QTest::newRow("thumbnail, half turn") << 3 << thumbnail << "exif" << wide << 3;
        QTest::newRow("thumbnail, flipped") << 4 << thumbnail << "exif" << wide << 2;
        QTest::newRow("thumbnail, transposed") << 5 << thumbnail << "exif" << tall << 0;
        QTest::newRow("thumbnail, quarter clockwise") << 6 << thumbnail << "exif" << tall << 1;
        QTest::newRow("thumbnail, transversed") << 7 << thumbnail << "exif" << tall << 3;
        QTest::newRow("thumbnail, quarter anticlockwise") << 8 << thumbnail << "exif" << tall << 2;
        // Without a thumbnail the photo itself is decoded, and it has to be turned in the same
        // way.
        QTest::newRow("no thumbnail, quarter clockwise") << 6 << QSize() << "photo" << tall << 1;
        QTest::newRow("no thumbnail, half turn") << 3 << QSize() << "photo" << wide << 3;
        // The defined orientations are 1 to 8. With 9 the picture is shown as stored, and the
        // thumbnail is still used.
        QTest::newRow("orientation out of range") << 9 << thumbnail << "exif" << wide << 0;
        // At a width of 48 the photo's shape asks for a height of 32. A height of 33 still passes,
        // while 34, in a row below, sends the preview to the photo.
        QTest::newRow("aspect one pixel off") << 1 << QSize(48, 33) << "exif" << wide << 0;
        QTest::newRow("two pixels larger than the preview") << 1 << QSize(160, 107) << "exif" << wide << 0;
        QTest::newRow("two pixels larger, quarter clockwise") << 6 << QSize(160, 107) << "exif" << tall << 1;
        QTest::newRow("three pixels larger than the preview") << 1 << QSize(161, 108) << "exif" << wide << 0;
        QTest::newRow("aspect two pixels off") << 1 << QSize(48, 34) << "photo" << wide << 0;
        // The upper limit on size: 8 * 158 = 1264 is still taken, and 1280 in the next row is not.
        // Both heights are the 3:2 height rounded, so the shape cannot be what decides.
        QTest::newRow("eight times the preview") << 1 << QSize(1264, 843) << "exif" << wide << 0;
        QTest::newRow("more than eight times the preview") << 1 << QSize(1280, 853) << "photo" << wide << 0;
        QTest::newRow("square, letterboxed") << 1 << QSize(48, 48) << "photo" << wide << 0;
        // Stored already turned: once turned again it no longer has the
        // photo's shape.
        QTest::newRow("thumbnail stored turned") << 6 << QSize(32, 48) << "photo" << tall << 1;
    }

    void fromTheExifThumbnail()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, thumbnail);
        QFETCH(QString, source);
        QFETCH(QSize, size);
        QFETCH(int, quarter);
        // An empty QSize stands for a row without a thumbnail; the Exif block then carries the
        // orientation alone.
        const QString file = writePhoto(
            QStringLiteral("photo.jpg"),
            photo(exifPayload(orientation, thumbnail.isEmpty() ? QByteArray() : thumbnailOf(thumbnail))));
        QVERIFY(!file.isEmpty());
        const QImage preview = loadDialogPreview(file, kRoom);
        QCOMPARE(preview.size(), size);
        QCOMPARE(seen(preview).source, source);
        QCOMPARE(seen(preview).quarter, quarter);
    }

    // A photo no larger than the room is decoded whole, whatever thumbnail it has.
    void aSmallPhotoIsItsOwnPreview()
    {
        // 120 x 80 already fits the room, and the preview keeps that size instead of growing to
        // 158 x 105. The thumbnail has the right shape, so it is the photo's size that rules it
        // out.
        const QByteArray small = jpeg(marked(QSize(120, 80), kPhotoMark));
        const QString file = writePhoto(QStringLiteral("small.jpg"),
                                        withApp1(small, exifPayload(1, thumbnailOf(QSize(48, 32)))));
        const QImage preview = loadDialogPreview(file, kRoom);
        QCOMPARE(preview.size(), QSize(120, 80));
        QCOMPARE(seen(preview).source, QStringLiteral("photo"));
    }

    void damagedExifFallsBackToThePhoto_data()
    {
        QTest::addColumn<QByteArray>("exif");
        const QByteArray thumbnail = thumbnailOf(QSize(48, 32));
        const QByteArray whole = exifPayload(1, thumbnail);
        // The first 16 bytes are the 6 of "Exif\0\0", the 8 of the TIFF header and the 2 of the
        // entry count, so the directory announces entries that are not there.
        QTest::newRow("cut inside the first directory") << whole.left(16);
        QTest::newRow("cut inside the thumbnail") << whole.left(whole.size() - thumbnail.size() / 2);
        QTest::newRow("thumbnail not a JPEG") << exifPayload(1, QByteArray(600, 'x'));
        // Starts as a JPEG does and ends with the end-of-image marker, so a look at both ends
        // finds nothing wrong. The missing half comes to light only when the data is decoded.
        QTest::newRow("thumbnail's data cut short")
            << exifPayload(1, thumbnail.left(thumbnail.size() / 2) + QByteArray("\xFF\xD9", 2));
        QTest::newRow("no TIFF header") << QByteArrayLiteral("Exif\0\0garbage, not TIFF at all");
        // The directory claims 0xFFFF entries, but the data stops after the first entry's tag. A
        // reader that trusts the count would run past the end of the buffer.
        QTest::newRow("directory running past the end")
            << QByteArrayLiteral("Exif\0\0II*\0\x08\0\0\0\xFF\xFF\x12\x01");
        // The sum below walks to byte 57: 6 for "Exif\0\0", 8 header, 2 count, 12 for one entry, 4
        // for the link to the second directory, 2 count, 12 for its first entry, 8 to the second
        // entry's value and 3 to its high byte. With 0x7F there the offset is above two thousand
        // million.
        QByteArray offsetPastEnd = whole;
        offsetPastEnd[6 + 8 + 2 + 12 + 4 + 2 + 12 + 8 + 3] =
            '\x7F'; // JPEGInterchangeFormat's offset, high byte
        QTest::newRow("thumbnail offset past the end") << offsetPastEnd;
    }

    void damagedExifFallsBackToThePhoto()
    {
        QFETCH(QByteArray, exif);
        const QString file = writePhoto(QStringLiteral("damaged.jpg"), photo(exif));
        const QImage preview = loadDialogPreview(file, kRoom);
        QCOMPARE(preview.size(), QSize(158, 105));
        QCOMPARE(seen(preview).source, QStringLiteral("photo"));
    }

    void fromTheDesktopsThumbnailCache_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("uri");   // Thumb::URI; the file's own when empty
        QTest::addColumn<QString>("mtime"); // "file": the file's, "older", or "none"
        QTest::addColumn<QString>("source");
        QTest::newRow("fresh, large") << "photo.jpg"
                                      << "large"
                                      << ""
                                      << "file"
                                      << "cache";
        QTest::newRow("fresh, normal") << "photo.jpg"
                                       << "normal"
                                       << ""
                                       << "file"
                                       << "cache";
        // The entry is found only if the space and the Cyrillic letters are percent-encoded
        // exactly as uriOf() does it, since the hash of the URI is the file name.
        QTest::newRow("fresh, name with a space and Cyrillic") << "фото из отпуска.jpg"
                                                               << "large"
                                                               << ""
                                                               << "file"
                                                               << "cache";
        QTest::newRow("file changed since") << "photo.jpg"
                                            << "large"
                                            << ""
                                            << "older"
                                            << "exif";
        // An entry that does not say when its file was changed counts as stale, not as fresh.
        QTest::newRow("no modification time") << "photo.jpg"
                                              << "large"
                                              << ""
                                              << "none"
                                              << "exif";
        // The entry lies under the right hash but names another file inside, so the name on disk
        // is not enough to be accepted.
        QTest::newRow("another file's URI") << "photo.jpg"
                                            << "large"
                                            << "file:///elsewhere/photo.jpg"
                                            << "file"
                                            << "exif";
        QTest::newRow("another size's folder") << "photo.jpg"
                                               << "x-small"
                                               << ""
                                               << "file"
                                               << "exif";
    }

    void fromTheDesktopsThumbnailCache()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QFETCH(QString, uri);
        QFETCH(QString, mtime);
        QFETCH(QString, source);
        // The photo carries a good Exif thumbnail in every row. A refused cache entry therefore
        // shows as "exif", which also proves that the next source was tried.
        const QString file = writePhoto(fileName, photo(exifPayload(1, thumbnailOf(QSize(48, 32)))));
        QVERIFY(!file.isEmpty());
        // A time in whole seconds, because Thumb::MTime is written in seconds here and has to
        // match the file's exactly.
        const QDateTime modified = QDateTime::fromSecsSinceEpoch(1767225600); // 2026-01-01
        {
            QFile touch(file);
            QVERIFY(touch.open(QIODevice::ReadWrite));
            QVERIFY(touch.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        const QByteArray fileUri = uriOf(file);
        // Checks the program's own URI against the helper's first. If they differed, the entry
        // would lie under another hash and the rows expecting "exif" would pass for the wrong
        // reason.
        QCOMPARE(thumbnailUri(file), fileUri);
        QList<std::pair<QByteArray, QByteArray>> texts = {
            {"Thumb::URI", uri.isEmpty() ? fileUri : uri.toUtf8()}};
        // "older" writes 1767225540, a minute before the file's time; "none" leaves the text out
        // altogether.
        if (mtime != QLatin1String("none"))
            texts.append({"Thumb::MTime", QByteArray::number(modified.toSecsSinceEpoch() -
                                                             (mtime == QLatin1String("older") ? 60 : 0))});
        QVERIFY(writeCacheEntry(cacheHome(), folder, fileUri, texts));

        // Taken after the entry is written and before the preview is asked for, so that a
        // difference at the end can come only from the load.
        const QStringList before = listing(cacheHome());
        const QImage preview = loadDialogPreview(file, kRoom);
        QCOMPARE(seen(preview).source, source);
        QCOMPARE(seen(preview).quarter, 0);
        QCOMPARE(preview.size(), QSize(158, 105));
        QCOMPARE(listing(cacheHome()), before);
    }

    // A cache entry is trusted only when its declared size is the file's, and
    // read only as any picture is: an entry that is no regular file, or
    // claims a picture larger than the cache holds, is passed over at once.
    void cacheEntryIsCheckedAndBounded_data()
    {
        QTest::addColumn<QString>("entry"); // "picture", "FIFO", "link to a FIFO", "claims 2000 x 2000"
        QTest::addColumn<QString>("size");  // Thumb::Size: "none", "file", "other"
        QTest::addColumn<QString>("source");
        QTest::newRow("the file's size") << "picture"
                                         << "file"
                                         << "cache";
        QTest::newRow("another size") << "picture"
                                      << "other"
                                      << "exif";
        QTest::newRow("not a number") << "picture"
                                      << "many"
                                      << "exif";
        // Opening a FIFO for reading waits until something opens it for writing, and nothing here
        // does. A loader that simply opened the entry would hang the test.
        QTest::newRow("a FIFO") << "FIFO"
                                << "none"
                                << "exif";
        QTest::newRow("a link to a FIFO") << "link to a FIFO"
                                          << "none"
                                          << "exif";
        QTest::newRow("claims 2000 x 2000") << "claims 2000 x 2000"
                                            << "none"
                                            << "exif";
    }

    void cacheEntryIsCheckedAndBounded()
    {
        QFETCH(QString, entry);
        QFETCH(QString, size);
        QFETCH(QString, source);
        const QString file =
            writePhoto(QStringLiteral("photo.jpg"), photo(exifPayload(1, thumbnailOf(QSize(48, 32)))));
        const QByteArray uri = uriOf(file);
        const qint64 bytes = QFileInfo(file).size();
        QList<std::pair<QByteArray, QByteArray>> texts = {
            {"Thumb::URI", uri},
            {"Thumb::MTime", QByteArray::number(QFileInfo(file).lastModified().toSecsSinceEpoch())}};
        // "none" falls through all three branches and adds no text. "other" is one byte more than
        // the file's real size, the smallest mismatch there is.
        if (size == QLatin1String("file"))
            texts.append({"Thumb::Size", QByteArray::number(bytes)});
        else if (size == QLatin1String("other"))
            texts.append({"Thumb::Size", QByteArray::number(bytes + 1)});
        else if (size == QLatin1String("many"))
            texts.append({"Thumb::Size", QByteArray("many")});
        // A proper entry is written for every row first, which also makes the folders; the rows
        // below then damage or replace it.
        QVERIFY(writeCacheEntry(cacheHome(), QStringLiteral("large"), uri, texts));
        const QString path =
            QStringLiteral("%1/thumbnails/large/%2.png")
                .arg(cacheHome(),
                     QLatin1String(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()));
        if (entry == QLatin1String("claims 2000 x 2000")) {
            QFile png(path);
            QVERIFY(png.open(QIODevice::ReadWrite));
            const QByteArray stored = png.readAll();
            // readAll() has left the position at the end. Without going back, the changed copy
            // would be appended and the entry's header would stay as it was.
            QVERIFY(png.seek(0));
            QCOMPARE(png.write(withPngSize(stored, 2000, 2000)), stored.size());
        } else if (entry != QLatin1String("picture")) {
            // mkfifo() fails on a name that exists, so the regular entry has to go first. In the
            // link row the FIFO lies beside the thumbnails folder and the entry's path only points
            // to it.
            QVERIFY(QFile::remove(path));
            const QString fifo =
                entry == QLatin1String("FIFO") ? path : cacheHome() + QStringLiteral("/fifo");
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (fifo != path)
                QVERIFY(QFile::link(fifo, path));
        }
        QCOMPARE(seen(loadDialogPreview(file, kRoom)).source, source);
    }

    // Without a thumbnail cache, none is made.
    void theCacheIsNeverWritten()
    {
        const QString file =
            writePhoto(QStringLiteral("photo.jpg"), photo(exifPayload(1, thumbnailOf(QSize(48, 32)))));
        QVERIFY(!loadDialogPreview(file, kRoom).isNull());
        // The folder was never made in this case, so its existence would mean that the load had
        // created it.
        QVERIFY(!QFileInfo::exists(cacheHome()));
    }

    // The portrait and its preview decode the photo, whatever thumbnails it has.
    void thePortraitNeverComesFromAThumbnail()
    {
        const QString file =
            writePhoto(QStringLiteral("photo.jpg"), photo(exifPayload(1, thumbnailOf(QSize(48, 32)))));
        const QByteArray modified = QByteArray::number(QFileInfo(file).lastModified().toSecsSinceEpoch());
        QVERIFY(writeCacheEntry(cacheHome(), QStringLiteral("large"), uriOf(file),
                                {{"Thumb::URI", uriOf(file)}, {"Thumb::MTime", modified}}));
        // Shows first that the cache entry is one the dialog accepts. Otherwise the checks below
        // would hold even if the portrait did look into the cache.
        QCOMPARE(seen(loadDialogPreview(file, kRoom)).source, QStringLiteral("cache"));

        const QImage portrait = loadPictureFile(file).picture.image();
        // The portrait has the photo's full 480 x 320, a size that neither the 240 x 160 entry nor
        // the 48 x 32 thumbnail has.
        QCOMPARE(portrait.size(), kPhoto);
        QCOMPARE(seen(portrait).source, QStringLiteral("photo"));
        QCOMPARE(seen(loadPicturePreview(file, kRoom)).source, QStringLiteral("photo"));
    }

    // What each orientation does to a 2 x 3 picture, pixel by pixel.
    void orientations_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QStringList>("rows"); // the pixels of the stored "abc/def", as seen
        QTest::newRow("1") << 1 << QStringList{"abc", "def"};
        QTest::newRow("2") << 2 << QStringList{"cba", "fed"};
        QTest::newRow("3") << 3 << QStringList{"fed", "cba"};
        QTest::newRow("4") << 4 << QStringList{"def", "abc"};
        QTest::newRow("5") << 5 << QStringList{"ad", "be", "cf"};
        // A quarter turn clockwise: the stored left column, "a" over "d", becomes the top row,
        // read "da".
        QTest::newRow("6") << 6 << QStringList{"da", "eb", "fc"};
        QTest::newRow("7") << 7 << QStringList{"fc", "eb", "da"};
        QTest::newRow("8") << 8 << QStringList{"cf", "be", "ad"};
    }

    void orientations()
    {
        QFETCH(int, orientation);
        QFETCH(QStringList, rows);
        QImage stored(3, 2, QImage::Format_RGB32);
        const QString letters = QStringLiteral("abcdef");
        // Each letter's code is kept in the red channel, so 'a' is 97. Index 4, the 'e', goes to
        // column 4 % 3 = 1 and row 4 / 3 = 1.
        for (int i = 0; i < 6; ++i)
            stored.setPixel(i % 3, i / 3, qRgb(letters[i].unicode(), 0, 0));
        const QImage seenImage = orientedImage(stored, orientation);
        // orientedSize() works from the size alone and has to agree with what orientedImage()
        // really returns: 3 x 2 for orientations 1 to 4 and 2 x 3 for 5 to 8.
        QCOMPARE(seenImage.size(), orientedSize(stored.size(), orientation));
        QStringList seenRows;
        for (int y = 0; y < seenImage.height(); ++y) {
            QString row;
            for (int x = 0; x < seenImage.width(); ++x)
                row += QChar(qRed(seenImage.pixel(x, y)));
            seenRows << row;
        }
        QCOMPARE(seenRows, rows);
    }
};

// Runs with a QCoreApplication, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(DialogPreviewTest)
#include "tst_dialog_preview.moc"
