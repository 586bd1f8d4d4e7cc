/*
 * Loads libexif at run time and hands out its functions as one table, complete or not at all. The
 * first call does the work and its outcome is kept, so a failure is neither retried nor logged
 * again.
 */
#include "files/exif_library.h"

#include <QtGlobal>

#include <optional>

#include <dlfcn.h>

namespace vantrel {

namespace {

std::optional<ExifLibrary> openExifLibrary()
{
    // The name the dynamic loader knows the library by, as the build found it.
    void *library = dlopen(VANTREL_EXIF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qWarning("Exif blocks are not read: %s", dlerror());
        return std::nullopt;
    }
    bool found = true;
    // Casts each symbol to its field's own type. A missing one does not stop the search, so each
    // missing name gets its warning.
    const auto function = [library, &found](auto &pointer, const char *name) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
        if (!pointer) {
            qWarning("Exif blocks are not read: %s lacks %s", VANTREL_EXIF_LIBRARY, name);
            found = false;
        }
    };
    ExifLibrary exif{};
    function(exif.dataNew, "exif_data_new");
    function(exif.dataUnref, "exif_data_unref");
    function(exif.dataUnsetOption, "exif_data_unset_option");
    function(exif.dataLoadData, "exif_data_load_data");
    function(exif.dataGetByteOrder, "exif_data_get_byte_order");
    function(exif.contentGetEntry, "exif_content_get_entry");
    function(exif.getShort, "exif_get_short");
    if (!found)
        return std::nullopt;
    // The library is left open, since these pointers lead into it.
    return exif;
}

} // namespace

const ExifLibrary *exifLibrary()
{
    // Opened once, for the life of the process.
    static const std::optional<ExifLibrary> library = openExifLibrary();
    return library ? &*library : nullptr;
}

} // namespace vantrel
