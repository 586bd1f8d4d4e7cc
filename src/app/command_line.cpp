/*
 * Turns the process's arguments into a start request: a file to open, an export to run, or
 * neither. The toolkit first removes its own options, the rest is decoded and parsed, and then the
 * combinations the parser cannot judge are checked here. A broken rule ends the process through
 * refuse(), so a request that is returned has passed every check. File names to read leave here
 * absolute, while the export's output stays as typed.
 */
#include "app/command_line.h"

#include "base/version.h"
#include "files/file_name.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace vantrel {

namespace {

// The arguments as the toolkit's own list gives them, but with every byte of
// a name kept: the toolkit reads them as UTF-8 and loses the bytes that are
// not.
QStringList argumentsWithNamesKept(int argc, char *argv[])
{
    // The program's own name at index 0 stays in the list, since QCommandLineParser::process()
    // takes the first entry for it and skips it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(decodeFileName(QByteArray(argv[i])));
    return arguments;
}

// The name made absolute and clean, as QFileInfo::absoluteFilePath makes it
// (a final '/' kept), with the working folder's bytes kept as well.
QString absoluteFileName(const QString &file)
{
    QString folder;
    // An absolute name leaves the folder empty and needs no working folder at all.
    if (!QDir::isAbsolutePath(file)) {
        QByteArray bytes(4096, Qt::Uninitialized);
        const char *working = nullptr;
        // ERANGE means the path did not fit, so the buffer doubles, 4096 to 8192 and on. Another
        // error, such as a deleted working folder, ends the loop with null, and the toolkit's idea
        // of the current folder is used instead.
        while (!(working = ::getcwd(bytes.data(), size_t(bytes.size()))) && errno == ERANGE)
            bytes.resize(bytes.size() * 2);
        folder = (working ? decodeFileName(QByteArray(working)) : QDir::currentPath()) + u'/';
    }
    QString absolute = QDir::cleanPath(folder + file);
    // cleanPath() drops a final '/': "/a/../b/" becomes "/b" and gets its slash back as "/b/". The
    // second test keeps the root from turning into "//".
    if (file.endsWith(u'/') && !absolute.endsWith(u'/'))
        absolute += u'/';
    return absolute;
}

// An empty name stays empty: made absolute it would name the working folder.
QString absolute(const QString &file)
{
    return file.isEmpty() ? file : absoluteFileName(file);
}

// Callers rely on this not returning: the code after a refusal takes the rule as met. std::exit()
// does not unwind the stack, so destructors of the callers' local objects do not run.
[[noreturn]] void refuse(const char *line)
{
    std::fprintf(stderr, "Vantrel: %s\n", line);
    std::exit(EXIT_FAILURE);
}

// Needs at least one of the two export options set, which the caller tests first; otherwise the
// list of outputs would be empty when its first entry is taken.
ExportRequest readExportRequest(const QCommandLineParser &parser, const QCommandLineOption &exportFile,
                                const QCommandLineOption &exportDir, const QCommandLineOption &format,
                                const QCommandLineOption &scale)
{
    if (parser.isSet(exportFile) && parser.isSet(exportDir))
        refuse("--export and --export-dir cannot be given together.");
    // values() gives every occurrence, where value() would give just the last, so an option
    // repeated is noticed instead of silently overriding the earlier one.
    const QStringList outputs = parser.values(parser.isSet(exportFile) ? exportFile : exportDir);
    if (outputs.size() > 1)
        refuse("--export and --export-dir are given once.");
    ExportRequest request;
    request.output = outputs.constFirst();
    request.intoFolder = parser.isSet(exportDir);
    for (const QString &file : parser.positionalArguments())
        request.files << absolute(file);
    if (!request.intoFolder && request.files.size() != 1)
        refuse("--export takes exactly one project or panel file.");
    // Only --export-dir can still get here without a file, as the check above has already refused
    // --export with none.
    if (request.files.isEmpty())
        refuse("--export-dir takes at least one project or panel file.");
    if (parser.isSet(format)) {
        if (!request.intoFolder)
            refuse(
                "--format goes with --export-dir; --export takes the format from the picture's extension.");
        const QStringList formats = parser.values(format);
        if (formats.size() > 1)
            refuse("--format is given once.");
        // "jpg" passes the checks and leaves the request's default format untouched. The
        // comparison is exact, so "PNG" or "jpeg" is refused.
        if (formats.constFirst() == QLatin1String("png"))
            request.folderFormat = PictureFormat::Png;
        else if (formats.constFirst() != QLatin1String("jpg"))
            refuse("--format is jpg or png.");
    }
    if (parser.isSet(scale)) {
        const QStringList scales = parser.values(scale);
        if (scales.size() > 1)
            refuse("--scale is given once.");
        // Compared as text, not as a number: "2.0" and "02" are refused, and "1" keeps the
        // request's default.
        if (scales.constFirst() == QLatin1String("2"))
            request.scale = 2;
        else if (scales.constFirst() != QLatin1String("1"))
            refuse("--scale is 1 or 2.");
    }
    return request;
}

} // namespace

