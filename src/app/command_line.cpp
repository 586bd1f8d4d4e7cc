#include "app/command_line.h"

#include "base/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

[[noreturn]] void refuse(const char *line)
{
    std::fprintf(stderr, "Vantrel: %s\n", line);
    std::exit(EXIT_FAILURE);
}

// An empty name stays empty: made absolute it would name the working folder.
QString absolute(const QString &file)
{
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

ExportRequest readExportRequest(const QCommandLineParser &parser, const QCommandLineOption &exportFile,
                                const QCommandLineOption &exportDir)
{
    if (parser.isSet(exportFile) && parser.isSet(exportDir))
        refuse("--export and --export-dir cannot be given together.");
    const QStringList outputs = parser.values(parser.isSet(exportFile) ? exportFile : exportDir);
    if (outputs.size() > 1)
        refuse("--export and --export-dir are given once.");
    ExportRequest request{outputs.constFirst(), parser.isSet(exportDir), {}};
    for (const QString &file : parser.positionalArguments())
        request.files << absolute(file);
    if (!request.intoFolder && request.files.size() != 1)
        refuse("--export takes exactly one project or panel file.");
    if (request.files.isEmpty())
        refuse("--export-dir takes at least one project or panel file.");
    return request;
}

} // namespace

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
    const QCommandLineOption exportFile(
        QStringLiteral("export"),
        QStringLiteral("Writes the panel picture of the file to <picture> as the window's export would, "
                       "without a window, and ends."),
        QStringLiteral("picture"));
    const QCommandLineOption exportDir(
        QStringLiteral("export-dir"),
        QStringLiteral("Writes the panel picture of each file into <folder>, named after the file "
                       "(hero.VantrelPanel gives hero.jpg), and ends."),
        QStringLiteral("folder"));
    parser.addOptions({exportFile, exportDir});
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral(
            "A project (*.Vantrel) or panel (*.VantrelPanel) file to open; several with --export-dir."),
        QStringLiteral("[file...]"));
    parser.process(reader);
    if (parser.isSet(help))
        parser.showHelp(EXIT_SUCCESS);

    const QStringList files = parser.positionalArguments();
    if (parser.isSet(exportFile) || parser.isSet(exportDir))
        return {std::nullopt, readExportRequest(parser, exportFile, exportDir)};
    if (files.size() > 1)
        refuse("only one project file can be loaded.");
    if (files.isEmpty())
        return {};
    return {absolute(files.constFirst()), std::nullopt};
}

} // namespace vantrel
