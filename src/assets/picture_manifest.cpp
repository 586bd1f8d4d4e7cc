/*
 * Derives picture names and item data from icon names, and lists the built-in pictures with their
 * kinds and double-size names. The item lookups rely on the catalogue's scans, while the list is
 * built afresh on each call from the faction table, the single names and the grid.
 */
#include "assets/picture_manifest.h"

#include <iterator>

namespace vantrel {

QString itemIconPicture(const char *icon)
{
    // Every icon of the grid is an item's, and the picture's name needs no
    // search of the catalogue.
    return itemPicture(icon);
}

QString itemId(const char *icon)
{
    // The found item is dereferenced unchecked, so the icon must be in the catalogue; itemName, by
    // contrast, accepts an unknown one.
    return QLatin1String(itemOfElement(icon)->id);
}

const char *itemIconOfId(const QString &id)
{
    const Item *item = itemOfId(id);
    return item ? item->element : nullptr;
}

QString itemName(const QString &icon)
{
    const Item *item = itemOfElement(icon);
    return item ? QString::fromUtf8(item->name) : QString();
}

QString twiceSizePicture(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot has no extension to put the suffix before, so it too gets an empty
    // result.
    if (dot < 0 || name == QLatin1String(kProgramIconPicture))
        return {};
    const QString extension = name.mid(dot);
    return name.left(dot) + QLatin1String("@2x") +
           (extension == QLatin1String(".bmp") ? QStringLiteral(".png") : extension);
}

std::vector<BuiltInPictureFile> builtInPictureFiles()
{
    std::vector<BuiltInPictureFile> files;
    const auto add = [&files](const QString &name, PictureKind kind) {
        files.push_back({name, kind, twiceSizePicture(name)});
    };
    for (std::size_t section = 0; section < kPanelSectionCount; ++section) {
        for (const Faction &faction : kFactionCatalogue)
            add(QLatin1String(faction.sectionPictures[section]), PictureKind::Jpeg);
    }
    add(QLatin1String(kPortraitPicture), PictureKind::Jpeg);
    add(QLatin1String(kAttributePicture), PictureKind::Bitmap);
    add(QLatin1String(kRemovePicture), PictureKind::Bitmap);
    for (const auto &row : kItemGrid) {
        for (const char *icon : row) {
            // The last column is null in all rows but the bottom one.
            if (icon)
                add(itemIconPicture(icon), PictureKind::Bitmap);
        }
    }
    add(QLatin1String(kProgramIconPicture), PictureKind::Icon);
    return files;
}

} // namespace vantrel
