/*
 * Checks the pictures built into the program from several sides: the bytes of the files, the
 * decoded images, the way the form's boxes draw them, and the generator that writes them. Raw
 * bytes come from resource(). Decoded pictures come from loadBuiltInPicture(), which throws when a
 * picture cannot be read, or from builtInPicture(), which shares one decoded image among its
 * callers and answers a failure with a null picture and a call to the fault handler. FaultRecorder
 * takes that handler's place while a test runs, so faults can be read as messages. Several tables
 * are filled from the manifest or from builtInPictureFiles(), so a picture added there is tested
 * without a new row.
 */
#include "assets/builtin_pictures.h"
#include "assets/picture_manifest.h"
#include "base/error.h"
#include "files/jpeg_codec.h"
#include "support/ctest_environment.h"
#include "support/form_fixture.h"
#include "support/image_comparison.h"
#include "support/image_quality.h"
#include "support/jpeg_segments.h"
#include "support/test_files.h"
#include "support/test_main.h"
#include "ui/window/window_description.h"

#include <QComboBox>
#include <QDirIterator>
#include <QIcon>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vantrel;

namespace {

// The leading colon makes this a path in Qt's resource system, so the bytes are those linked into
// the program, still undecoded.
QByteArray resource(const QString &name)
{
    return readTestFile(QStringLiteral(":/pictures/") + name);
}

// Reads least significant byte first on any machine, and at unaligned offsets too: the bytes 36 08
// 00 00 (hexadecimal) give 2102. There is no bounds check, so four bytes must exist from the
// offset on.
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
// As le32(), for two bytes: 18 00 (hexadecimal) gives 24.
quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Goes through the grid row by row and skips its empty places, which are null. Each name serves
// twice: as the element in the form and as the file's name under items/.
QStringList itemIconNames()
{
    QStringList names;
    for (int row = 0; row < kItemGridRows; ++row)
        for (int column = 0; column < kItemGridColumns; ++column)
            if (const char *name = kItemGrid[row][column])
                names << QLatin1String(name);
    return names;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted; together with the relative paths this
    // lets two folders be compared as plain lists. Hidden files are not listed.
    files.sort();
    return files;
}

// Records the built-in picture faults while it lives.
struct FaultRecorder
{
    // The handler holds a pointer to this recorder, so the recorder must stay where it was made. A
    // copy would not receive the messages, and its destructor would put the handler back a second
    // time.
    FaultRecorder()
        : previous(setBuiltInPictureFaultHandler([this](const Error &fault) { messages << fault.message(); }))
    {
    }
    // Runs before the members are destroyed, so no fault can reach a list that is already gone.
    // Nested recorders work as long as the inner one ends first.
    ~FaultRecorder() { setBuiltInPictureFaultHandler(previous); }

    // Must stay above the next member. Members are built in the order of their declaration, and
    // building the next one installs the handler that appends to this list.
    QStringList messages;
    BuiltInPictureFaultHandler previous;
};

} // namespace

