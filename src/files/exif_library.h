#pragma once

#include <libexif/exif-data.h>

namespace vantrel {

// The few functions of libexif that reading an Exif block takes, from the
// library opened when a block is first read: a start-up then neither maps
// it nor binds its symbols, and only a photo's preview or orientation needs
// it.
struct ExifLibrary
{
    decltype(&exif_data_new) dataNew;
    decltype(&exif_data_unref) dataUnref;
    decltype(&exif_data_unset_option) dataUnsetOption;
    decltype(&exif_data_load_data) dataLoadData;
    decltype(&exif_data_get_byte_order) dataGetByteOrder;
    decltype(&exif_content_get_entry) contentGetEntry;
    decltype(&exif_get_short) getShort;
};

// The library's functions, or nullptr when it cannot be opened (a warning
// says why, once). Safe from any thread.
const ExifLibrary *exifLibrary();

} // namespace vantrel
