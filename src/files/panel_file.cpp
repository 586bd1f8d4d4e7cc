/*
 * Turns a PanelRecord into a JSON panel file and back. Reading checks the size, the JSON, the
 * format name and the version before the other members, and a failed check throws an Error through
 * refuse, to which readPanelFile adds the path. Members that the program does not read are kept in
 * the record's unknownMembers, and panelObject builds on them when saving, so that they survive
 * being opened and saved. The version written follows from what the record holds, not from the
 * file it came from.
 */
#include "files/panel_file.h"

#include "base/error.h"
#include "files/file_read.h"
#include "files/file_write.h"
#include "files/picture_encoder.h"
#include "files/png_decoder.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace vantrel {

namespace {

// Compared exactly, case included, when a file is opened: with another text here, panels already
// saved would be refused.
const QString kFormatName = QStringLiteral("Vantrel Panel");

// The member of each field's text, in field order (Edit1 to Edit15).
// clang-format off
const char *const kFieldKeys[PanelRecord::kFields] = {
    "damage", "armour", "attribute1", "attribute2", "attribute3", "movementSpeed", "level",
    "hitPoints", "mana", "heroName", "damageBonus", "armourBonus", "attribute1Bonus",
    "attribute3Bonus", "attribute2Bonus"};
// clang-format on

// The members of the file's object and of its two inner objects that the
// program reads; any other member is kept as it is.
// clang-format off
const char *const kRootKeys[] = {
    "format", "version", "faction", "sections", "texts", "items", "portrait"};
const char *const kSectionKeys[] = {"minimap", "abilities"};
// clang-format on
// The member of version 2 that holds the ability cells.
const char kAbilityCellsKey[] = "abilityCells";
// The member of version 2 that holds the portrait at twice its size.
const char kPortraitTwiceSizeKey[] = "portrait2x";
// In the object of a slot's or a cell's picture of the player's own.
const char kOwnPictureKey[] = "picture";
const char kOwnPictureTwiceSizeKey[] = "picture2x";

// Being noreturn, it can end a function that returns a value, as in the catch of portraitFromPng.
// The reason is a whole sentence, since readPanelFile puts it after its own.
[[noreturn]] void refuse(const QString &reason)
{
    throw Error(reason);
}

QString portraitSizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The portrait, or at twice its size (scale 2): a PNG of the box's size at
// that scale.
QImage portraitFromPng(const QByteArray &png, int scale = 1)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    // The size is checked before the decode, so that a PNG of the wrong size, however large, is
    // refused without its pixels being decoded.
    const QSize size = pngSize(buffer);
    const QSize expected = QSize(PanelRecord::kPortraitSize, PanelRecord::kPortraitSize) * scale;
    const QString what =
        scale == 1 ? QStringLiteral("portrait") : QStringLiteral("portrait at twice its size");
    if (!size.isValid())
        refuse(QStringLiteral("Its %1 is not a PNG picture.").arg(what));
    if (size != expected) {
        refuse(QStringLiteral("Its %1 is %2 pixels; a panel's %1 is %3.")
                   .arg(what, portraitSizeText(size), portraitSizeText(expected)));
    }
    // The pixels alone: no text, resolution or colour space the PNG carried
    // is read.
    try {
        return decodePng(buffer).image.convertToFormat(QImage::Format_ARGB32);
    } catch (const Error &) {
        refuse(QStringLiteral("Its %1 cannot be decoded (Unable to read image data).").arg(what));
    }
}

// Where a picture of the player's own is kept, as messages name it: "item
// slot 2" is "a slot's" place.
struct OwnPicturePlace
{
    QString where;
    QString whose;
};

// The slot counts from 1, as the player reads it in messages; callers pass their index plus one.
OwnPicturePlace itemSlotPlace(int slot)
{
    return {QStringLiteral("item slot %1").arg(slot), QStringLiteral("a slot's")};
}

