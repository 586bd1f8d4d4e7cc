// Writes COUNT panel files into FOLDER for the batch export's benchmark:
// each a different hero (texts, faction, sections, items and portrait).
//   panel_files FOLDER COUNT
#include "files/panel_file.h"

#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>

// Fills one record per number n and writes it at once, so a run keeps a single hero in memory.
// Everything derives from n, with no randomness: the same COUNT gives the same records again. A
// COUNT that is not a number reads as 0, writes nothing and still ends in success.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: panel_files FOLDER COUNT\n", stderr);
        return EXIT_FAILURE;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int count = std::atoi(argv[2]);
    const char *const items[] = {"item4",   "item23", "item31", "item37",
                                 "item107", "item55", "item96", "item17"};
    for (int n = 0; n < count; ++n) {
        vantrel::PanelRecord record;
        for (int i = 0; i < vantrel::PanelRecord::kFields; ++i)
            record.fields[i] = QStringLiteral("%1 Герой %2").arg(i).arg(n);
        record.faction = n % 2 ? QStringLiteral("undead") : QStringLiteral("elves");
        record.minimap = n % 3 != 0;
        record.abilities = n % 5 != 0;
        // Where n + slot divides by 4 the slot stays empty. Hero 1 has item23 in slot 0 (index 1),
        // while slot 3 sums to 4 and is empty.
        for (int slot = 0; slot < vantrel::PanelRecord::kSlots; ++slot)
            record.slots[slot] = (n + slot) % 4 ? QLatin1String(items[(n + slot) % 8]) : QString();
        QImage portrait(vantrel::PanelRecord::kPortraitSize, vantrel::PanelRecord::kPortraitSize,
                        QImage::Format_ARGB32);
        for (int y = 0; y < portrait.height(); ++y)
            for (int x = 0; x < portrait.width(); ++x)
                portrait.setPixel(x, y, qRgb((x * n) % 256, (y * 3 + n) % 256, (x ^ y) % 256));
        record.portrait = portrait;
        // Numbers are padded to three digits: hero007, but hero1000 grows wider.
        vantrel::writePanelFile(
            folder.filePath(QStringLiteral("hero%1.VantrelPanel").arg(n, 3, 10, QLatin1Char('0'))), record);
    }
    return EXIT_SUCCESS;
}
