// Writes every built-in picture of the program into a folder, or the program
// icon drawn at one size as a PNG file (for the icon theme):
//   assetgen <folder>
//   assetgen --program-icon <size> <file.png>
#include "art.h"
#include "asset_writers.h"

#include "assets/picture_manifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Replaces an existing file. A short write counts as a failure, and qFatal ends the program, so
// callers need no result to check. A name may contain a subfolder, but that folder must exist
// already.
void writeFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

// The item icons in picker order, column by column.
std::vector<const char *> itemIconNames()
{
    std::vector<const char *> names;
    // The columns form the outer loop because a name's position in the result is the number later
    // passed to art::itemIcon. Empty grid cells are skipped without using up a number, so filling
    // or clearing one shifts every item after it.
    for (int column = 0; column < vantrel::kItemGridColumns; ++column) {
        for (int row = 0; row < vantrel::kItemGridRows; ++row) {
            if (const char *name = vantrel::kItemGrid[row][column])
                names.push_back(name);
        }
    }
    return names;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--program-icon") == 0) {
        bool isNumber = false;
        // Text after the digits, as in "32px", makes the conversion fail as a whole, so it is
        // refused rather than read as 32.
        const int size = QByteArray(argv[2]).toInt(&isNumber);
        if (!isNumber || size < 16 || size > 1024)
            qFatal("the icon's size must be 16 to 1024 pixels");
        const QFileInfo png(QString::fromLocal8Bit(argv[3]));
        // The target's folder is created before saving. For a bare file name the path is ".",
        // which exists already.
        if (!QDir().mkpath(png.path()) || !art::programIcon(size).save(png.filePath(), "PNG"))
            qFatal("cannot write %s", argv[3]);
        return 0;
    }
    if (argc != 2)
        qFatal("usage: assetgen <folder> | assetgen --program-icon <size> <file.png>");
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creating the subfolder also creates the output folder and any missing parents, so this has
    // to come before the first file is written.
    if (!folder.mkpath(QStringLiteral("items")))
        qFatal("cannot create %s", argv[1]);

    using art::Faction;
    using vantrel::PanelSection;
    struct Section
    {
        PanelSection section;
        // A plain function pointer lets one loop draw every section, which requires the section
        // functions to share this signature.
        QImage (*draw)(Faction, QSize);
        Faction faction;
        // The size is given for each faction separately, since the two differ by a pixel: the
        // minimap section is 171 high for one and 170 for the other.
        QSize size;
    };
    // clang-format off
    const Section sections[] = {
        {PanelSection::Minimap,   art::minimapSection,   Faction::NightElves, {213, 171}},
        {PanelSection::Centre,    art::centreSection,    Faction::NightElves, {404, 160}},
        {PanelSection::Abilities, art::abilitiesSection, Faction::NightElves, {184, 158}},
        {PanelSection::Minimap,   art::minimapSection,   Faction::Undead,     {213, 170}},
        {PanelSection::Centre,    art::centreSection,    Faction::Undead,     {404, 159}},
        {PanelSection::Abilities, art::abilitiesSection, Faction::Undead,     {183, 157}},
    };
    // clang-format on
    for (const Section &s : sections) {
        const char *file = vantrel::sectionPicture(s.section, art::factionIndex(s.faction));
        writeFile(folder, QLatin1String(file), assetgen::progressiveJpeg(s.draw(s.faction, s.size)));
    }

    writeFile(folder, QLatin1String(vantrel::kPortraitPicture),
              assetgen::progressiveJpeg(art::defaultPortrait()));
    writeFile(folder, QLatin1String(vantrel::kAttributePicture), assetgen::bmp8(art::attributeIcon()));
    writeFile(folder, QLatin1String(vantrel::kRemovePicture), assetgen::bmp24(art::removeGlyph()));

    const std::vector<const char *> items = itemIconNames();
    // The index picks the drawing and the name picks the file, so both must come from the same
    // list in the same order.
    for (size_t i = 0; i < items.size(); ++i)
        writeFile(folder, vantrel::itemIconPicture(items[i]), assetgen::bmp24(art::itemIcon(int(i))));

    // The 32 and 16 pixel sizes appear twice, once with a palette and once with alpha, so a reader
    // can choose by colour depth. The larger sizes exist only with alpha.
    writeFile(folder, QLatin1String(vantrel::kProgramIconPicture),
              assetgen::icon({{art::programIcon(32), 8},
                              {art::programIcon(16), 8},
                              {art::programIcon(128), 32},
                              {art::programIcon(48), 32},
                              {art::programIcon(32), 32},
                              {art::programIcon(16), 32}}));
    return 0;
}