OwnPicturePlace abilityCellPlace(int cell)
{
    return {QStringLiteral("ability cell %1").arg(cell), QStringLiteral("a cell's")};
}

// A picture of the player's own: a PNG of at least 1 and at most bound pixels a side.
QImage ownPictureFromPng(const QByteArray &png, const OwnPicturePlace &place, const QString &which, int bound)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = pngSize(buffer);
    if (!size.isValid())
        refuse(QStringLiteral("The %1 in its %2 is not a PNG picture.").arg(which, place.where));
    // A size of 0 x 5 is valid to QSize but empty, so both tests are needed. The bound itself is
    // still allowed.
    if (size.isEmpty() || size.width() > bound || size.height() > bound) {
        refuse(QStringLiteral("The %1 in its %2 is %3 pixels; %4 %1 is at most %5.")
                   .arg(which, place.where, portraitSizeText(size), place.whose,
                        portraitSizeText(QSize(bound, bound))));
    }
    try {
        return decodePng(buffer).image.convertToFormat(QImage::Format_ARGB32);
    } catch (const Error &) {
        refuse(QStringLiteral("The %1 in its %2 cannot be decoded (Unable to read image data).")
                   .arg(which, place.where));
    }
}

// A null twiceSize means that the file holds the picture at its plain size only; ownPicturesOf
// returns no null picture without having refused the file first.
struct OwnPictures
{
    QImage picture;
    QImage twiceSize;
};

// The object {"picture": base64 PNG} that keeps a picture of the player's
// own, with "picture2x" beside it where the picture is kept larger too.
OwnPictures ownPicturesOf(const QJsonValue &value, const OwnPicturePlace &place)
{
    // Gives nothing for a member that is missing, is no string or has a fault in its base64.
    // Without the abort option Qt would skip characters that are not base64 and decode the rest.
    const auto pngOf = [&](const QJsonValue &member) {
        const QByteArray::FromBase64Result png = QByteArray::fromBase64Encoding(
            member.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!member.isString() || !png)
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(*png);
    };
    // Any other kind of value becomes an empty object here, so an ability cell 3 that holds a
    // number is refused with "Its ability cell 3 holds no PNG picture in base64."
    const QJsonObject object = value.toObject();
    const std::optional<QByteArray> png = pngOf(object.value(QLatin1String(kOwnPictureKey)));
    if (!png)
        refuse(QStringLiteral("Its %1 holds no PNG picture in base64.").arg(place.where));
    OwnPictures pictures;
    pictures.picture = ownPictureFromPng(*png, place, QStringLiteral("picture"), PanelRecord::kOwnItemSize);
    const QJsonValue twiceSize = object.value(QLatin1String(kOwnPictureTwiceSizeKey));
    // Only a missing member counts as no larger picture; a JSON null goes on to pngOf and is
    // refused.
    if (twiceSize.isUndefined())
        return pictures;
    const std::optional<QByteArray> twiceSizePng = pngOf(twiceSize);
    if (!twiceSizePng) {
        refuse(QStringLiteral("Its %1 has a \"%2\" that is not a PNG picture in base64.")
                   .arg(place.where, QLatin1String(kOwnPictureTwiceSizeKey)));
    }
    pictures.twiceSize = ownPictureFromPng(*twiceSizePng, place, QStringLiteral("picture at twice its size"),
                                           PanelRecord::kOwnItemTwiceSize);
    return pictures;
}

// What names the picture for the message, so a failed encoding reads "Cannot save the portrait: "
// and then the encoder's reason.
QByteArray base64Png(const QImage &picture, const QString &what)
{
    try {
        return encodePicture(picture, PictureFormat::Png).toBase64();
    } catch (const Error &e) {
        throw Error(QStringLiteral("Cannot save %1: %2").arg(what, e.message()));
    }
}

