#pragma once

#include "assets/picture_manifest.h"
#include "files/panel_file.h"
#include "files/picture.h"
#include "files/picture_reduction.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <variant>

namespace vantrel {

// One of the built-in items, by its stable identifier.
struct BuiltInItem
{
    QString id;
    friend bool operator==(const BuiltInItem &, const BuiltInItem &) = default;
};

// A picture of the player's own, at most PanelRecord::kOwnItemSize
// square, its aspect as the picture had it, and the same at most
// PanelRecord::kOwnItemTwiceSize square for its twice-size drawing where the
// picture as loaded was larger (a null image otherwise).
struct OwnItem
{
    QImage picture;
    QImage twiceSize;
    friend bool operator==(const OwnItem &, const OwnItem &) = default;
};

// What an item slot holds: nothing, a built-in item or a picture of the
// player's own.
using SlotContent = std::variant<std::monostate, BuiltInItem, OwnItem>;

// The portrait: the picture the box holds, the picture as loaded that its
// fit, fill and turns work on, what that can be read again from when only a
// part was decoded, and the box's pixels as they show it.
struct PortraitContent
{
    Picture picture;
    // The picture as loaded; none when it is the picture itself (the
    // built-in one, a panel file's).
    Picture loaded;
    // The JPEG stream of a partly decoded picture as loaded, or the file's
    // name when the file was too large to keep; empty otherwise.
    QByteArray stream;
    QString fileName;
    // How the picture shows the one as loaded turned, as Exif numbers it;
    // none until a fit, fill or turn chose: a load shows it as stored, and a
    // fit or fill turns it as its Exif block says.
    std::optional<int> orientation;
    // The reduction that made the picture; none when it is the picture as
    // loaded at its own size.
    std::optional<Reduction> reduction;
    // The portrait box's pixels in QImage::Format_ARGB32, transparent where
    // it shows no picture; a null image for an empty box.
    QImage shown;
    // The part of the picture as loaded and turned that the reduction
    // brought to the box (the whole for a fit, a frame for a framing).
    std::optional<QRect> part;
    // The picture at twice its size: the same part of the picture as loaded
    // brought to twice the picture's size, made only once a picture at twice
    // the size is asked for ("Крупнее вдвое"), or read from a panel file;
    // the built-in portrait's drawing at twice its size. None for a picture
    // shown as loaded, which is drawn enlarged without smoothing instead.
    Picture twiceSize;
    // The same at twice the box's size as twiceSize shows it; a null image
    // when there is no twiceSize.
    QImage shownTwiceSize;

    friend bool operator==(const PortraitContent &, const PortraitContent &);
};

// Which section pictures show, by section and faction.
using SectionsShown = std::array<std::array<bool, kFactions>, kPanelSectionCount>;

// Everything the hero panel is made of.
struct PanelContent
{
    // The texts of Edit1 to Edit15.
    std::array<QString, PanelRecord::kFields> texts;
    // The faction box's item (0 "Ночные эльфы", 1 "Нежить"), -1 when its
    // typed text names none, and that text.
    int faction = 0;
    QString factionText;
    bool minimap = true;
    bool abilities = true;
    // The section pictures are set when a switch acts, not derived from
    // the switches: choosing a faction shows all three of its sections.
    SectionsShown sectionsShown{};
    std::array<SlotContent, PanelRecord::kSlots> slots;
    // A picture of the player's own in each ability cell, as an OwnItem's;
    // a null image for an empty cell.
    std::array<QImage, PanelRecord::kAbilityCells> abilityCells;
    // Each cell's picture kept larger, as an OwnItem's twiceSize.
    std::array<QImage, PanelRecord::kAbilityCells> abilityCellsTwiceSize;
    PortraitContent portrait;
    // What the panel file opened last held that this version does not know.
    QJsonObject unknownMembers;

    friend bool operator==(const PanelContent &, const PanelContent &) = default;
};

// The faction whose centre section shows, or -1 when none does.
int shownFaction(const PanelContent &content);

// The faction box now shows that text, which names that faction (-1 for
// none): a text naming another faction than before is the content's; the
// named faction's three sections show and every other faction's hide,
// whatever the switches say; a text naming none leaves the sections.
void chooseFaction(PanelContent &content, int faction, const QString &text);
// A side section's switch is now on or off: that section of the faction
// the box names follows it; with none named only the switch changes.
void setSectionSwitch(PanelContent &content, PanelSection section, bool on);

// What a panel file keeps of the content. Throws Error when no faction's
// sections show.
PanelRecord panelRecordOf(const PanelContent &content);
// The content that opening a panel file's record makes of the current
// one: every part as the record says, the sections of its faction shown
// as its switches say. Throws Error, naming what is wrong, when the record
// names a faction or item this version lacks (the faction first) or holds
// a portrait of another size or a slot's or cell's picture larger than it keeps.
PanelContent contentOfRecord(const PanelRecord &record);

} // namespace vantrel
