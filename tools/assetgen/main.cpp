// Writes every built-in picture of the program into a folder, each also
// drawn at twice its size, or the program icon drawn at one size as a PNG
// file (for the icon theme):
//   assetgen <folder>
//   assetgen --program-icon <size> <file.png>
#include "art.h"
#include "art_kit.h"
#include "asset_writers.h"
#include "twice_size.h"

#include "assets/picture_manifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <functional>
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

using Job = std::function<void()>;

// The jobs that draw the pictures at that pixel scale, each on its own: at
// 1 under their own names, at 2 under their twice-size names (a bitmap's as
// PNG).
std::vector<Job> pictureJobs(const QDir &folder, int scale)
{
    std::vector<Job> jobs;
    using Drawing = std::function<QImage()>;
    const auto add = [&](const QString &name, Drawing draw, QByteArray (*atScaleOne)(const QImage &)) {
        jobs.push_back([=] {
            if (scale == 1) {
                writeFile(folder, name, atScaleOne(draw()));
                return;
            }
            const QImage picture = draw();
            const art::kit::PixelScale pixelScale(scale);
            const QImage twiceSize = assetgen::matchedToPicture(draw(), picture);
            if (name.endsWith(QLatin1String(".jpg")))
                writeFile(folder, vantrel::twiceSizePicture(name), assetgen::progressiveJpeg(twiceSize));
            else
                writeFile(folder, vantrel::twiceSizePicture(name), assetgen::png(twiceSize));
        });
    };

    using art::Faction;
    using vantrel::PanelSection;
    struct Section
    {
        PanelSection section;
        QImage (*draw)(Faction, QSize);
        Faction faction;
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
        add(
            QLatin1String(vantrel::sectionPicture(s.section, art::factionIndex(s.faction))),
            [s] { return s.draw(s.faction, s.size); }, assetgen::progressiveJpeg);
    }

    add(QLatin1String(vantrel::kPortraitPicture), art::defaultPortrait, assetgen::progressiveJpeg);
    add(QLatin1String(vantrel::kAttributePicture), art::attributeIcon, assetgen::bmp8);
    add(QLatin1String(vantrel::kRemovePicture), art::removeGlyph, assetgen::bmp24);

    const std::vector<const char *> items = itemIconNames();
    for (size_t i = 0; i < items.size(); ++i)
        add(
            vantrel::itemIconPicture(items[i]), [i] { return art::itemIcon(int(i)); }, assetgen::bmp24);
    return jobs;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--program-icon") == 0) {
        bool isNumber = false;
        const int size = QByteArray(argv[2]).toInt(&isNumber);
        if (!isNumber || size < 16 || size > 1024)
            qFatal("the icon's size must be 16 to 1024 pixels");
        const QFileInfo png(QString::fromLocal8Bit(argv[3]));
        if (!QDir().mkpath(png.path()) || !art::programIcon(size).save(png.filePath(), "PNG"))
            qFatal("cannot write %s", argv[3]);
        return 0;
    }
    if (argc != 2)
        qFatal("usage: assetgen <folder> | assetgen --program-icon <size> <file.png>");
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("items")))
        qFatal("cannot create %s", argv[1]);

    // Each picture is drawn on its own, so all of them at once.
    QThreadPool pool;
    for (int scale : {1, 2}) {
        for (Job &job : pictureJobs(folder, scale))
            pool.start(std::move(job));
    }
    pool.waitForDone();

    writeFile(folder, QLatin1String(vantrel::kProgramIconPicture),
              assetgen::icon({{art::programIcon(32), 8},
                              {art::programIcon(16), 8},
                              {art::programIcon(128), 32},
                              {art::programIcon(48), 32},
                              {art::programIcon(32), 32},
                              {art::programIcon(16), 32}}));
    return 0;
}
