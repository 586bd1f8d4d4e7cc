// Open, save, open: a panel file that opens must save to bytes that open to
// the very same panel, and saving that panel again gives the same bytes. A
// save may be refused only for the size of the members that the program
// does not know.

#include "base/error.h"
#include "files/panel_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    vantrel::PanelRecord opened;
    try {
        opened = vantrel::panelRecordFromBytes(bytes);
    } catch (const vantrel::Error &) {
        return 0;
    }
    QByteArray saved;
    try {
        saved = vantrel::panelFileBytes(opened);
    } catch (const vantrel::Error &e) {
        if (opened.unknownMembers.isEmpty()) {
            qWarning("a panel that opened does not save: %s", e.what());
            std::abort();
        }
        return 0;
    }
    vantrel::PanelRecord reopened;
    try {
        reopened = vantrel::panelRecordFromBytes(saved);
    } catch (const vantrel::Error &e) {
        qWarning("a saved panel does not open: %s", e.what());
        std::abort();
    }
    if (!(reopened == opened) || vantrel::panelFileBytes(reopened) != saved)
        std::abort();
    return 0;
}