// The order matters: the application object must exist before the arguments are decoded, because
// its constructor shortens argc and argv. It lives only until this function returns, which leaves
// room for another application object afterwards.
StartRequest readCommandLine(int argc, char *argv[])
{
    // A core application only, for the parser's messages: printing them
    // needs no display.
    QCoreApplication reader(argc, argv);
    // The name and version set here are what the parser prints for --version.
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Composes a mock-up of a game's hero panel and saves it as a JPEG or PNG picture."));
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
                       "without a window, and ends: JPEG for a name ending in .jpg or .jpeg, PNG for .png."),
        QStringLiteral("picture"));
    const QCommandLineOption exportDir(
        QStringLiteral("export-dir"),
        QStringLiteral("Writes the panel picture of each file into <folder>, named after the file "
                       "(hero.VantrelPanel gives hero.jpg, or hero.png with --format png), and ends."),
        QStringLiteral("folder"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("The format of the pictures that --export-dir writes: jpg (the default) or png. "
                       "--export takes it from the picture's extension (.jpg, .jpeg or .png)."),
        QStringLiteral("jpg|png"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("2 makes the pictures of --export and --export-dir the panel drawn at twice its size, "
                       "as the window's \"Крупнее вдвое\" does; 1 (the default) at its own size."),
        QStringLiteral("1|2"));
    parser.addOptions({exportFile, exportDir, format, scale});
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral(
            "A project (*.Vantrel) or panel (*.VantrelPanel) file to open; several with --export-dir."),
        QStringLiteral("[file...]"));
    // The toolkit has taken its own options out of argc and argv.
    parser.process(argumentsWithNamesKept(argc, argv));
    // process() does not act on an option added by hand, so help is answered here. It comes before
    // the checks below, so --help works even beside options that cannot be combined; showHelp()
    // ends the process.
    if (parser.isSet(help))
        parser.showHelp(EXIT_SUCCESS);

    const QStringList files = parser.positionalArguments();
    if (parser.isSet(exportFile) || parser.isSet(exportDir))
        return {std::nullopt, readExportRequest(parser, exportFile, exportDir, format, scale)};
    // Without an export, --format and --scale would have no effect, so they are refused rather
    // than ignored.
    if (parser.isSet(format))
        refuse("--format goes with --export-dir.");
    if (parser.isSet(scale))
        refuse("--scale goes with --export or --export-dir.");
    if (files.size() > 1)
        refuse("only one project file can be loaded.");
    // No argument at all gives no file, whereas an empty argument ("") counts as one and is
    // returned below as an empty name.
    if (files.isEmpty())
        return {};
    return {absolute(files.constFirst()), std::nullopt};
}

} // namespace vantrel
