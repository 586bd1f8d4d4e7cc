#pragma once

#include "files/picture_encoder.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

// Pictures to make without a window: each file's panel exported as JPEG or PNG.
struct ExportRequest
{
    // The picture file (--export), whose extension tells the format, or the
    // folder (--export-dir) that takes a picture named after each file in
    // the format given (--format).
    QString output;
    bool intoFolder = false;
    PictureFormat folderFormat = PictureFormat::Jpeg;
    // 2 for the panel drawn at twice its size, as the window's
    // "Крупнее вдвое" draws it; 1 otherwise (--scale).
    int scale = 1;
    // Project and panel files, as absolute paths.
    QStringList files;
};

// What the command line asks the program to do at start.
struct StartRequest
{
    // The project or panel file (told by its name) to open: an absolute
    // path, or an empty name given as such (which the load then refuses),
    // or none.
    std::optional<QString> projectFile;
    // Set when the pictures are made without a window.
    std::optional<ExportRequest> exportRequest;
};

// Reads the program's arguments: at most one project or panel file, or the
// pictures to make (--export OUT FILE, --export-dir DIR [--format jpg|png]
// FILE..., either with [--scale 1|2]). --help and
// --version print and end the process with exit code 0; an unknown option,
// a second file, or export options that do not fit print why and end it
// with 1. Needs no display.
StartRequest readCommandLine(int argc, char *argv[]);

} // namespace vantrel
