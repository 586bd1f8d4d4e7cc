#include "assets/picture_manifest.h"

#include <iterator>

namespace vantrel {

QString itemIconPicture(const char *icon)
{
    return itemPicture(*itemOfElement(QLatin1String(icon)));
}

QString itemId(const char *icon)
{
    return QLatin1String(itemOfElement(QLatin1String(icon))->id);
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

std::vector<BuiltInPictureFile> builtInPictureFiles()
{
    std::vector<BuiltInPictureFile> files;
    for (std::size_t section = 0; section < kPanelSectionCount; ++section) {
        for (const Faction &faction : kFactionCatalogue)
            files.push_back({QLatin1String(faction.sectionPictures[section]), PictureKind::Jpeg});
    }
    files.push_back({QLatin1String(kPortraitPicture), PictureKind::Jpeg});
    files.push_back({QLatin1String(kAttributePicture), PictureKind::Bitmap});
    files.push_back({QLatin1String(kRemovePicture), PictureKind::Bitmap});
    for (const auto &row : kItemGrid) {
        for (const char *icon : row) {
            if (icon)
                files.push_back({itemIconPicture(icon), PictureKind::Bitmap});
        }
    }
    files.push_back({QLatin1String(kProgramIconPicture), PictureKind::Icon});
    return files;
}

} // namespace vantrel
