#pragma once

#include <QString>

namespace vantrel {

// What the command line asks the program to do at start.
struct StartRequest
{
    QString projectFile; // absolute path of a project to load, or empty
};

// Reads the program's arguments: at most one project file. --help and
// --version print and end the process with exit code 0; an unknown option or
// a second file prints why and ends it with 1. Needs no display.
StartRequest readCommandLine(int argc, char *argv[]);

} // namespace vantrel
