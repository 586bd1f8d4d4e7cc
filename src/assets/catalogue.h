#pragma once

#include <QRect>
#include <QString>

#include <cstddef>
#include <iterator>
#include <span>

namespace vantrel {

// The panel's vocabulary: its factions and its items, each a row that the
// window description, the document, the generator and the tests read. A
// faction is one row and its pictures.

// The three sections of the hero panel, left to right.
enum class PanelSection { Minimap, Centre, Abilities };
inline constexpr std::size_t kPanelSectionCount = 3;

struct Faction
{
    const char *id;   // what panel files keep
    const char *name; // what the faction box lists
    // In PanelSection order: the built-in pictures, and the window's image
    // boxes that show them, all of one faction in one place.
    const char *sectionPictures[kPanelSectionCount];
    const char *sectionElements[kPanelSectionCount];
};

// clang-format off
inline constexpr Faction kFactionCatalogue[] = {
//   id        name            minimap, centre and abilities pictures                           their elements
    {"elves",  "Ночные эльфы", {"elves_minimap.jpg",  "elves_centre.jpg",  "elves_abilities.jpg"},  {"Image2",   "Image1",   "Image3"}},
    {"undead", "Нежить",       {"undead_minimap.jpg", "undead_centre.jpg", "undead_abilities.jpg"}, {"Image110", "Image111", "Image112"}},
};
// clang-format on
// Faction 0 is the one the window starts with.
inline constexpr int kFactions = int(std::size(kFactionCatalogue));

constexpr const char *sectionPicture(PanelSection section, int faction)
{
    return kFactionCatalogue[faction].sectionPictures[static_cast<std::size_t>(section)];
}
constexpr const char *sectionElement(PanelSection section, int faction)
{
    return kFactionCatalogue[faction].sectionElements[static_cast<std::size_t>(section)];
}
// The faction's name as the faction box lists it.
QString factionName(int faction);
// The faction of that identifier; -1 when none has it.
int factionOfId(const QString &id);
// The identifiers in quotes, as a message names the choice: "neither "a"
// nor "b"" for two, "none of "a", "b" or "c"" for more.
QString factionIdChoice();

// The command cells of the abilities section, where every faction's art
// draws them: square buttons in a grid, each a rim round the face that a
// picture of the player's own fills. Cells are numbered from 1, row by row.
struct AbilityCellGrid
{
    int left, top; // the first button's top left corner in the section picture
    int button;    // a button's side, its rim included
    int gap;       // between two neighbouring buttons
    int rim;       // the rim's width inside a button
    int rows, columns;
};
inline constexpr AbilityCellGrid kAbilityCellGrid{9, 27, 38, 4, 2, 3, 4};
inline constexpr int kAbilityCells = kAbilityCellGrid.rows * kAbilityCellGrid.columns;

// The cell's button, and its face inside the rim, in the section picture.
QRect abilityButtonRect(int cell);
QRect abilityFaceRect(int cell);

struct Item
{
    const char *element; // the item picker's icon
    const char *id;      // what panel files keep, whatever the icon's place in the grid
    const char *name;    // what it shows, as the player reads it: its kind and look in a few Russian words
};

// Every item once, column by column of the picker's grid: each column one kind of item.
std::span<const Item> itemCatalogue();

// The item of that icon or identifier; nullptr when none has it.
const Item *itemOfElement(const QString &element);
const Item *itemOfElement(const char *element);
const Item *itemOfId(const QString &id);
// The first item in catalogue order whose name contains the text, in any
// letter case and with "ё" read as "е"; nullptr when none does or the text
// is empty.
const Item *firstItemNamedLike(const QString &text);
// The resource name of the item's picture, which is named after its icon.
QString itemPicture(const Item &item);
QString itemPicture(const char *element);

} // namespace vantrel
