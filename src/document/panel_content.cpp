/*
 * Changes the faction and section switches of a panel's content, compares portraits, and converts
 * content to and from the record that is saved. panelRecordOf takes the faction from what is
 * shown, and contentOfRecord checks a record's faction, items and picture sizes before it returns
 * content. Both conversions throw an Error when they cannot finish, and since each fills a local
 * object, the caller never receives a half-made result.
 */
#include "document/panel_content.h"

#include "base/error.h"

namespace vantrel {

namespace {

// A name from a file as a message shows it: a long one is cut.
QString shortened(const QString &name)
{
    constexpr qsizetype kShown = 40;
    // A name of 41 characters shows as its first 40 and an ellipsis; one of 40 is shown whole.
    return name.size() > kShown ? name.first(kShown) + QChar(0x2026) : name;
}

// Whether a picture of the player's own is larger than a slot or a cell
// keeps, or its twice-size picture larger than kept for that or without it.
bool isLargerThanKept(const QImage &own, const QImage &twiceSize)
{
    const int kept = PanelRecord::kOwnItemSize;
    const int keptTwiceSize = PanelRecord::kOwnItemTwiceSize;
    // A null image has no width or height, so an empty slot passes. A twice-size picture needs its
    // ordinary one beside it, hence the test for one without the other.
    return own.width() > kept || own.height() > kept || (own.isNull() && !twiceSize.isNull()) ||
           twiceSize.width() > keptTwiceSize || twiceSize.height() > keptTwiceSize;
}

bool samePicture(const Picture &a, const Picture &b)
{
    return a.kind() == b.kind() && a.size() == b.size() && a.decodedRect() == b.decodedRect() &&
           a.image() == b.image();
}

} // namespace

bool operator==(const PortraitContent &a, const PortraitContent &b)
{
    return samePicture(a.picture, b.picture) && samePicture(a.loaded, b.loaded) && a.stream == b.stream &&
           a.fileName == b.fileName && a.orientation == b.orientation && a.reduction == b.reduction &&
           a.part == b.part && samePicture(a.twiceSize, b.twiceSize) && a.shown == b.shown &&
           a.shownTwiceSize == b.shownTwiceSize;
}

int shownFaction(const PanelContent &content)
{
    // The centre section tells the faction because contentOfRecord always turns it on, while the
    // minimap and abilities can be switched off.
    for (int f = 0; f < kFactions; ++f) {
        if (content.sectionsShown[static_cast<std::size_t>(PanelSection::Centre)][f])
            return f;
    }
    return -1;
}

void chooseFaction(PanelContent &content, int faction, const QString &text)
{
    // Choosing the same faction again leaves factionText as it stands.
    if (faction != content.faction) {
        content.faction = faction;
        content.factionText = text;
    }
    // An index outside the table is still stored above, but the sections keep showing the previous
    // faction, which shownFaction goes on reporting.
    if (faction < 0 || faction >= kFactions)
        return;
    for (auto &section : content.sectionsShown) {
        for (int f = 0; f < kFactions; ++f)
            section[f] = f == faction;
    }
}

// Expects Minimap or Abilities, since any section other than Minimap sets the abilities switch.
void setSectionSwitch(PanelContent &content, PanelSection section, bool on)
{
    (section == PanelSection::Minimap ? content.minimap : content.abilities) = on;
    // Without a valid faction there is no picture to switch, and only the flag above is kept.
    if (content.faction >= 0 && content.faction < kFactions)
        content.sectionsShown[static_cast<std::size_t>(section)][content.faction] = on;
}

PanelRecord panelRecordOf(const PanelContent &content)
{
    PanelRecord record;
    record.fields = content.texts;
    // The shown faction is used, not content.faction, which may lie outside the table.
    const int faction = shownFaction(content);
    if (faction < 0)
        throw Error(QStringLiteral("No faction's sections show"));
    record.faction = QLatin1String(kFactionCatalogue[faction].id);
    record.minimap = content.minimap;
    record.abilities = content.abilities;
    for (int i = 0; i < PanelRecord::kSlots; ++i) {
        // A slot that holds neither kind of item leaves its record entries as they were
        // constructed.
        if (const auto *item = std::get_if<BuiltInItem>(&content.slots[i]))
            record.slots[i] = item->id;
        else if (const auto *own = std::get_if<OwnItem>(&content.slots[i])) {
            record.ownItems[i] = own->picture;
            record.ownItemsTwiceSize[i] = own->twiceSize;
        }
    }
    record.abilityCells = content.abilityCells;
    record.abilityCellsTwiceSize = content.abilityCellsTwiceSize;
    // Only the portrait as shown goes into the record; its file name, stream, part and the like
    // are not carried over.
    record.portrait = content.portrait.shown;
    record.portraitTwiceSize = content.portrait.shownTwiceSize;
    record.unknownMembers = content.unknownMembers;
    return record;
}

PanelContent contentOfRecord(const PanelRecord &record)
{
    const int faction = factionOfId(record.faction);
    if (faction < 0)
        throw Error(QStringLiteral("Its \"faction\" is %1.").arg(factionIdChoice()));
    PanelContent content;
    for (int i = 0; i < PanelRecord::kSlots; ++i) {
        const QImage &own = record.ownItems[i];
        // This runs before the null check below, so that a twice-size picture without an ordinary
        // one is refused and not silently dropped.
        if (isLargerThanKept(own, record.ownItemsTwiceSize[i]))
            throw Error(QStringLiteral("The picture in item slot %1 is larger than a slot keeps").arg(i + 1));
        // A picture of the player's own wins over an identifier recorded for the same slot, which
        // is then not even checked.
        if (!own.isNull()) {
            content.slots[i] = OwnItem{own, record.ownItemsTwiceSize[i]};
            continue;
        }
        if (record.slots[i].isEmpty())
            continue;
        // Only the identifier is kept in the content; the icon is looked up just to prove that the
        // item exists.
        if (!itemIconOfId(record.slots[i]))
            throw Error(
                QStringLiteral("Item slot %1 holds \"%2\", which is no item of this version of Vantrel")
                    .arg(QString::number(i + 1), shortened(record.slots[i])));
        content.slots[i] = BuiltInItem{record.slots[i]};
    }
    for (int i = 0; i < PanelRecord::kAbilityCells; ++i) {
        if (isLargerThanKept(record.abilityCells[i], record.abilityCellsTwiceSize[i]))
            throw Error(
                QStringLiteral("The picture in ability cell %1 is larger than a cell keeps").arg(i + 1));
    }
    content.abilityCells = record.abilityCells;
    content.abilityCellsTwiceSize = record.abilityCellsTwiceSize;
    const QSize portraitBox(PanelRecord::kPortraitSize, PanelRecord::kPortraitSize);
    if (!record.portrait.isNull() && record.portrait.size() != portraitBox)
        throw Error(QStringLiteral("The portrait is not the size of the portrait box"));
    // The larger portrait is accepted only beside an ordinary one and at exactly double the box in
    // both directions.
    if (!record.portraitTwiceSize.isNull() &&
        (record.portrait.isNull() || record.portraitTwiceSize.size() != portraitBox * 2))
        throw Error(
            QStringLiteral("The portrait at twice its size is not twice the size of the portrait box"));

    content.texts = record.fields;
    content.faction = faction;
    content.factionText = factionName(faction);
    content.minimap = record.minimap;
    content.abilities = record.abilities;
    // These follow the order of PanelSection. The centre has no switch and is always on, so that
    // shownFaction finds this faction when the content is saved again.
    const bool switches[kPanelSectionCount] = {record.minimap, true, record.abilities};
    for (std::size_t s = 0; s < kPanelSectionCount; ++s)
        content.sectionsShown[s][faction] = switches[s];
    // The saved image stands in as the portrait's source picture too, since the record does not
    // hold the one it was made from.
    if (!record.portrait.isNull())
        content.portrait.picture = Picture(PictureKind::Bitmap, record.portrait);
    content.portrait.shown = record.portrait;
    if (!record.portraitTwiceSize.isNull())
        content.portrait.twiceSize = Picture(PictureKind::Bitmap, record.portraitTwiceSize);
    content.portrait.shownTwiceSize = record.portraitTwiceSize;
    content.unknownMembers = record.unknownMembers;
    return content;
}

} // namespace vantrel
