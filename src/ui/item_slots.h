#pragma once

namespace vantrel {

// The six item slots, numbered in reading order; the element numbers do not
// follow the slot numbers.
struct ItemSlot
{
    int number;
    const char *slot;
    const char *removeButton;
};

// clang-format off
inline constexpr ItemSlot kItemSlots[] = {
    {1, "Image5",  "Image11"},
    {2, "Image8",  "Image14"},
    {3, "Image6",  "Image12"},
    {4, "Image9",  "Image13"},
    {5, "Image7",  "Image16"},
    {6, "Image10", "Image15"},
};
// clang-format on

} // namespace vantrel
