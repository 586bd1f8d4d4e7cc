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

} // namespace vantrel
