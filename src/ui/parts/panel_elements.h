#pragma once

#include "assets/picture_manifest.h"

#include <iterator>

namespace vantrel {

// The check boxes of the hero panel's sections, in PanelSection order: the
// side sections have one that shows or hides them. Each section's pictures,
// one a faction in the same place, are the catalogue's (sectionElement).
struct SectionElementNames
{
    const char *checkBox; // nullptr: the section is always shown
};

// clang-format off
inline constexpr SectionElementNames kPanelSections[] = {
    {"CheckBox1"}, // Minimap
    {nullptr},     // Centre
    {"CheckBox2"}, // Abilities
};
// clang-format on
static_assert(std::size(kPanelSections) == kPanelSectionCount);

constexpr const SectionElementNames &sectionElements(PanelSection section)
{
    return kPanelSections[static_cast<std::size_t>(section)];
}

// The item slots, numbered in reading order from 1; the element numbers do
// not follow the slot numbers.
struct ItemSlotElementNames
{
    const char *slot;
    const char *removeButton;
};

// clang-format off
inline constexpr ItemSlotElementNames kItemSlots[] = {
//   slot       remove button   slot number
    {"Image5",  "Image11"}, // 1
    {"Image8",  "Image14"}, // 2
    {"Image6",  "Image12"}, // 3
    {"Image9",  "Image13"}, // 4
    {"Image7",  "Image16"}, // 5
    {"Image10", "Image15"}, // 6
};
// clang-format on
inline constexpr int kItemSlotCount = int(std::size(kItemSlots));

// The ability cells over the abilities section, numbered as the catalogue
// numbers them, each with its remove button.
struct AbilityCellElementNames
{
    const char *cell;
    const char *removeButton;
};

// clang-format off
inline constexpr AbilityCellElementNames kAbilityCellElements[] = {
    {"AbilityCell1",  "AbilityCellRemove1"},
    {"AbilityCell2",  "AbilityCellRemove2"},
    {"AbilityCell3",  "AbilityCellRemove3"},
    {"AbilityCell4",  "AbilityCellRemove4"},
    {"AbilityCell5",  "AbilityCellRemove5"},
    {"AbilityCell6",  "AbilityCellRemove6"},
    {"AbilityCell7",  "AbilityCellRemove7"},
    {"AbilityCell8",  "AbilityCellRemove8"},
    {"AbilityCell9",  "AbilityCellRemove9"},
    {"AbilityCell10", "AbilityCellRemove10"},
    {"AbilityCell11", "AbilityCellRemove11"},
    {"AbilityCell12", "AbilityCellRemove12"},
};
// clang-format on
static_assert(std::size(kAbilityCellElements) == kAbilityCells);

// The two kinds of box that take a picture of the player's own, and one
// box of them by its number from 1.
enum class CellKind { ItemSlot, AbilityCell };
inline constexpr CellKind kCellKinds[] = {CellKind::ItemSlot, CellKind::AbilityCell};

struct CellPlace
{
    CellKind kind;
    int number;
};

constexpr int cellCount(CellKind kind)
{
    return kind == CellKind::ItemSlot ? kItemSlotCount : kAbilityCells;
}

} // namespace vantrel
