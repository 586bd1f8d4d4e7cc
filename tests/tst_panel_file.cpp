/*
 * Checks the reading and writing of panel files with Qt Test, as bytes in memory and as files on
 * disk. Helper functions build sample records, turn them into file bytes, and change single JSON
 * members to make variants. A slot whose name ends in _data fills a table, and the slot of the
 * same name without that ending runs once per row. Records go through panelFileBytes and
 * panelRecordFromBytes and are compared afterwards, while refused input is checked by the exact
 * message thrown. The tests that touch the disk share one temporary directory and use a file name
 * of their own in it.
 */
#include "files/panel_file.h"
#include "support/file_modes.h"
#include "support/image_comparison.h"
#include "support/test_files.h"
#include "support/thrown_error.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

// A portrait with every alpha level and colours that differ from pixel to pixel.
QImage patternPortrait()
{
    // ARGB32 is not premultiplied, so a pixel with alpha 0 still keeps its colour, and a lossy
    // trip through a premultiplied format would show up as a difference.
    QImage image(PanelRecord::kPortraitSize, PanelRecord::kPortraitSize, QImage::Format_ARGB32);
    // Alpha is (x + y * 64) & 255, so with 64 pixels in a row, four rows run through 0 to 255: row
    // 1 starts at 64, row 3 ends at 63 + 192 = 255, and row 4 starts again at 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 4, (x * 7 + y * 13) & 255, (x + y * 64) & 255));
    return image;
}

// The base of the other sample records and of the altered files. It holds nothing that needs
// format version 2, so tests can rely on its file being version 1.
PanelRecord fullRecord()
{
    PanelRecord record;
    // The order is that of the record's fields: index 9 is the hero's name and index 14 the last
    // bonus, which the layout test looks up by key. The name mixes Greek, Chinese and an emoji
    // that takes two UTF-16 units. The list needs at least kFields entries, as the loop below
    // indexes it without a check.
    const QStringList texts{"45-50",  "3",         "25",      "30",      "25",
                            "MS 310", "Уровень 1", "650/650", "390/390", "Ἀχιλλεύς 英雄 😀",
                            "+10",    "+1.2",      "+6",      "+3",      "+3"};
    for (int i = 0; i < PanelRecord::kFields; ++i)
        record.fields[i] = texts[i];
    record.faction = QStringLiteral("undead");
    record.minimap = false;
    record.abilities = true;
    // Slots 1 and 4 are left empty so that gaps between filled slots are tested too; the file
    // holds null for them.
    record.slots = {"item4", "", "item107", "item55", "", "item23"};
    record.portrait = patternPortrait();
    return record;
}

// A panel with pictures of the player's own in two slots: a square one as
// large as a slot keeps, and a small translucent one of another aspect.
PanelRecord ownItemsRecord()
{
    PanelRecord record = fullRecord();
    // A slot has either an item name or a picture of its own, so the name is cleared before the
    // picture is set.
    record.slots[1].clear();
    record.ownItems[1] = patternPortrait();
    // At 40 x 20 it is neither square nor full size, so a reader that stretched pictures to 64 x
    // 64 would fail. Alpha reaches at most 39 * 5 + 19 = 214, so no pixel is opaque.
    QImage small(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgba(x * 6, 255 - y * 9, 77, (x * 5 + y) & 255));
    record.slots[4].clear();
    record.ownItems[4] = small;
    return record;
}

// A panel with pictures of the player's own in the first and the last
// ability cell, and none in the slots.
PanelRecord abilityCellsRecord()
{
    PanelRecord record = fullRecord();
    record.abilityCells[0] = patternPortrait();
    // The small picture is borrowed from the slots' record; nothing else of that record is taken
    // over, so the slots here keep just their names.
    record.abilityCells[11] = ownItemsRecord().ownItems[4];
    return record;
}

// A panel whose pictures of the player's own in slot 2 and ability cell 12
// are kept larger for their twice-size drawing, up to 128 square.
PanelRecord largerOwnPicturesRecord()
{
    // Starts from the record with ability cells, so that one panel has larger pictures in a slot
    // and in a cell. Cell 0 keeps a picture with no larger one, which tests that the two are
    // independent.
    PanelRecord record = abilityCellsRecord();
    record.slots[1].clear();
    record.ownItems[1] = patternPortrait();
    record.ownItemsTwiceSize[1] = patternPortrait().scaled(128, 128).convertToFormat(QImage::Format_ARGB32);
    // Twice 40 x 20, so the larger picture keeps the aspect of the small one and stays within 128
    // on each side.
    record.abilityCellsTwiceSize[11] =
        record.abilityCells[11].scaled(80, 40).convertToFormat(QImage::Format_ARGB32);
    return record;
}

// A panel whose portrait has its picture at twice its size.
PanelRecord twiceSizeRecord()
{
    PanelRecord record = fullRecord();
    record.portraitTwiceSize = patternPortrait().scaled(128, 128).convertToFormat(QImage::Format_ARGB32);
    // Plain doubling gives pixels (0, 0) and (1, 0) the same colour. Changing one of them makes a
    // picture that cannot be rebuilt from the portrait, so the test fails unless the file really
    // stores it.
    record.portraitTwiceSize.setPixel(1, 0, qRgba(1, 2, 3, 4));
    return record;
}

