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
    if (!QDir::isAbsolutePath(file)) {
        QByteArray bytes(4096, Qt::Uninitialized);
        const char *working = nullptr;
        while (!(working = ::getcwd(bytes.data(), size_t(bytes.size()))) && errno == ERANGE)
            bytes.resize(bytes.size() * 2);
        folder = (working ? decodeFileName(QByteArray(working)) : QDir::currentPath()) + u'/';
    }
    QString absolute = QDir::cleanPath(folder + file);
    if (file.endsWith(u'/') && !absolute.endsWith(u'/'))
        absolute += u'/';
    return absolute;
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
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A project file (*.Vantrel) to load."),
                                 QStringLiteral("[file]"));
    // The toolkit has taken its own options out of argc and argv.
    parser.process(argumentsWithNamesKept(argc, argv));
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
    return {file.isEmpty() ? file : absoluteFileName(file)};
}

} // namespace vantrel