// Writes the object that ownPicturesOf reads. The picture itself must not be null, which
// panelObject checks before each call; a null twiceSize just leaves its member out.
QJsonObject ownPictureValue(const QImage &picture, const QImage &twiceSize, const OwnPicturePlace &place)
{
    const QString what = QStringLiteral("the picture in %1").arg(place.where);
    QJsonObject value{{QLatin1String(kOwnPictureKey), QString::fromLatin1(base64Png(picture, what))}};
    if (!twiceSize.isNull()) {
        value.insert(QLatin1String(kOwnPictureTwiceSizeKey),
                     QString::fromLatin1(base64Png(twiceSize, what + QStringLiteral(" at twice its size"))));
    }
    return value;
}

// A member that is present but null passes, which lets the portrait and the items use null for
// empty. The where text follows the quoted key: " text" gives "It has no "mana" text."
QJsonValue member(const QJsonObject &object, const char *key, const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        refuse(QStringLiteral("It has no \"%1\"%2.").arg(QLatin1String(key), where));
    return value;
}

QString text(const QJsonObject &texts, const char *key)
{
    const QJsonValue value = member(texts, key, QStringLiteral(" text"));
    if (!value.isString())
        refuse(QStringLiteral("Its text \"%1\" is not a string.").arg(QLatin1String(key)));
    const QString result = value.toString();
    if (!result.isValidUtf16())
        refuse(QStringLiteral("Its text \"%1\" holds a broken character.").arg(QLatin1String(key)));
    return result;
}

bool flag(const QJsonObject &sections, const char *key)
{
    // The type is tested because toBool would quietly turn 1 or "true" into false.
    const QJsonValue value = member(sections, key, QStringLiteral(" section"));
    if (!value.isBool())
        refuse(QStringLiteral("Its section \"%1\" is not true or false.").arg(QLatin1String(key)));
    return value.toBool();
}

QJsonObject object(const QJsonObject &parent, const char *key)
{
    // Tested for the same reason as a flag: toObject gives an empty object for any other type, and
    // the message would then blame a missing member inside it.
    const QJsonValue value = member(parent, key, QString());
    if (!value.isObject())
        refuse(QStringLiteral("Its \"%1\" is not an object.").arg(QLatin1String(key)));
    return value.toObject();
}

// The file's format version.
int checkVersion(const QJsonObject &root)
{
    const QJsonValue version = member(root, "version", QString());
    // The default of -1 fails the range test as well. Of the numbers, 0 and 1.5 are refused here,
    // while 1 and 2.0 pass.
    const double number = version.toDouble(-1);
    if (!version.isDouble() || number < 1 || std::floor(number) != number)
        refuse(QStringLiteral("Its \"version\" is not a format version."));
    // Compared as a double, so that a number too large for an int is refused before the conversion
    // at the end, whose result lies between 1 and kPanelFormatVersion.
    if (number > kPanelFormatVersion) {
        refuse(QStringLiteral("It was saved by a newer Vantrel (panel format version %1); this version "
                              "opens panel files up to format version %2.")
                   .arg(number, 0, 'f', 0)
                   .arg(kPanelFormatVersion));
    }
    return int(number);
}

// The object is taken by value, so the caller's own keeps its members.
template <std::size_t N> QJsonObject withoutKeys(QJsonObject object, const char *const (&keys)[N])
{
    for (const char *key : keys)
        object.remove(QLatin1String(key));
    return object;
}

// An empty object is not inserted, so a file without foreign members leaves unknownMembers empty,
// which panelFileBytes tests when it chooses its message.
void keepUnknown(QJsonObject &unknown, const char *key, const QJsonObject &members)
{
    if (!members.isEmpty())
        unknown.insert(QLatin1String(key), members);
}

QJsonObject unknownMembersOf(const QJsonObject &root, int version)
{
    QJsonObject unknown = withoutKeys(root, kRootKeys);
    // In a version 1 file these two names are not read, so members that bear them are kept like
    // any other unknown one.
    if (version >= 2) {
        unknown.remove(QLatin1String(kAbilityCellsKey));
        unknown.remove(QLatin1String(kPortraitTwiceSizeKey));
    }
    // The root keys took out "texts" and "sections" whole; what the program does not know of them
    // goes back in. Texts holding "mana" and "note" leave just "note" under "texts".
    keepUnknown(unknown, "texts", withoutKeys(root.value(QLatin1String("texts")).toObject(), kFieldKeys));
    keepUnknown(unknown, "sections",
                withoutKeys(root.value(QLatin1String("sections")).toObject(), kSectionKeys));
    return unknown;
}