QByteArray png(const QImage &image)
{
    // QBuffer writes straight into this array, so it is complete as soon as the writer is done,
    // with no flush needed before the return.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

QJsonObject fullObject()
{
    // Goes through the real writer, so the altered files differ from a valid one only in what a
    // test changes. Each call parses afresh, and callers may change the result freely.
    return QJsonDocument::fromJson(panelFileBytes(fullRecord())).object();
}

QByteArray bytesOf(const QJsonObject &root)
{
    // Writes the indented form, with the members in the order of their keys, whatever order they
    // were inserted in.
    return QJsonDocument(root).toJson();
}

// The full panel's file with one member set; an undefined value removes it.
QByteArray withMember(const char *key, const QJsonValue &value)
{
    QJsonObject root = fullObject();
    // Undefined stands for a missing member, while a null QJsonValue is inserted as a real null.
    // The refusals for the two differ, so they must not be mixed up.
    if (value.isUndefined())
        root.remove(QLatin1String(key));
    else
        root.insert(QLatin1String(key), value);
    return bytesOf(root);
}

// The same for a member of one of its objects.
QByteArray withInnerMember(const char *object, const char *key, const QJsonValue &value)
{
    QJsonObject root = fullObject();
    QJsonObject inner = root.value(QLatin1String(object)).toObject();
    if (value.isUndefined())
        inner.remove(QLatin1String(key));
    else
        inner.insert(QLatin1String(key), value);
    // The inner object is a copy, so the change has no effect on the file until it is put back
    // under its name.
    root.insert(QLatin1String(object), inner);
    return bytesOf(root);
}

// A list for "items" with the tested value in the first slot and null, an empty slot, in the rest.
// A count other than the default makes a list of the wrong length; the ability cells' test borrows
// it for that with 11.
QJsonArray items(const QJsonValue &first, int count = PanelRecord::kSlots)
{
    // Braces make a list with this value as its one element.
    QJsonArray list{first};
    while (list.size() < count)
        list.append(QJsonValue());
    return list;
}

QString base64Png(const QImage &image)
{
    return QString::fromLatin1(png(image).toBase64());
}

} // namespace

