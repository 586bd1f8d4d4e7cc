#pragma once

#include <QString>

#include <optional>

namespace vantrel {

// What the command line asks the program to do at start.
struct StartRequest
{
    // The project to load: an absolute path, or an empty name given as such
    // (which the load then refuses), or none.
    std::optional<QString> projectFile;
};

// Reads the program's arguments: at most one project file. --help and
// --version print and end the process with exit code 0; an unknown option or
// a second file prints why and ends it with 1. Needs no display.
StartRequest readCommandLine(int argc, char *argv[]);

} // namespace vantrel