QJsonObject panelObject(const PanelRecord &record)
{
    // The kept members go in first and the record's own are inserted over them, so that where a
    // key is in both, the record's value is saved. The same holds for the two inner objects, which
    // start empty if nothing was kept.
    QJsonObject root = record.unknownMembers;
    QJsonObject texts = root.value(QLatin1String("texts")).toObject();
    for (int i = 0; i < PanelRecord::kFields; ++i)
        texts.insert(QLatin1String(kFieldKeys[i]), record.fields[i]);
    QJsonObject sections = root.value(QLatin1String("sections")).toObject();
    sections.insert(QLatin1String("minimap"), record.minimap);
    sections.insert(QLatin1String("abilities"), record.abilities);
    QJsonArray items;
    bool ownPictures = false;
    for (int i = 0; i < PanelRecord::kSlots; ++i) {
        const QImage &own = record.ownItems[i];
        // A picture of the player's own takes precedence: the item name in the same slot, if there
        // is one, is not written.
        if (!own.isNull()) {
            ownPictures = true;
            items.append(ownPictureValue(own, record.ownItemsTwiceSize[i], itemSlotPlace(i + 1)));
        } else {
            // An empty slot has to be null, not an empty string, because panelRecordFromBytes
            // refuses an empty name.
            items.append(record.slots[i].isEmpty() ? QJsonValue() : QJsonValue(record.slots[i]));
        }
    }
    // The ability cells only when one holds a picture, as a version 2 file.
    QJsonArray cells;
    bool filledCells = false;
    for (int i = 0; i < PanelRecord::kAbilityCells; ++i) {
        const QImage &own = record.abilityCells[i];
        // Empty cells are written as null to keep the list at its full length: the reader refuses
        // a list of any other size and finds each cell by its position.
        cells.append(own.isNull() ? QJsonValue()
                                  : QJsonValue(ownPictureValue(own, record.abilityCellsTwiceSize[i],
                                                               abilityCellPlace(i + 1))));
        filledCells = filledCells || !own.isNull();
    }
    if (filledCells) {
        ownPictures = true;
        root.insert(QLatin1String(kAbilityCellsKey), cells);
    }
    // The portrait at twice its size only where it has one, as a version 2 file.
    if (!record.portraitTwiceSize.isNull()) {
        // The record needs its plain portrait too, since the reader refuses a file that has this
        // member and a null portrait.
        root.insert(QLatin1String(kPortraitTwiceSizeKey),
                    QString::fromLatin1(base64Png(record.portraitTwiceSize,
                                                  QStringLiteral("the portrait at twice its size"))));
    }
    root.insert(QLatin1String("format"), kFormatName);
    // A panel with texts and item names alone is version 1, even if it was opened from a version 2
    // file; one picture in a slot or a cell, or the larger portrait, makes it version 2.
    root.insert(QLatin1String("version"), ownPictures || !record.portraitTwiceSize.isNull() ? 2 : 1);
    root.insert(QLatin1String("faction"), record.faction);
    root.insert(QLatin1String("sections"), sections);
    root.insert(QLatin1String("texts"), texts);
    root.insert(QLatin1String("items"), items);
    root.insert(QLatin1String("portrait"),
                record.portrait.isNull() ? QJsonValue()
                                         : QJsonValue(QString::fromLatin1(
                                               base64Png(record.portrait, QStringLiteral("the portrait")))));
    return root;
}

