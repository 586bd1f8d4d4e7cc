// Open, save, open: a panel file that opens must save to bytes that open to
// the very same panel, and saving that panel again gives the same bytes.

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
    const QByteArray saved = vantrel::panelFileBytes(opened);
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
