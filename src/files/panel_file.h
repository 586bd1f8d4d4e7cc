#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

#include <array>

namespace vantrel {

// What a panel file keeps: everything the hero panel's picture is made of.
struct PanelRecord
{
    static constexpr int kFields = 15;
    static constexpr int kSlots = 6;
    static constexpr int kAbilityCells = 12;
    static constexpr int kPortraitSize = 64;
    // The largest side of a picture of the player's own in a slot or an ability cell.
    static constexpr int kOwnItemSize = 64;
    // The largest side of the same picture kept for its twice-size drawing.
    static constexpr int kOwnItemTwiceSize = 128;

    // The texts of Edit1 to Edit15.
    std::array<QString, kFields> fields;
    // The identifier of the faction whose sections show, as the catalogue
    // of factions names it; the file's reader takes any string.
    QString faction = QStringLiteral("elves");
    bool minimap = true;
    bool abilities = true;
    // The item identifier in each slot, in slot number order; empty for an empty slot.
    std::array<QString, kSlots> slots;
    // The picture of the player's own in each slot that holds one (whose
    // identifier is then empty), at most kOwnItemSize square, in
    // QImage::Format_ARGB32; a null image for any other slot.
    std::array<QImage, kSlots> ownItems;
    // The picture of the player's own in each ability cell, row by row, at
    // most kOwnItemSize square, in QImage::Format_ARGB32; a null image for
    // an empty cell.
    std::array<QImage, kAbilityCells> abilityCells;
    // The same pictures of slots and cells kept larger for their twice-size
    // drawing, at most kOwnItemTwiceSize square, in QImage::Format_ARGB32,
    // where the picture as loaded was larger than the one kept; a null image
    // otherwise.
    std::array<QImage, kSlots> ownItemsTwiceSize;
    std::array<QImage, kAbilityCells> abilityCellsTwiceSize;
    // The portrait's kPortraitSize square pixels as the box shows them, in
    // QImage::Format_ARGB32; a null image for an empty box.
    QImage portrait;
    // The same box at twice its size (2 * kPortraitSize square) as the
    // portrait's picture at twice its size shows it, where it has one; a
    // null image otherwise.
    QImage portraitTwiceSize;
    // What the file held that this version does not know (a later version's
    // data), written again on saving: the unknown members of the file's
    // object, and under "texts" and "sections" an object of the unknown
    // members of that object, when it has any.
    QJsonObject unknownMembers;

    friend bool operator==(const PanelRecord &, const PanelRecord &) = default;
};

// The newest format version this program reads. It writes version 2 only
// for a panel with a picture of the player's own in a slot or an ability
// cell, or a portrait at twice its size, which version 1 cannot hold, and
// version 1 otherwise.
inline constexpr int kPanelFormatVersion = 2;
// The largest panel file read or written. The fields hold texts of any
// length; a panel whose file would be larger is refused on saving.
inline constexpr qsizetype kMaxPanelFileSize = 4 * 1024 * 1024;

// The file's bytes: UTF-8 JSON, indented, or compact where indenting would
// make them larger than kMaxPanelFileSize. Throws Error when even compact
// bytes would be larger (very long texts, or many kept unknown members).
QByteArray panelFileBytes(const PanelRecord &record);
// Reads the bytes of a panel file. Throws Error with a message that names
// what is wrong when the bytes are not a whole, valid panel file of a known
// version; members of that version that the program does not know go to
// unknownMembers.
PanelRecord panelRecordFromBytes(const QByteArray &bytes);

// Reads a regular file, refused past kMaxPanelFileSize; throws Error as
// panelRecordFromBytes does and when the file cannot be read.
PanelRecord readPanelFile(const QString &path);
// Writes the file as writeFileReplacing does: on any failure an existing file
// stays as it was.
void writePanelFile(const QString &path, const PanelRecord &record);

// Whether the name is a panel file's: it ends in ".VantrelPanel", in any letter case.
bool isPanelFileName(const QString &fileName);

} // namespace vantrel