// Indented, or compact where indenting (of long texts of escaped
// characters, or of kept members re-indented or with their numbers written
// out) would pass the largest file.
QByteArray fileBytes(const QJsonObject &root)
{
    const QJsonDocument document(root);
    QByteArray bytes = document.toJson(QJsonDocument::Indented);
    // The compact form can still be too large; panelFileBytes tests the size again.
    if (bytes.size() > kMaxPanelFileSize)
        bytes = document.toJson(QJsonDocument::Compact);
    return bytes;
}

} // namespace

QByteArray panelFileBytes(const PanelRecord &record)
{
    const QByteArray bytes = fileBytes(panelObject(record));
    if (bytes.size() <= kMaxPanelFileSize)
        return bytes;
    // Built a second time without the kept members just to find what to blame: if the file would
    // then fit, they are the cause, otherwise the message names the texts. Nothing is dropped from
    // the panel on its own account, as both ways end in a throw.
    PanelRecord known = record;
    known.unknownMembers = {};
    if (!record.unknownMembers.isEmpty() && fileBytes(panelObject(known)).size() <= kMaxPanelFileSize) {
        throw Error(QStringLiteral("Cannot save the panel: with what a later version of Vantrel wrote into "
                                   "the panel file it was opened from, its file would be larger than a panel "
                                   "file can be (%1 MB)")
                        .arg(kMaxPanelFileSize >> 20));
    }
    throw Error(
        QStringLiteral("Cannot save the panel: its texts would make its file larger than a panel file "
                       "can be (%1 MB)")
            .arg(kMaxPanelFileSize >> 20));
}

