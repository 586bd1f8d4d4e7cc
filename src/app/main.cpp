#include "app/application.h"
#include "app/command_line.h"
#include "app/display_check.h"
#include "app/picture_export.h"
#include "ui/dialogs/qt_prompts.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const vantrel::StartRequest request = vantrel::readCommandLine(argc, argv);
    // The toolkit sees only the program's name: its own options, such as
    // -reverse, would change the window.
    int toolkitArgc = std::min(argc, 1);
    if (request.exportRequest)
        return vantrel::exportPictures(toolkitArgc, argv, *request.exportRequest);
    QString noDisplay;
    {
        // The toolkit's plugin folders, a qt.conf beside the program too,
        // are known once an application exists.
        const QCoreApplication paths(toolkitArgc, argv);
        noDisplay = vantrel::noDisplayReason(vantrel::DisplaySettings::fromEnvironment(),
                                             vantrel::DisplayProbes::connecting());
    }
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return EXIT_FAILURE;
    }
    QApplication app(toolkitArgc, argv);
    vantrel::QtPrompts prompts;
    return vantrel::runProgram(app, prompts, request.projectFile);
}
