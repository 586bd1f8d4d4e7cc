#include "app/command_line.h"

#include "base/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace vantrel {

StartRequest readCommandLine(int argc, char *argv[])
{
    // A core application only, for the parser's messages: printing them
    // needs no display.
    QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Composes a mock-up of a game's hero panel and saves it as a JPEG picture."));
    // "-reverse" and the like are whole words, reported as unknown options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all lists the toolkit's options, which
    // the program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A project file (*.Vantrel) to load."),
                                 QStringLiteral("[file]"));
    parser.process(reader);
    if (parser.isSet(help))
        parser.showHelp(EXIT_SUCCESS);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("Vantrel: only one project file can be loaded.\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    if (files.isEmpty())
        return {};
    // An empty name stays empty: made absolute it would name the working folder.
    const QString &file = files.constFirst();
    return {file.isEmpty() ? file : QFileInfo(file).absoluteFilePath()};
}

} // namespace vantrel