// The panel file: what it keeps, how it looks, and the files it refuses.
class PanelFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // Rows go from an empty record to ones that fill each optional part, so a part dropped on
    // writing or reading fails in a row that names it.
    void savedPanelOpensTheSame_data()
    {
        QTest::addColumn<PanelRecord>("record");
        QTest::newRow("empty panel, no portrait") << PanelRecord();
        QTest::newRow("full panel, translucent portrait") << fullRecord();
        PanelRecord scripts = fullRecord();
        scripts.fields[9] = QStringLiteral("Кассандра Πηνελόπη 孫悟空 𠀋");
        // Quotes, backslashes and control characters have to be escaped in JSON, and the line
        // separator U+2028 must come through unchanged.
        scripts.fields[0] = QStringLiteral("\"quoted\" \\ back\tslash\nnew line \u2028 \x01");
        // 40000 characters, past the 32767 that QLineEdit takes by default; each needs three bytes
        // in UTF-8, so about 120000 bytes.
        scripts.fields[14] = QString(40000, QChar(0x4E2D));
        scripts.faction = QStringLiteral("elves");
        scripts.minimap = true;
        scripts.abilities = false;
        scripts.slots.fill(QStringLiteral("item109"));
        // With no translucent pixel a decoder might pick a format without alpha. The test still
        // expects ARGB32 after opening.
        QImage opaque(PanelRecord::kPortraitSize, PanelRecord::kPortraitSize, QImage::Format_ARGB32);
        opaque.fill(qRgb(12, 200, 99));
        scripts.portrait = opaque;
        QTest::newRow("three scripts, a long text, opaque portrait, full slots") << scripts;
        // What a field never shows but a file may hold, and texts longer
        // than QLineEdit's default maximum, in characters and in UTF-16 units.
        PanelRecord kept = fullRecord();
        kept.fields[0] = QStringLiteral("line\nfeed\r\nand\u2028breaks\n");
        // One NUL inside and one at the end: code that took the text for a C string would cut it
        // to "nul".
        kept.fields[1] = QStringLiteral("nul") + QChar(0) + QStringLiteral("inside") + QChar(0);
        // Each emoji is one code point but two UTF-16 units, so the 40000 here give a QString of
        // length 80000. Cutting it at an odd unit would leave half a character.
        kept.fields[2] = QString::fromUcs4(std::u32string(40000, U'\U0001F600').data(), 40000);
        QTest::newRow("line breaks, NULs, a long text of emoji") << kept;
        QTest::newRow("own pictures in two slots") << ownItemsRecord();
        QTest::newRow("own pictures in two ability cells") << abilityCellsRecord();
        QTest::newRow("portrait at twice its size") << twiceSizeRecord();
        QTest::newRow("own pictures kept larger too") << largerOwnPicturesRecord();
    }

    void savedPanelOpensTheSame()
    {
        QFETCH(PanelRecord, record);
        // These bytes are the reference for the rest of the test: the opened record must save to
        // the same bytes, and the file on disk must hold them too.
        const QByteArray bytes = panelFileBytes(record);
        const PanelRecord opened = panelRecordFromBytes(bytes);
        QVERIFY(opened == record);
        // Equality of records alone would not name a wrong format, so it is checked apart. An
        // empty record has a null image, whose format is Format_Invalid.
        QCOMPARE(opened.portrait.format(),
                 record.portrait.isNull() ? QImage::Format_Invalid : QImage::Format_ARGB32);
        QCOMPARE(panelFileBytes(opened), bytes);

        const QString path = dir.filePath(QStringLiteral("hero.VantrelPanel"));
        // The rows share this path, so from the second row on the save replaces a file that is
        // already there, and a shorter panel must leave nothing of a longer one behind.
        writePanelFile(path, record);
        QCOMPARE(readTestFile(path), bytes);
        QVERIFY(readPanelFile(path) == record);
    }

    // The documented layout: readable JSON that another program can write.
    void fileIsTheDocumentedJson()
    {
        const QByteArray bytes = panelFileBytes(fullRecord());
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(bytes, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Also shows that "version" is the last member: its key sorts after the others, and the
        // closing brace follows it.
        QVERIFY(bytes.contains("\n    \"version\": 1\n}")); // indented, one member a line
        QVERIFY(bytes.contains("Уровень 1"));               // texts as UTF-8, not escaped
        QCOMPARE(root.value("format").toString(), QStringLiteral("Vantrel Panel"));
        QCOMPARE(root.value("faction").toString(), QStringLiteral("undead"));
        QCOMPARE(root.value("sections").toObject(), (QJsonObject{{"minimap", false}, {"abilities", true}}));
        // Ties positions in the fields array to their keys in the file. Reordering the fields
        // without the keys would still pass the round trip, but would give old files the wrong
        // texts.
        QCOMPARE(root.value("texts").toObject().value("heroName").toString(), fullRecord().fields[9]);
        QCOMPARE(root.value("texts").toObject().value("attribute2Bonus").toString(), fullRecord().fields[14]);
        QCOMPARE(root.value("texts").toObject().size(), PanelRecord::kFields);
        QCOMPARE(root.value("items").toArray(),
                 (QJsonArray{"item4", QJsonValue(), "item107", "item55", QJsonValue(), "item23"}));
        // The portrait is decoded here with Qt alone, not with the panel reader, so an error
        // shared by the writer and the reader cannot hide.
        const QImage portrait =
            QImage::fromData(QByteArray::fromBase64(root.value("portrait").toString().toLatin1()), "PNG");
        COMPARE_IMAGES(portrait.convertToFormat(QImage::Format_ARGB32), patternPortrait());
        // A missing key gives an undefined value, for which isNull is false, so this also proves
        // that "portrait" is written, as null, when there is none.
        QVERIFY(QJsonDocument::fromJson(panelFileBytes(PanelRecord())).object().value("portrait").isNull());
    }

    // A panel with no picture of the player's own is written in version 1,
    // as before; one with such a picture in version 2, its slot an object
    // holding the PNG. A version 2 file of built-in items alone opens too.
    void versionIsTheOldestThatHoldsThePanel()
    {
        QCOMPARE(fullObject().value("version").toInt(), 1);
        const QJsonObject own = QJsonDocument::fromJson(panelFileBytes(ownItemsRecord())).object();
        QCOMPARE(own.value("version").toInt(), 2);
        const QJsonArray slots = own.value("items").toArray();
        QCOMPARE(slots.at(0), QJsonValue("item4"));
        // The slot's object has no other key here, so a larger picture is not written when the
        // record has none.
        QCOMPARE(slots.at(1).toObject().keys(), QStringList{"picture"});
        const QImage picture = QImage::fromData(
            QByteArray::fromBase64(slots.at(4).toObject().value("picture").toString().toLatin1()), "PNG");
        COMPARE_IMAGES(picture.convertToFormat(QImage::Format_ARGB32), ownItemsRecord().ownItems[4]);
        // The version number alone must not change what is read: the same members under version 2
        // give an equal record.
        QVERIFY(panelRecordFromBytes(withMember("version", 2)) == fullRecord());

        // The portrait at twice its size beside the portrait, in version 2;
        // a version 1 file knows no such member and keeps it as unknown.
        const QJsonObject twice = QJsonDocument::fromJson(panelFileBytes(twiceSizeRecord())).object();
        QCOMPARE(twice.value("version").toInt(), 2);
        const QImage kept =
            QImage::fromData(QByteArray::fromBase64(twice.value("portrait2x").toString().toLatin1()), "PNG");
        COMPARE_IMAGES(kept.convertToFormat(QImage::Format_ARGB32), twiceSizeRecord().portraitTwiceSize);
        // Only the number changes from 2 to 1, so what differs in the result comes from the
        // version and not from the member itself.
        QJsonObject inVersionOne = twice;
        inVersionOne.insert(QLatin1String("version"), 1);
        const PanelRecord oldReader = panelRecordFromBytes(bytesOf(inVersionOne));
        QVERIFY(oldReader.portraitTwiceSize.isNull());
        QVERIFY(oldReader.unknownMembers.contains(QLatin1String("portrait2x")));
    }

    // The ability cells are a version 2 member of their own, written only
    // when a cell holds a picture: twelve entries, null or the PNG's object.
    // A version 2 file without them has empty cells; in a version 1 file the
    // member is one that version does not name, kept and not read.
    void abilityCellsAreAVersion2Member()
    {
        // Checked with a version 1 panel and with a version 2 one whose pictures are in the slots,
        // so the member depends on the cells and not on the version.
        QVERIFY(!fullObject().contains("abilityCells"));
        QVERIFY(!QJsonDocument::fromJson(panelFileBytes(ownItemsRecord())).object().contains("abilityCells"));
        const QJsonObject root = QJsonDocument::fromJson(panelFileBytes(abilityCellsRecord())).object();
        QCOMPARE(root.value("version").toInt(), 2);
        const QJsonArray cells = root.value("abilityCells").toArray();
        QCOMPARE(cells.size(), 12);
        // Empty cells are written as null, so a cell's place in the list is its index. An entry
        // past the end would be undefined and fail here too.
        for (int i = 1; i < 11; ++i)
            QVERIFY(cells.at(i).isNull());
        QCOMPARE(cells.at(11).toObject().keys(), QStringList{"picture"});
        const QImage last = QImage::fromData(
            QByteArray::fromBase64(cells.at(11).toObject().value("picture").toString().toLatin1()), "PNG");
        COMPARE_IMAGES(last.convertToFormat(QImage::Format_ARGB32), abilityCellsRecord().abilityCells[11]);

        QJsonObject old = root;
        old.insert("version", 1);
        const PanelRecord opened = panelRecordFromBytes(bytesOf(old));
        for (const QImage &cell : opened.abilityCells)
            QVERIFY(cell.isNull());
        // The whole list is kept as it was, and it is the only unknown member, so nothing else of
        // the file counts as unknown in version 1.
        QCOMPARE(opened.unknownMembers, (QJsonObject{{"abilityCells", root.value("abilityCells")}}));
        // Saving puts the kept list back and stays at version 1, since a kept member does not
        // count as a picture of the record's own.
        QCOMPARE(QJsonDocument::fromJson(panelFileBytes(opened)).object(), old);
    }

    // A file of this version with members it does not know (written by a
    // later version, or by hand: members in any order, any spacing) opens
    // as the panel it names, and saves again with those members as they were.
    void unknownMembersAreKept()
    {
        QJsonObject root = fullObject();
        root.insert("comment", "made by a script");
        // Nested and mixed values, with a number far beyond the range of an integer, so that kept
        // members are tested as plain JSON and not as some expected type.
        root.insert("tags", QJsonArray{1, "two\n\u0000", QJsonObject{{"three", 3}}, 1.5e300});
        QJsonObject sections = root.value("sections").toObject();
        sections.insert("centre", true);
        root.insert("sections", sections);
        QJsonObject texts = root.value("texts").toObject();
        texts.insert("manaBonus", "+5");
        root.insert("texts", texts);

        const PanelRecord opened = panelRecordFromBytes(QJsonDocument(root).toJson(QJsonDocument::Compact));
        // Clearing the kept members on a copy lets the known part be compared with the full
        // record; opened itself is still needed for the save below.
        PanelRecord known = opened;
        known.unknownMembers = QJsonObject();
        QVERIFY(known == fullRecord());
        // Unknown members inside "sections" and "texts" are kept under the name of their object,
        // without the known ones beside them. That is what lets the save merge each back into its
        // place.
        QCOMPARE(opened.unknownMembers, (QJsonObject{{"comment", root.value("comment")},
                                                     {"tags", root.value("tags")},
                                                     {"sections", QJsonObject{{"centre", true}}},
                                                     {"texts", QJsonObject{{"manaBonus", "+5"}}}}));
        const QByteArray saved = panelFileBytes(opened);
        QCOMPARE(QJsonDocument::fromJson(saved).object(), root);
        QVERIFY(panelRecordFromBytes(saved) == opened);
        // The opposite case: a file with known members alone leaves nothing behind.
        QCOMPARE(panelRecordFromBytes(panelFileBytes(fullRecord())).unknownMembers, QJsonObject());
    }

    // Texts of escaped characters (six bytes each) up to the largest file
    // make a file that opens; longer ones are refused on saving, with a
    // message that says why.
    void longestTextsFitOrAreRefused_data()
    {
        QTest::addColumn<int>("length"); // of each of the fifteen texts
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << 40000 << true;
        QTest::newRow("too large") << 50000 << false;
    }

    void longestTextsFitOrAreRefused()
    {
        QFETCH(int, length);
        QFETCH(bool, fits);
        PanelRecord record = fullRecord();
        record.fields.fill(QString(length, QChar(1)));
        // Hashed pixels hardly compress, so the portrait takes about as much room as a portrait
        // can: 64 * 64 * 4 = 16384 bytes before base64. The constant sets the lowest alpha bit, so
        // no pixel is fully transparent.
        for (int y = 0; y < PanelRecord::kPortraitSize; ++y)
            for (int x = 0; x < PanelRecord::kPortraitSize; ++x)
                record.portrait.setPixel(x, y, qHash(y * 64 + x) | 0x01000000u);
        if (!fits) {
            // The refusal comes from making the bytes, before a file is touched, so there is
            // nothing left to read back in this row.
            QCOMPARE(
                errorOf([&] { panelFileBytes(record); }),
                QStringLiteral("Cannot save the panel: its texts would make its file larger than a panel "
                               "file can be (4 MB)"));
            return;
        }
        const QByteArray bytes = panelFileBytes(record);
        QVERIFY2(bytes.size() > 6 * PanelRecord::kFields * length, "each character escaped");
        QVERIFY(bytes.size() <= kMaxPanelFileSize);
        QVERIFY(panelRecordFromBytes(bytes) == record);
    }

    // Kept members that grow on saving (numbers written out, nesting
    // indented) are written compact, and refused when even that is too large.
    void keptMembersPastTheSizeCap_data()
    {
        QTest::addColumn<int>("numbers");     // 1e9 in a kept list: 4 bytes read, 11 or more written
        QTest::addColumn<QString>("written"); // "indented", "compact" or "refused"
        // Indented, a number takes about 20 bytes: ten digits, a comma, a line break and eight
        // spaces. So 1000 fit easily, 350000 need about 7 MB indented but 3.85 MB compact, and
        // 1000000 need 11 MB even compact.
        QTest::newRow("fits indented") << 1000 << "indented";
        QTest::newRow("fits compact only") << 350000 << "compact";
        QTest::newRow("too large even compact") << 1000000 << "refused";
    }

    void keptMembersPastTheSizeCap()
    {
        QFETCH(int, numbers);
        QFETCH(QString, written);
        QByteArray file = panelFileBytes(fullRecord());
        // Built as text because QJsonDocument would write the numbers out in full and the file
        // would be too large to open. The last comma becomes the closing bracket, so there must be
        // at least one number.
        QByteArray list = "\"later\": [" + QByteArray("1e9,").repeated(numbers);
        list.back() = ']';
        // Puts the list at the top level, just before a member that the file has once.
        file.replace("\"faction\"", list + ", \"faction\"");
        // The file must be within the limit when read, or the test would meet the reader's refusal
        // and not the writer's. A million numbers take 4000000 bytes here.
        QVERIFY(file.size() <= kMaxPanelFileSize);
        const PanelRecord opened = panelRecordFromBytes(file);
        QCOMPARE(opened.unknownMembers.value("later").toArray().size(), numbers);

        if (written == "refused") {
            // The message blames the kept members and not the texts, which are short here, so the
            // player learns what makes the file too large.
            QCOMPARE(errorOf([&] { panelFileBytes(opened); }),
                     QStringLiteral("Cannot save the panel: with what a later version of Vantrel wrote into "
                                    "the panel file it was opened from, its file would be larger than a "
                                    "panel file can be (4 MB)"));
            return;
        }
        const QByteArray saved = panelFileBytes(opened);
        // The line break and indent around "version" appear in the indented form alone, so this
        // tells the two forms apart.
        QCOMPARE(saved.contains("\n    \"version\": 1\n}"), written == "indented");
        QVERIFY(saved.size() <= kMaxPanelFileSize);
        QVERIFY(panelRecordFromBytes(saved) == opened);
    }

    // Every file that cannot be a panel's is refused with what is wrong.
    void hostileBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // ending in "…": the message's start
        const QByteArray whole = panelFileBytes(fullRecord());
        const QString unparsed = QStringLiteral("It is not a panel file, or it is damaged or cut short (…");
        QTest::newRow("empty file") << QByteArray() << unparsed;
        QTest::newRow("cut short") << whole.first(whole.size() / 2) << unparsed;
        // Loses the closing brace, so the JSON ends too early though each member is there.
        QTest::newRow("cut before the end") << whole.chopped(2) << unparsed;
        QTest::newRow("a project file") << QByteArray("45-50\r\n3\r\n") << unparsed;
        // A valid panel followed by more data is refused as a whole; the reader does not stop
        // after the first document.
        QTest::newRow("two documents") << whole + whole << unparsed;
        QTest::newRow("a list") << QByteArray("[1, 2]") << "It is not a panel file.";
        // Has a version but no "format", and the message is about the format: what kind of file it
        // is gets settled first.
        QTest::newRow("other JSON") << QByteArray("{\"version\": 1}") << "It is not a panel file.";
        QTest::newRow("other format") << withMember("format", "Vantrel Project") << "It is not a panel file.";
        // One above the newest version that opens. The other members are valid, so the version
        // alone causes the refusal, and the message names both numbers.
        QTest::newRow("newer version")
            << withMember("version", 3)
            << "It was saved by a newer Vantrel (panel format version 3); this version opens panel files up "
               "to format version 2.";
        QTest::newRow("no version") << withMember("version", QJsonValue::Undefined)
                                    << "It has no \"version\".";
        QTest::newRow("version as text")
            << withMember("version", "1") << "Its \"version\" is not a format version.";
        QTest::newRow("version 0") << withMember("version", 0) << "Its \"version\" is not a format version.";
        QTest::newRow("version 1.5") << withMember("version", 1.5)
                                     << "Its \"version\" is not a format version.";
        QTest::newRow("no texts") << withMember("texts", QJsonValue::Undefined) << "It has no \"texts\".";
        QTest::newRow("texts as a list")
            << withMember("texts", QJsonArray{}) << "Its \"texts\" is not an object.";
        QTest::newRow("a text missing")
            << withInnerMember("texts", "mana", QJsonValue::Undefined) << "It has no \"mana\" text.";
        QTest::newRow("a number for a text")
            << withInnerMember("texts", "level", 7) << "Its text \"level\" is not a string.";
        QTest::newRow("null for a text")
            << withInnerMember("texts", "level", QJsonValue()) << "Its text \"level\" is not a string.";
        // Put into the bytes as an escape: the first half of a surrogate pair, followed by a Greek
        // letter and not by a second half. The search text must match the writer's spacing, or the
        // replacement changes nothing and the file stays valid.
        QTest::newRow("lone surrogate")
            << QByteArray(whole).replace("\"heroName\": \"", "\"heroName\": \"\\ud800")
            << "Its text \"heroName\" holds a broken character.";
        // Which factions there are, the panel's document knows.
        QTest::newRow("faction by number") << withMember("faction", 1) << "Its \"faction\" is not a string.";
        QTest::newRow("no sections") << withMember("sections", QJsonValue::Undefined)
                                     << "It has no \"sections\".";
        QTest::newRow("switch as text") << withInnerMember("sections", "minimap", "yes")
                                        << "Its section \"minimap\" is not true or false.";
        QTest::newRow("switch missing") << withInnerMember("sections", "abilities", QJsonValue::Undefined)
                                        << "It has no \"abilities\" section.";
        QTest::newRow("five slots") << withMember("items", items(QJsonValue(), 5))
                                    << "Its \"items\" is not a list of 6 slots.";
        QTest::newRow("items as object")
            << withMember("items", QJsonObject{}) << "Its \"items\" is not a list of 6 slots.";
        // Messages count slots from 1, so index 0 of the list is slot 1.
        QTest::newRow("item by number") << withMember("items", items(4)) << "Its item slot 1 names no item.";
        QTest::newRow("item by empty name")
            << withMember("items", items("")) << "Its item slot 1 names no item.";
        // The picture is valid but the file is version 1, where a slot is a name or null, so it
        // gets the same message as a number.
        QTest::newRow("own picture in version 1")
            << withMember("items", items(QJsonObject{{"picture", base64Png(patternPortrait())}}))
            << "Its item slot 1 names no item.";
        // Starts from a version 2 file, where picture objects are allowed, and replaces index 1,
        // which the messages call slot 2.
        const auto ownItemObject = [](const QJsonObject &object) {
            QJsonObject root = QJsonDocument::fromJson(panelFileBytes(ownItemsRecord())).object();
            QJsonArray slots = root.value("items").toArray();
            slots[1] = object;
            root.insert("items", slots);
            return bytesOf(root);
        };
        const auto ownItem = [&ownItemObject](const QJsonValue &picture) {
            return ownItemObject({{"picture", picture}});
        };
        QTest::newRow("own picture as number")
            << ownItem(7) << "Its item slot 2 holds no PNG picture in base64.";
        QTest::newRow("own picture not base64")
            << ownItem("not*base64") << "Its item slot 2 holds no PNG picture in base64.";
        // The bytes are valid base64, so they pass that check, and they begin as a JPEG does. Only
        // a check of the picture's kind can refuse them with this message.
        QTest::newRow("own picture a JPEG")
            << ownItem(QString::fromLatin1(QByteArray("\xFF\xD8\xFF\xE0 JFIF").toBase64()))
            << "The picture in its item slot 2 is not a PNG picture.";
        // One pixel too wide but well within the height, so each side has to be checked by itself.
        // The pixels are never set, as only the size matters.
        QTest::newRow("own picture 65 x 10")
            << ownItem(base64Png(QImage(65, 10, QImage::Format_RGB32)))
            << "The picture in its item slot 2 is 65 x 10 pixels; a slot's picture is at most 64 x 64.";
        // A PNG states its size at its start, so the first half still passes the checks of kind
        // and size and fails only when the pixels are decoded.
        const QByteArray ownPng = png(patternPortrait());
        QTest::newRow("own picture cut short")
            << ownItem(QString::fromLatin1(ownPng.first(ownPng.size() / 2).toBase64()))
            << "The picture in its item slot 2 cannot be decoded (Unable to read image data).";
        const auto cells = [](const QJsonValue &value) {
            QJsonObject root = QJsonDocument::fromJson(panelFileBytes(abilityCellsRecord())).object();
            root.insert("abilityCells", value);
            return bytesOf(root);
        };
        // Replaces index 6, an empty cell in the sample, which the messages call cell 7.
        const auto cell = [&cells](const QJsonValue &value) {
            // Parentheses copy the list; braces would make a new list with the old one as its
            // single element.
            QJsonArray list(QJsonDocument::fromJson(panelFileBytes(abilityCellsRecord()))
                                .object()
                                .value("abilityCells")
                                .toArray());
            list[6] = value;
            return cells(list);
        };
        const auto ownCell = [&cell](const QJsonValue &picture) {
            return cell(QJsonObject{{"picture", picture}});
        };
        QTest::newRow("ability cells as object")
            << cells(QJsonObject{}) << "Its \"abilityCells\" is not a list of 12 cells.";
        QTest::newRow("eleven ability cells")
            << cells(items(QJsonValue(), 11)) << "Its \"abilityCells\" is not a list of 12 cells.";
        QTest::newRow("ability cell by name")
            << cell("item4") << "Its ability cell 7 holds no PNG picture in base64.";
        QTest::newRow("ability cell not base64")
            << ownCell("not*base64") << "Its ability cell 7 holds no PNG picture in base64.";
        QTest::newRow("ability cell a JPEG")
            << ownCell(QString::fromLatin1(QByteArray("\xFF\xD8\xFF\xE0 JFIF").toBase64()))
            << "The picture in its ability cell 7 is not a PNG picture.";
        QTest::newRow("ability cell 10 x 65")
            << ownCell(base64Png(QImage(10, 65, QImage::Format_RGB32)))
            << "The picture in its ability cell 7 is 10 x 65 pixels; a cell's picture is at most 64 x 64.";
        QTest::newRow("ability cell cut short")
            << ownCell(QString::fromLatin1(ownPng.first(ownPng.size() / 2).toBase64()))
            << "The picture in its ability cell 7 cannot be decoded (Unable to read image data).";
        // The normal picture is valid, so a refusal can only come from the larger one beside it.
        const auto largerCell = [&cell](const QJsonValue &twiceSize) {
            return cell(QJsonObject{{"picture", base64Png(patternPortrait())}, {"picture2x", twiceSize}});
        };
        // Unlike "portrait", a "picture2x" may not be null: with no larger picture the key is left
        // out.
        QTest::newRow("larger cell picture as null")
            << largerCell(QJsonValue())
            << "Its ability cell 7 has a \"picture2x\" that is not a PNG picture in base64.";
        QTest::newRow("larger cell picture not base64")
            << largerCell("not*base64")
            << "Its ability cell 7 has a \"picture2x\" that is not a PNG picture in base64.";
        QTest::newRow("larger cell picture a JPEG")
            << largerCell(QString::fromLatin1(QByteArray("\xFF\xD8\xFF\xE0 JFIF").toBase64()))
            << "The picture at twice its size in its ability cell 7 is not a PNG picture.";
        QTest::newRow("larger cell picture 129 x 10")
            << largerCell(base64Png(QImage(129, 10, QImage::Format_RGB32)))
            << "The picture at twice its size in its ability cell 7 is 129 x 10 pixels; a cell's picture at "
               "twice "
               "its size is at most 128 x 128.";
        QTest::newRow("larger cell picture cut short")
            << largerCell(QString::fromLatin1(ownPng.first(ownPng.size() / 2).toBase64()))
            << "The picture at twice its size in its ability cell 7 cannot be decoded (Unable to read image "
               "data).";
        // The same limit for a slot, this time broken by the height, while the cell's row above
        // breaks it by the width.
        QTest::newRow("larger slot picture 10 x 200")
            << ownItemObject({{"picture", base64Png(patternPortrait())},
                              {"picture2x", base64Png(QImage(10, 200, QImage::Format_RGB32))}})
            << "The picture at twice its size in its item slot 2 is 10 x 200 pixels; a slot's picture at "
               "twice its "
               "size is at most 128 x 128.";
        // A panel without a portrait must say so with null; leaving the member out is an error.
        QTest::newRow("no portrait member")
            << withMember("portrait", QJsonValue::Undefined) << "It has no \"portrait\".";
        QTest::newRow("portrait as number")
            << withMember("portrait", 64) << "Its \"portrait\" is neither a PNG picture in base64 nor null.";
        QTest::newRow("portrait not base64")
            << withMember("portrait", "not*base64") << "Its portrait is not in base64.";
        QTest::newRow("portrait a JPEG")
            << withMember("portrait", QString::fromLatin1(QByteArray("\xFF\xD8\xFF\xE0 JFIF").toBase64()))
            << "Its portrait is not a PNG picture.";
        // Smaller is refused too: a portrait has to be exactly 64 x 64, while pictures in slots
        // and cells only have an upper limit.
        QTest::newRow("portrait 32 x 32")
            << withMember("portrait", base64Png(patternPortrait().copy(0, 0, 32, 32)))
            << "Its portrait is 32 x 32 pixels; a panel's portrait is 64 x 64.";
        QTest::newRow("portrait 64 x 65")
            << withMember("portrait", base64Png(QImage(64, 65, QImage::Format_RGB32)))
            << "Its portrait is 64 x 65 pixels; a panel's portrait is 64 x 64.";
        const QByteArray portraitPng = png(patternPortrait());
        QTest::newRow("portrait cut short")
            << withMember("portrait",
                          QString::fromLatin1(portraitPng.first(portraitPng.size() / 2).toBase64()))
            << "Its portrait cannot be decoded (Unable to read image data).";
        // Sets version 2, because under version 1 "portrait2x" would be kept as an unknown member
        // and never checked.
        const auto withTwiceSize = [](const QJsonValue &twice, const QJsonValue &portrait) {
            QJsonObject root = fullObject();
            root.insert(QLatin1String("version"), 2);
            root.insert(QLatin1String("portrait2x"), twice);
            root.insert(QLatin1String("portrait"), portrait);
            return bytesOf(root);
        };
        const QJsonValue portrait = fullObject().value("portrait");
        // It would be a valid portrait, but the larger one has to be exactly 128 on each side.
        QTest::newRow("portrait at twice its size 64 x 64")
            << withTwiceSize(base64Png(patternPortrait()), portrait)
            << "Its portrait at twice its size is 64 x 64 pixels; a panel's portrait at twice its size is "
               "128 x "
               "128.";
        QTest::newRow("portrait at twice its size as number")
            << withTwiceSize(128, portrait) << "Its \"portrait2x\" is not a PNG picture in base64.";
        // The larger picture has the right size here, so the refusal comes from the null portrait
        // beside it.
        QTest::newRow("portrait at twice its size without a portrait")
            << withTwiceSize(base64Png(QImage(128, 128, QImage::Format_RGB32)), QJsonValue())
            << "It has a portrait at twice its size but no portrait.";
        // Spaces between members are allowed in JSON, so the file would parse as a good panel; its
        // size is the only thing wrong with it.
        QTest::newRow("larger than the cap")
            << QByteArray(whole).replace("\"format\"", QByteArray(kMaxPanelFileSize, ' ') + "\"format\"")
            << "It is larger than a panel file can be (4 MB).";
    }

    void hostileBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString error = errorOf([&] { panelRecordFromBytes(bytes); });
        // U+2026 is the "…" that ends a message given only by its start. It is cut off before
        // comparing, so the parser's own reason in the brackets may vary.
        if (message.endsWith(QChar(0x2026)))
            QVERIFY2(error.startsWith(message.chopped(1)), qPrintable(error));
        else
            QCOMPARE(error, message);
    }

    // A file names itself in the message; one past the size cap is not read whole.
    void readingAFileNamesIt()
    {
        const QString path = dir.filePath(QStringLiteral("broken.VantrelPanel"));
        QVERIFY(writeTestFile(path, "{"));
        // The message has two parts: a sentence with the path, then the same text that reading the
        // bytes alone gives.
        QCOMPARE(
            errorOf([&] { readPanelFile(path); }),
            QStringLiteral("Cannot open the panel file %1. It is not a panel file, or it is damaged or cut "
                           "short (unterminated object at byte 1).")
                .arg(path));
        const QString huge = dir.filePath(QStringLiteral("huge.VantrelPanel"));
        // Spaces alone are no JSON either, so getting the message about size shows that the limit
        // is checked before parsing.
        QVERIFY(writeTestFile(huge, QByteArray(kMaxPanelFileSize + 100, ' ')));
        QCOMPARE(
            errorOf([&] { readPanelFile(huge); }),
            QStringLiteral("Cannot open the panel file %1. It is larger than a panel file can be (4 MB).")
                .arg(huge));
        const QString missing = dir.filePath(QStringLiteral("missing.VantrelPanel"));
        // A file that cannot be opened at all has a shorter message, without a sentence about its
        // content.
        QCOMPARE(errorOf([&] { readPanelFile(missing); }),
                 QStringLiteral("Cannot open file %1").arg(missing));
    }

    // A failed save leaves the file that was there.
    void failedWriteKeepsTheOldFile()
    {
        const QString path = dir.filePath(QStringLiteral("kept.VantrelPanel"));
        QVERIFY(writeTestFile(path, "old"));
        // Write permission is taken from the file and not from its directory. Replacing the file
        // by renaming another over it could still work on POSIX systems, yet the save is expected
        // to refuse.
        QVERIFY(setModeBits(path, 0444));
        QCOMPARE(errorOf([&] { writePanelFile(path, fullRecord()); }),
                 QStringLiteral("Cannot create file %1").arg(path));
        // Reading the content back shows that the file was neither emptied nor partly written
        // before the error.
        QCOMPARE(readTestFile(path), QByteArray("old"));
    }

    // Only names are tested, so these paths need not exist.
    void panelFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("panel");
        QTest::newRow("panel") << "/tmp/hero.VantrelPanel" << true;
        // The extension counts in any case, as some file systems and programs change the case of
        // names.
        QTest::newRow("any case") << "/tmp/HERO.vantrelpanel" << true;
        QTest::newRow("project") << "/tmp/hero.Vantrel" << false;
        // The extension has to end the name; finding it somewhere inside is not enough.
        QTest::newRow("extension first") << "/tmp/hero.VantrelPanel.txt" << false;
    }

    void panelFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, panel);
        QCOMPARE(isPanelFileName(name), panel);
    }
};

// Runs with a QCoreApplication and so needs no display; QImage and the PNG code work without a GUI
// application. The moc file included below is needed because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(PanelFileTest)
#include "tst_panel_file.moc"
