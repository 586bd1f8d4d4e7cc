# The Debian package: `cpack` in the build folder makes
# vantrel_<version>_<architecture>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantrel authors")
# The project has no public address yet: the reserved .invalid domain says so.
set(CPACK_PACKAGE_CONTACT ${VANTREL_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mock-up editor for a game's hero panel")
set(CPACK_PACKAGE_DESCRIPTION [[
Vantrel composes a mock-up of a fantasy strategy game's hero information
panel and saves it as a JPEG picture. The ten main texts of the panel can
be kept in a small project file.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the program links, found by dpkg-shlibdeps, and besides them
# libexif, which the program opens when it first reads an Exif block (the
# package that holds the library the build found, with the version bound its
# shlibs file gives that library), Qt's display plugins and the fonts the
# window's captions are sized for. Qt's own translations for the dialogs are
# welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
get_filename_component(exif_file ${EXIF_LIBRARY} REALPATH)
execute_process(COMMAND dpkg-query --search ${exif_file} OUTPUT_VARIABLE exif_owner ERROR_QUIET)
if(exif_owner MATCHES "^([^:, ]+)")
    set(exif_package "${CMAKE_MATCH_1}, ")
    execute_process(COMMAND dpkg-query --control-show ${CMAKE_MATCH_1} shlibs OUTPUT_VARIABLE exif_shlibs
                    ERROR_QUIET)
    string(REGEX MATCH "^(.+)\\.so\\.(.+)$" exif_name ${EXIF_SONAME})
    string(REGEX MATCH "(^|\n)${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ([^\n]+)" exif_dependency "${exif_shlibs}")
    if(exif_dependency)
        set(exif_package "${CMAKE_MATCH_2}, ")
    endif()
else()
    message(WARNING "No Debian package holds ${exif_file}: the package made will not depend on libexif")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${exif_package}qt6-qpa-plugins, fonts-liberation2")
# Without Qt's Wayland plugin the window opens through Xwayland, or not at
# all in a Wayland-only session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# Every time in the package is the last commit's (unless the builder sets
# SOURCE_DATE_EPOCH), so the same sources give the same package.
set(CPACK_VANTREL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)

include(CPack)
