#pragma once

namespace vantrel {

// The three sections of the hero panel, left to right: each has one picture
// per faction (faction 0 "Ночные эльфы", faction 1 "Нежить"), both in the
// same place, and the side sections a check box that shows or hides them.
struct PanelSection
{
    const char *checkBox; // nullptr: the section is always shown
    const char *pictures[2];
};

// clang-format off
inline constexpr PanelSection kPanelSections[] = {
//   check box     faction 0  faction 1
    {"CheckBox1", {"Image2",  "Image110"}}, // minimap
    {nullptr,     {"Image1",  "Image111"}}, // centre
    {"CheckBox2", {"Image3",  "Image112"}}, // abilities
};
// clang-format on

inline constexpr int kFactions = 2;

} // namespace vantrel
