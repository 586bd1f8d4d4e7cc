#pragma once

#include "assets/catalogue.h"
#include "files/picture.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace vantrel {

// Every picture built into the program, by its resource name: the section
// pictures of each faction look (from the catalogue), the single pictures
// and the item icons in the picker's grid. The window, the picture
// generator and the tests take the names from here.

inline constexpr const char kPortraitPicture[] = "portrait.jpg";
inline constexpr const char kAttributePicture[] = "attribute.bmp";
inline constexpr const char kRemovePicture[] = "remove.bmp";
inline constexpr const char kProgramIconPicture[] = "vantrel.ico";

// The item picker's grid: icon names by row and column; nullptr for an empty cell.
inline constexpr int kItemGridRows = 5;
inline constexpr int kItemGridColumns = 19;
// clang-format off
inline constexpr const char *kItemGrid[kItemGridRows][kItemGridColumns] = {
    {"Image4",  "Image23", "Image31", "Image37", "Image21", "Image41", "Image50", "Image51", "Image54", "Image67", "Image68", "Image66", "Image77", "Image79", "Image92", "Image91", "Image101", "Image102", nullptr},
    {"Image22", "Image30", "Image38", "Image20", "Image27", "Image42", "Image48", "Image56", "Image57", "Image58", "Image69", "Image70", "Image81", "Image83", "Image93", "Image90", "Image100", "Image103", nullptr},
    {"Image29", "Image109","Image19", "Image26", "Image34", "Image43", "Image47", "Image55", "Image60", "Image59", "Image75", "Image71", "Image78", "Image84", "Image94", "Image89", "Image99",  "Image104", nullptr},
    {"Image40", "Image18", "Image25", "Image33", "Image36", "Image45", "Image52", "Image61", "Image63", "Image64", "Image72", "Image76", "Image80", "Image95", "Image88", "Image86", "Image98",  "Image105", nullptr},
    {"Image17", "Image24", "Image32", "Image35", "Image44", "Image49", "Image46", "Image62", "Image53", "Image74", "Image73", "Image65", "Image82", "Image96", "Image87", "Image85", "Image97",  "Image106", "Image107"},
};
// clang-format on

// How many cells of the grid hold an icon.
inline constexpr int kItemIcons = [] {
    int count = 0;
    for (const auto &row : kItemGrid) {
        for (const char *name : row)
            count += name != nullptr;
    }
    return count;
}();

// The catalogue's picture, identifier and name of the item icon of that
// name (see Item); itemIconOfId gives the icon of an identifier, nullptr
// for none, and itemName is empty for a name the catalogue lacks.
QString itemIconPicture(const char *icon);
QString itemId(const char *icon);
const char *itemIconOfId(const QString &id);
QString itemName(const QString &icon);

// The name of a built-in picture's drawing at twice its size, beside it:
// "elves_centre@2x.jpg" for "elves_centre.jpg", a bitmap's as PNG
// ("items/Image4@2x.png"). The program icon, which holds its own sizes, has
// none (an empty name).
QString twiceSizePicture(const QString &name);

struct BuiltInPictureFile
{
    QString name;
    PictureKind kind;
    QString twiceSizeName; // empty for none
};

// Every built-in picture once: the section pictures, the single pictures,
// the item icons row by row, and the program icon.
std::vector<BuiltInPictureFile> builtInPictureFiles();

} // namespace vantrel
