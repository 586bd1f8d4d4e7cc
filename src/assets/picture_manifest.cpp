#include "assets/picture_manifest.h"

namespace vantrel {

QString itemIconPicture(const char *icon)
{
    return QStringLiteral("items/%1.bmp").arg(QLatin1String(icon));
}

QString itemId(const char *icon)
{
    const QLatin1String name(icon);
    Q_ASSERT(name.startsWith(QLatin1String("Image")));
    return QLatin1String("item") + name.sliced(5);
}

const char *itemIconOfId(const QString &id)
{
    for (const auto &row : kItemGrid) {
        for (const char *icon : row) {
            if (icon && itemId(icon) == id)
                return icon;
        }
    }
    return nullptr;
}

std::vector<BuiltInPictureFile> builtInPictureFiles()
{
    std::vector<BuiltInPictureFile> files;
    for (const auto &section : kSectionPictures) {
        for (const char *name : section)
            files.push_back({QLatin1String(name), PictureKind::Jpeg});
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