// Keeps no form between tests: those that need the window make their own, and those that only look
// at bytes or images do without.
class BuiltInPicturesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first size is the file's, the second the box's. The first faction's pictures are larger
    // than their boxes by a row, and its abilities picture by a column too (184 x 158 in 183 x
    // 157), while the other pictures fit exactly.
    void jpegPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QSize>("box");
        QTest::newRow("first faction, minimap")
            << "elves_minimap.jpg" << QSize(213, 171) << "Image2" << QSize(213, 170);
        QTest::newRow("first faction, centre")
            << "elves_centre.jpg" << QSize(404, 160) << "Image1" << QSize(404, 159);
        QTest::newRow("first faction, abilities")
            << "elves_abilities.jpg" << QSize(184, 158) << "Image3" << QSize(183, 157);
        QTest::newRow("second faction, minimap")
            << "undead_minimap.jpg" << QSize(213, 170) << "Image110" << QSize(213, 170);
        QTest::newRow("second faction, centre")
            << "undead_centre.jpg" << QSize(404, 159) << "Image111" << QSize(404, 159);
        QTest::newRow("second faction, abilities")
            << "undead_abilities.jpg" << QSize(183, 157) << "Image112" << QSize(183, 157);
        QTest::newRow("default portrait") << "portrait.jpg" << QSize(64, 64) << "Image108" << QSize(64, 64);
    }

    void jpegPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QString, element);
        QFETCH(QSize, box);

        const JpegLayout layout = parseJpeg(resource(name));
        QVERIFY(layout.valid);
        QVERIFY(layout.endsWithEoi);
        QVERIFY2(!layout.first(0xC0) && layout.first(0xC2), "progressive (SOF2) only");
        const JpegFrame frame = parseFrame(*layout.first(0xC2));
        QCOMPARE(frame.precision, 8);
        QCOMPARE(QSize(frame.width, frame.height), size);
        QCOMPARE(frame.components.size(), 3);
        // Equal factors of 1 x 1 mean that colour is stored at the full resolution, like
        // brightness.
        for (const auto &c : frame.components)
            QCOMPARE(QSize(c.horizontal, c.vertical), QSize(1, 1));
        const JpegSegment *app0 = layout.first(0xE0);
        QVERIFY(app0);
        // The length is given because the bytes contain a zero, at which a plain string literal
        // would end. After the name comes the version, 1 and 2.
        QCOMPARE(app0->payload.left(7), QByteArray("JFIF\0\x01\x02", 7));
        // Four scans: the DC coefficients of all three components, then all
        // AC coefficients of each; no scan refines another's bits.
        QCOMPARE(layout.markers().count(0xDA), 4);
        for (int scan = 0; scan < 4; ++scan) {
            const QByteArray sos = layout.first(0xDA, scan)->payload;
            const int components = sos[0];
            QCOMPARE(components, scan == 0 ? 3 : 1);
            // A scan's header holds the number of components, two bytes for each of them, and then
            // the first coefficient, the last coefficient and the bit positions. With three
            // components these last three bytes start at offset 7, with one at offset 3. 0, 0, 0
            // is the DC coefficient alone; 1, 63, 0 is the whole AC range with its full bits.
            const QByteArray spectrum = sos.mid(1 + 2 * components, 3);
            QCOMPARE(spectrum, scan == 0 ? QByteArray("\0\0\0", 3) : QByteArray("\x01\x3f\0", 3));
        }
        QCOMPARE(decodeJpeg(resource(name)).faultCode, 0);

        // The box shows it at its own size from its corner; a larger picture
        // loses its last row or column to the box.
        FormFixture f;
        ImageBox *shown = f.form.element<ImageBox>(element);
        QCOMPARE(shown->picture().size(), size);
        QCOMPARE(shown->size(), box);
        const QRect drawn = shown->drawnRect();
        QCOMPARE(drawn.size(), size);
        QCOMPARE(drawn.topLeft(), QPoint(0, 0));
        QCOMPARE(shown->picture().image().size(), size);
    }

    // The built-in pictures' scans hold the coefficients that libjpeg's
    // standard progressive scans hold, bit for bit.
    void fourScansDecodeAsTheStandardScansDo()
    {
        const QImage picture = loadBuiltInPicture(QStringLiteral("elves_centre.jpg")).image();
        JpegEncoding settings{
            .quality = 95, .progressive = true, .fullChroma = true, .dct = JpegDct::Integer};
        const QByteArray standard = encodeJpeg(picture, settings);
        // The one setting that differs between the two encodings, so a difference in the result
        // can come from the scans alone.
        settings.refinementScans = false;
        const QByteArray four = encodeJpeg(picture, settings);
        // If the files were equal, the setting would have had no effect and the comparison of the
        // decoded images would prove nothing.
        QVERIFY(four != standard);
        QCOMPARE(parseJpeg(four).markers().count(0xDA), 4);
        COMPARE_IMAGES(decodeJpeg(four).image, decodeJpeg(standard).image);
    }

    void bitmaps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("bytes");
        // The byte counts follow from rows padded to a multiple of 4 bytes. The 32 x 32 icon has
        // 1024 bytes of pixels after 1078 of headers and palette: 2102. A glyph row of 30 bytes
        // becomes 32, so 320 + 54 = 374. An item row of 114 becomes 116, so 38 x 116 + 54 = 4462.
        QTest::newRow("attribute icon") << "attribute.bmp" << 32 << 8 << 2102;
        QTest::newRow("remove glyph") << "remove.bmp" << 10 << 24 << 374;
        for (const QString &icon : itemIconNames())
            QTest::newRow(qPrintable(icon)) << QStringLiteral("items/%1.bmp").arg(icon) << 38 << 24 << 4462;
    }

    void bitmaps()
    {
        QFETCH(QString, name);
        QFETCH(int, side);
        QFETCH(int, bits);
        QFETCH(int, bytes);
        const QByteArray b = resource(name);
        // Comes first because the readers below do not check bounds; a file of the wrong length
        // ends the test here.
        QCOMPARE(b.size(), bytes);
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(le32(b, 2), quint32(bytes));
        // 54 is the file header of 14 bytes plus the information header of 40. At 8 bits a palette
        // of 256 entries with 4 bytes each follows: 54 + 1024 = 1078.
        QCOMPARE(le32(b, 10), quint32(bits == 8 ? 1078 : 54)); // pixels after the header and palette
        QCOMPARE(le32(b, 14), quint32(40));                    // information header
        // Width and height are signed in this format, and a negative height would mean rows stored
        // from the top down.
        QCOMPARE(qint32(le32(b, 18)), side);
        QCOMPARE(qint32(le32(b, 22)), side); // positive: bottom-up
        QCOMPARE(le16(b, 26), quint16(1));
        QCOMPARE(le16(b, 28), quint16(bits));
        QCOMPARE(le32(b, 30), quint32(0)); // uncompressed
        QCOMPARE(loadBuiltInPicture(name).size(), QSize(side, side));
    }

    void itemIconsAreAllDifferent()
    {
        QHash<QByteArray, QString> seen;
        for (const QString &icon : itemIconNames()) {
            const QImage image = loadBuiltInPicture(QStringLiteral("items/%1.bmp").arg(icon)).image();
            // Copies the pixels, so the key stays valid after the image is gone at the end of the
            // pass.
            const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            // The hash leads from the pixels back to the icon that had them first, so the message
            // can name both icons of a pair.
            QVERIFY2(!seen.contains(pixels),
                     qPrintable(icon + QLatin1String(" repeats ") + seen.value(pixels)));
            seen.insert(pixels, icon);
        }
        // Also ties the grid to the constant: an icon added to one without the other fails here.
        QCOMPARE(seen.size(), kItemIcons);
    }

    void boxesShowTheirPictures()
    {
        FormFixture f;
        const QImage glyph = loadBuiltInPicture(QStringLiteral("remove.bmp")).image();
        for (const char *button :
             {"Image11", "Image12", "Image13", "Image14", "Image15", "Image16", "Image28"}) {
            COMPARE_IMAGES(f.image(button)->picture().image(), glyph);
            QCOMPARE(f.image(button)->drawnRect(), QRect(0, 0, 10, 10));
        }
        QCOMPARE(f.image("Image39")->picture().size(), QSize(32, 32));
        QCOMPARE(f.image("Image39")->drawnRect(), QRect(0, 0, 32, 32));
        for (const QString &icon : itemIconNames()) {
            ImageBox *box = f.form.element<ImageBox>(icon);
            COMPARE_IMAGES(box->picture().image(),
                           loadBuiltInPicture(QStringLiteral("items/%1.bmp").arg(icon)).image());
            // The box keeps the whole picture of 38 x 38, as compared above, and reduces it to 24
            // x 24 when drawing.
            QCOMPARE(box->drawnRect(), QRect(0, 0, 24, 24)); // the wide and tall cells too
        }
    }

    void programIcon()
    {
        const QByteArray b = resource(QStringLiteral("vantrel.ico"));
        // An icon file starts with a reserved 0, the type 1 for icons and the number of images,
        // two bytes each.
        QCOMPARE(le16(b, 0), quint16(0));
        QCOMPARE(le16(b, 2), quint16(1));
        QCOMPARE(le16(b, 4), quint16(6));
        // Side and bits per pixel, in the order of the file's directory. The sides 16 and 32 occur
        // twice, with different depths.
        const int expected[6][2] = {{32, 8}, {16, 8}, {128, 32}, {48, 32}, {32, 32}, {16, 32}};
        for (int i = 0; i < 6; ++i) {
            // The directory follows the header of 6 bytes with 16 bytes for each image, so entry 2
            // starts at 38. Within an entry, byte 0 is the width, offset 6 the depth and offset 12
            // the place of the image in the file.
            const int entry = 6 + 16 * i;
            // Goes through quint8 because char may be signed, and 128 would then read as -128.
            QCOMPARE(int(quint8(b[entry])), expected[i][0]);
            QCOMPARE(int(le16(b, entry + 6)), expected[i][1]);
            const quint32 offset = le32(b, entry + 12);
            // 40 is the size of a bitmap's information header, so each image is stored as a bitmap
            // and not as a PNG. Its own depth, at offset 14, must repeat the one in the directory.
            QCOMPARE(le32(b, int(offset)), quint32(40));
            QCOMPARE(int(le16(b, int(offset) + 14)), expected[i][1]);
        }
        // The icon gives what Qt's own icon made from the file gives: for 16
        // and 32, the images of more colours.
        const QIcon icon = vantrel::programIcon();
        const QIcon fromFile(QStringLiteral(":/pictures/vantrel.ico"));
        QCOMPARE(icon.availableSizes(), fromFile.availableSizes());
        // 24 and 64 are not among the file's sizes, so the loop also compares what the two icons
        // choose when no image fits exactly.
        for (int side : {16, 24, 32, 48, 64, 128}) {
            QCOMPARE(icon.actualSize(QSize(side, side)), fromFile.actualSize(QSize(side, side)));
            COMPARE_IMAGES(icon.pixmap(side).toImage(), fromFile.pixmap(side).toImage());
        }
        FormFixture f;
        COMPARE_IMAGES(f.form.windowIcon().pixmap(32).toImage(), fromFile.pixmap(32).toImage());
    }

    void everyBuiltInPictureDecodes_data()
    {
        QTest::addColumn<QString>("name");
        for (const BuiltInPictureFile &file : builtInPictureFiles())
            QTest::newRow(qPrintable(file.name)) << file.name;
    }

    void everyBuiltInPictureDecodes()
    {
        QFETCH(QString, name);
        const FaultRecorder faults;
        const Picture picture = builtInPicture(name);
        // Looked at before the picture, so that a picture which cannot be read fails as a fault
        // and not merely as a null image.
        QVERIFY(faults.messages.isEmpty());
        QVERIFY(!picture.isNull());
        QVERIFY(picture.isWhole());
        COMPARE_IMAGES(picture.image(), loadBuiltInPicture(name).image());
    }

    void twiceSizeDrawingIsThePictureInFinerDetail_data()
    {
        QTest::addColumn<QString>("name");
        for (const BuiltInPictureFile &file : builtInPictureFiles()) {
            // Pictures without a drawing at twice the size get no row. The row is named after the
            // drawing but passes the picture's name, since builtInPicture() finds the drawing from
            // that name and the scale.
            if (!file.twiceSizeName.isEmpty())
                QTest::newRow(qPrintable(file.twiceSizeName)) << file.name;
        }
    }

    // Reduced to the picture's size it is the picture, and it holds more than
    // either way a screen of scale 2 would enlarge the picture: detail within
    // each block of 2 x 2 pixels, which doubling the pixels has none of, and
    // sharper edges than a smooth enlargement, which spreads each edge over
    // two steps of half the height.
    void twiceSizeDrawingIsThePictureInFinerDetail()
    {
        QFETCH(QString, name);
        const FaultRecorder faults;
        const QImage picture = builtInPicture(name).image();
        const Picture twiceSize = builtInPicture(name, 2);
        QVERIFY(faults.messages.isEmpty());
        QVERIFY(twiceSize.isWhole());
        QCOMPARE(twiceSize.size(), picture.size() * 2);
        const double closeness = psnr(halved(twiceSize.image()), picture);
        // A limit and not equality, as the drawing is finer than the picture and need not reduce
        // to exactly its pixels. By the usual definition, 28 dB is a root mean square difference
        // of about 10 out of 255 levels.
        QVERIFY2(closeness >= 28, qPrintable(QStringLiteral("%1 dB").arg(closeness)));

        QVERIFY2(fineDetail(twiceSize.image()) > fineDetail(doubled(picture)),
                 qPrintable(QString::number(fineDetail(twiceSize.image()))));
        const QImage smooth =
            picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Both counts must use the same threshold, or their ratio would mean nothing.
        constexpr int edge = 48;
        const int edges = steepSteps(twiceSize.image(), edge), smoothEdges = steepSteps(smooth, edge);
        // At least a quarter more steep edges than the smooth enlargement has, in whole numbers:
        // against 100 of them 126 pass (504 > 500), while 125 do not (500 > 500 is false).
        QVERIFY2(edges * 4 > smoothEdges * 5,
                 qPrintable(QStringLiteral("%1 against %2").arg(edges).arg(smoothEdges)));
    }

    void windowShowsTheDrawingsOfItsScreensScale_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("part"); // of the box, that no other element covers
        QTest::newRow("minimap section")
            << "Image2" << sectionPicture(PanelSection::Minimap, 0) << QRect(0, 0, 213, 170);
        QTest::newRow("default portrait") << "Image108" << kPortraitPicture << QRect(0, 0, 64, 64);
        // Starts at x = 2, since the damage bonus field lies over the crest's left edge and would
        // be in the grabbed image.
        QTest::newRow("attribute crest, right of the damage bonus")
            << "Image39" << kAttributePicture << QRect(2, 0, 30, 32);
        QTest::newRow("icon in a slot") << "Image5" << itemIconPicture("Image23") << QRect(0, 0, 32, 32);
    }

    // Also run on a screen of scale 2, where the window shows the drawings at
    // twice the size at the screen's pixels.
    void windowShowsTheDrawingsOfItsScreensScale()
    {
        QFETCH(QString, element);
        QFETCH(QString, picture);
        QFETCH(QRect, part);
        FormFixture f;
        QVERIFY(f.show());
        // Fills the slot with Image23's icon and closes the picker again. This is done for each
        // row, so the window is in the same state whichever box is compared.
        QTest::mouseClick(f.el("Image5"), Qt::LeftButton);
        QTest::mouseClick(f.el("Image23"), Qt::LeftButton);
        QTest::mouseClick(f.el("Image28"), Qt::LeftButton);
        f.el("Image11")->hide(); // the slot's remove button, shown under the pointer

        const ImageBox *box = f.image(qPrintable(element));
        // Grabs the area from the client area and not from the box alone, so it shows what the
        // user sees there, including anything lying over the box. That is why each row names an
        // uncovered part.
        QImage shown =
            f.form.clientArea()->grab(box->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = shown.devicePixelRatio();
        // From here on sizes and rectangles count the image's own pixels, with no scale applied to
        // them.
        shown.setDevicePixelRatio(1);
        const bool dense = ratio >= 2;
        const QImage drawing = builtInPicture(picture, dense ? 2 : 1).image();
        const QSize pixels = box->size() * ratio;
        // A box that draws at the picture's own size cuts off what does not fit: at scale 1 the
        // 213 x 171 minimap loses its last row. Otherwise the drawing is scaled to the box,
        // smoothly on a dense screen and by nearest pixels on a plain one.
        const QImage expected =
            box->drawnRect().size() == box->picture().size()
                ? drawing.copy(QRect(QPoint(), pixels))
                : drawing.scaled(pixels, Qt::IgnoreAspectRatio,
                                 dense ? Qt::SmoothTransformation : Qt::FastTransformation);
        // Takes the part from box units to pixels: at scale 2 the crest's (2, 0, 30, 32) becomes
        // (4, 0, 60, 64).
        const QRect compared(part.topLeft() * ratio, part.size() * ratio);
        COMPARE_IMAGES(shown.copy(compared), expected.convertToFormat(QImage::Format_RGB32).copy(compared));
    }

    // Decoded once and shared: every later use, by any box, gets the same pixels.
    void aPictureIsDecodedOnceForAllItsUses()
    {
        const QString name = QStringLiteral("remove.bmp");
        // Compares addresses, not contents: two separate decodes would give equal pixels in
        // different buffers. constBits() does not detach the image, so asking for the address
        // makes no copy.
        QCOMPARE(builtInPicture(name).image().constBits(), builtInPicture(name).image().constBits());
        FormFixture f;
        // Draws the form once, so a box that decoded a copy of its own when painting would be
        // caught below.
        f.form.grab();
        for (const char *button :
             {"Image11", "Image12", "Image13", "Image14", "Image15", "Image16", "Image28"})
            QCOMPARE(f.image(button)->picture().image().constBits(),
                     builtInPicture(name).image().constBits());
    }

    void aPictureThatCannotBeReadIsAProgramFault()
    {
        // The loading function throws for either format. The shared one, further down, must not
        // throw: it gives a null picture and reports exactly one fault.
        QVERIFY_THROWS_EXCEPTION(Error, loadBuiltInPicture(QStringLiteral("missing.jpg")));
        QVERIFY_THROWS_EXCEPTION(Error, loadBuiltInPicture(QStringLiteral("missing.bmp")));
        const FaultRecorder faults;
        QVERIFY(builtInPicture(QStringLiteral("missing.jpg")).isNull());
        QCOMPARE(faults.messages, QStringList{QStringLiteral("Cannot open file :/pictures/missing.jpg")});
    }

    // A box that is not shown decodes nothing; the fault of its picture comes
    // when it is first drawn, by the same rule.
    void aHiddenBoxDecodesWhenFirstShown()
    {
        // Made before the form, so it records faults from the form's construction as well and is
        // destroyed after the form.
        const FaultRecorder faults;
        FormFixture f;
        ImageBox *otherFaction = f.image("Image110");
        QVERIFY(otherFaction->isHidden());
        otherFaction->setDeferredPicture([] { return builtInPicture(QStringLiteral("missing.jpg")); });
        ImageBox *itemIcon = f.image("Image4");
        // isVisibleTo() takes hidden parents into account, which isHidden() does not; the icon is
        // out of sight because it lies in the closed picker.
        QVERIFY(!itemIcon->isVisibleTo(&f.form));
        itemIcon->setDeferredPicture([] { return builtInPicture(QStringLiteral("missing.bmp")); });
        QVERIFY(f.show());
        f.form.grab();
        QVERIFY(faults.messages.isEmpty());

        auto *faction = f.el<QComboBox>("ComboBox1");
        faction->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt sends when a user
        // chooses, so the signal is sent by hand.
        Q_EMIT faction->activated(1);
        QVERIFY(otherFaction->isVisible());
        f.form.grab();
        // One message: the icon's missing bitmap stays unreported because the picker is still
        // closed. The same missing JPEG is asked for in the test before this one, so a failure
        // must be reported anew and not remembered as done.
        QCOMPARE(faults.messages, QStringList{QStringLiteral("Cannot open file :/pictures/missing.jpg")});
    }

    void generatorReproducesTheCommittedPictures()
    {
        FETCH_CTEST_VARIABLE(assetgen, "ASSETGEN_BINARY");
        FETCH_CTEST_VARIABLE(sourceDir, "SOURCE_DIR");
        QTemporaryDir out;
        QProcess generator;
        generator.start(assetgen, {out.path()});
        // False also when the generator could not be started, not just after the two minutes have
        // run out.
        QVERIFY(generator.waitForFinished(120000));
        QCOMPARE(generator.exitCode(), 0);
        const QString committed = sourceDir + QStringLiteral("/src/assets/pictures");
        const QStringList files = filesUnder(committed);
        // The names are compared before the contents, so a missing or extra file is reported as
        // such and the loop below can open each file in both folders.
        QCOMPARE(filesUnder(out.path()), files);
        QStringList inventory;
        for (const BuiltInPictureFile &picture : builtInPictureFiles()) {
            inventory << picture.name;
            if (!picture.twiceSizeName.isEmpty())
                inventory << picture.twiceSizeName;
        }
        // Sorted as filesUnder() sorts, since the comparison goes by position. It holds both ways:
        // a committed file that is not listed fails, as does a listed one that is not committed.
        inventory.sort();
        QCOMPARE(files, inventory);
        // Compares byte for byte, but reports the file's name instead of printing its binary
        // contents.
        for (const QString &file : files)
            QVERIFY2(readTestFile(out.filePath(file)) == readTestFile(committed + u'/' + file),
                     qPrintable(file));
    }
};

VANTREL_TEST_MAIN(BuiltInPicturesTest)
#include "tst_builtin_pictures.moc"