PanelRecord panelRecordFromBytes(const QByteArray &bytes)
{
    // Tested before parsing, so that no oversized text reaches the JSON parser. The shift by 20
    // turns bytes into megabytes for the message.
    if (bytes.size() > kMaxPanelFileSize)
        refuse(QStringLiteral("It is larger than a panel file can be (%1 MB).").arg(kMaxPanelFileSize >> 20));
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsing);
    if (parsing.error != QJsonParseError::NoError) {
        refuse(QStringLiteral("It is not a panel file, or it is damaged or cut short (%1 at byte %2).")
                   .arg(parsing.errorString())
                   .arg(parsing.offset));
    }
    // For a document that is an array this gives an empty object, so the format can be looked up
    // before isObject is known to hold.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != kFormatName)
        refuse(QStringLiteral("It is not a panel file."));
    // Checked ahead of the other members, so that a file from a newer version is reported as such
    // and not as one with a missing or odd member.
    const int version = checkVersion(root);

    PanelRecord record;
    const QJsonObject texts = object(root, "texts");
    for (int i = 0; i < PanelRecord::kFields; ++i)
        record.fields[i] = text(texts, kFieldKeys[i]);

    // Any string is accepted here; it is not compared with a list of factions.
    const QJsonValue faction = member(root, "faction", QString());
    if (!faction.isString())
        refuse(QStringLiteral("Its \"faction\" is not a string."));
    record.faction = faction.toString();

    const QJsonObject sections = object(root, "sections");
    record.minimap = flag(sections, "minimap");
    record.abilities = flag(sections, "abilities");

    const QJsonValue items = member(root, "items", QString());
    // The size must match exactly, as the loop below reads each slot by its index.
    if (!items.isArray() || items.toArray().size() != PanelRecord::kSlots)
        refuse(QStringLiteral("Its \"items\" is not a list of %1 slots.").arg(PanelRecord::kSlots));
    for (int i = 0; i < PanelRecord::kSlots; ++i) {
        const QJsonValue item = items.toArray().at(i);
        // The slot keeps the empty name and null pictures that a new record has.
        if (item.isNull())
            continue;
        // In a version 1 file an object is not taken as a picture: it falls through to the test
        // below and is refused as naming no item.
        if (version >= 2 && item.isObject()) {
            OwnPictures own = ownPicturesOf(item, itemSlotPlace(i + 1));
            record.ownItems[i] = std::move(own.picture);
            record.ownItemsTwiceSize[i] = std::move(own.twiceSize);
            continue;
        }
        if (!item.isString() || item.toString().isEmpty())
            refuse(QStringLiteral("Its item slot %1 names no item.").arg(i + 1));
        record.slots[i] = item.toString();
    }

    // Version 2 may have the ability cells; a file without them has them empty.
    const QJsonValue cells = root.value(QLatin1String(kAbilityCellsKey));
    // In a version 1 file the member is left unread and unchecked, and unknownMembersOf keeps it.
    if (version >= 2 && !cells.isUndefined()) {
        if (!cells.isArray() || cells.toArray().size() != PanelRecord::kAbilityCells) {
            refuse(QStringLiteral("Its \"%1\" is not a list of %2 cells.")
                       .arg(QLatin1String(kAbilityCellsKey))
                       .arg(PanelRecord::kAbilityCells));
        }
        for (int i = 0; i < PanelRecord::kAbilityCells; ++i) {
            const QJsonValue cell = cells.toArray().at(i);
            if (cell.isNull())
                continue;
            // Cells hold pictures and no names, so a string, which an item slot would take, is
            // refused here.
            OwnPictures own = ownPicturesOf(cell, abilityCellPlace(i + 1));
            record.abilityCells[i] = std::move(own.picture);
            record.abilityCellsTwiceSize[i] = std::move(own.twiceSize);
        }
    }

    // The member must be there even for a panel without a portrait, which has it as null.
    const QJsonValue portrait = member(root, "portrait", QString());
    if (portrait.isString()) {
        const QByteArray::FromBase64Result png = QByteArray::fromBase64Encoding(
            portrait.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!png)
            refuse(QStringLiteral("Its portrait is not in base64."));
        record.portrait = portraitFromPng(*png);
    } else if (!portrait.isNull()) {
        refuse(QStringLiteral("Its \"portrait\" is neither a PNG picture in base64 nor null."));
    }
    const QJsonValue twiceSize = root.value(QLatin1String(kPortraitTwiceSizeKey));
    if (version >= 2 && !twiceSize.isUndefined()) {
        const QByteArray::FromBase64Result png = QByteArray::fromBase64Encoding(
            twiceSize.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The type is tested beside the decoding, because toString gives an empty string for a
        // value of another type and that alone need not count as a base64 fault.
        if (!twiceSize.isString() || !png)
            refuse(QStringLiteral("Its \"%1\" is not a PNG picture in base64.")
                       .arg(QLatin1String(kPortraitTwiceSizeKey)));
        // Relies on the portrait having been read above: the larger picture only goes with a plain
        // one.
        if (record.portrait.isNull())
            refuse(QStringLiteral("It has a portrait at twice its size but no portrait."));
        record.portraitTwiceSize = portraitFromPng(*png, 2);
    }
    // Left until "texts" and "sections" are known to be objects, as unknownMembersOf does not
    // check them itself.
    record.unknownMembers = unknownMembersOf(root, version);
    return record;
}

PanelRecord readPanelFile(const QString &path)
{
    // One byte over the limit is asked for, so that a file too large still fails the size test in
    // panelRecordFromBytes instead of passing for one that just fits. An error from this read is
    // outside the try and goes to the caller as it is.
    const QByteArray bytes = readRegularFile(path, kMaxPanelFileSize + 1);
    try {
        return panelRecordFromBytes(bytes);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Cannot open the panel file %1. %2").arg(path, e.message()));
    }
}

void writePanelFile(const QString &path, const PanelRecord &record)
{
    // The bytes are complete before the write begins, so a panel that is too large or has a
    // picture that cannot be encoded throws while the file at the path is still untouched.
    writeFileReplacing(path, panelFileBytes(record));
}

bool isPanelFileName(const QString &fileName)
{
    // Goes by the name alone, in any case: "hero.vantrelpanel" passes, and whether the content is
    // a panel is left to panelRecordFromBytes.
    return fileName.endsWith(QLatin1String(".VantrelPanel"), Qt::CaseInsensitive);
}

} // namespace vantrel
