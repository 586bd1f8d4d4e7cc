#include "app/picture_export.h"

#include "app/command_line.h"
#include "base/error.h"
#include "base/error_box.h"
#include "base/prompts.h"
#include "files/file_name.h"
#include "files/file_read.h"
#include "files/file_write.h"
#include "files/panel_file.h"
#include "files/picture_encoder.h"
#include "files/project_file.h"
#include "ui/parts/panel_commands.h"
#include "ui/parts/panel_state.h"
#include "ui/parts/picture_commands.h"
#include "ui/parts/project_commands.h"
#include "ui/widgets/look.h"
#include "ui/window/form1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace vantrel {

namespace {

// No dialog opens without a window, and no question is answered yes; an
// error the window would show in its box is told on standard error.
class StandardErrorPrompts : public Prompts
{
public:
    // Once set it stays set, so one failure among many files is enough for a failing exit code.
    bool failed = false;

    std::optional<QString> askFileName(const FileDialogRequest &) override { return std::nullopt; }
    bool askYesNo(const QString &) override { return false; }
    std::optional<PortraitFrame> askFraming(const FramingRequest &) override { return std::nullopt; }
    void showError(const QString &text) override
    {
        tell(text);
        failed = true;
    }

    // Leaves failed alone: a toolkit message printed through here does not change the exit code.
    static void tell(const QString &text)
    {
        // One line each, whatever the message holds.
        QString line = errorBoxText(text);
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "Vantrel: %s\n", line.toLocal8Bit().constData());
    }
};

QString pictureName(const ExportRequest &request, const QString &file)
{
    if (!request.intoFolder)
        return request.output;
    const QLatin1String extension(request.folderFormat == PictureFormat::Png ? ".png" : ".jpg");
    return QDir(request.output).filePath(QFileInfo(file).completeBaseName() + extension);
}

// The format that the picture's name asks for: --export-dir's, or by the
// extension of --export's (.jpg, .jpeg or .png in any letter case; a name
// without one is JPEG). Nothing for another extension.
std::optional<PictureFormat> pictureFormat(const ExportRequest &request, const QString &picture)
{
    if (request.intoFolder)
        return request.folderFormat;
    const QString extension = QFileInfo(picture).suffix().toLower();
    if (extension.isEmpty() || extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    if (extension == QLatin1String("png"))
        return PictureFormat::Png;
    return std::nullopt;
}

// Why no picture may be written under the name, before anything is: it
// shows one of the files the pictures are made from, its name is a project
// or panel file's, or its extension names no format the program writes.
// Nothing when one may.
std::optional<QString> refusal(const ExportRequest &request, const QString &picture, const QStringList &files)
{
    const std::optional<FileIdentity> written = fileIdentity(picture);
    for (const QString &file : files) {
        if (written && fileIdentity(file) == written) {
            return QStringLiteral("Cannot write the picture %1: it is %2, which the pictures are made from")
                .arg(displayedFileName(picture), displayedFileName(file));
        }
    }
    if (isPanelFileName(picture) || isProjectFileName(picture)) {
        return QStringLiteral("Cannot write the picture %1: the name is a panel or project file's "
                              "(.VantrelPanel, .Vantrel)")
            .arg(displayedFileName(picture));
    }
    if (!pictureFormat(request, picture)) {
        return QStringLiteral("Cannot write the picture %1: its extension is none of .jpg, .jpeg and .png, "
                              "the formats the program writes")
            .arg(displayedFileName(picture));
    }
    return std::nullopt;
}

void exportOne(TForm1 &form, const PanelRecord &start, const QString &file, const QString &picture,
               PictureFormat format, int scale)
{
    if (isPanelFileName(file)) {
        form.panelCommands().loadPanel(file);
    } else if (isProjectFileName(file)) {
        form.panelState().apply(start);
        form.projectCommands().loadProject(file);
    } else {
        throw Error(QStringLiteral("%1 is neither a panel file nor a project file: its name ends in neither "
                                   ".VantrelPanel nor .Vantrel")
                        .arg(file));
    }
    PictureCommands &commands = form.pictureCommands();
    commands.makePicture(scale);
    const JpegImage &made = commands.exportJpeg();
    writeFileReplacing(picture, format == PictureFormat::Png
                                    ? encodePicture(made.bitmap(), PictureFormat::Png)
                                    : made.stream());
}

} // namespace

int exportPictures(int &toolkitArgc, char **argv, const ExportRequest &request)
{
    // Standard error carries the program's own lines alone, not the
    // toolkit's or libpng's remarks on the session or a damaged file.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            StandardErrorPrompts::tell(message);
    });
    // No window is shown, so no display is needed; nor a desktop's platform
    // theme, which may need one (GTK's ends a process that has none).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // A write past the file-size limit (ulimit -f) then fails and is told,
    // as in the window, instead of the signal ending the program unheard.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(toolkitArgc, argv);
    StandardErrorPrompts prompts;
    try {
        look::applyLook();
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
        TForm1 form(prompts);
        if (prompts.failed)
            return EXIT_FAILURE;
        const PanelRecord start = form.panelState().record();
        QStringList pictures;
        QStringList refused;
        for (const QString &file : request.files) {
            pictures << pictureName(request, file);
            refused << refusal(request, pictures.last(), request.files).value_or(QString());
        }
        // By name, and by what is there: two names may show one file.
        QSet<QString> written;
        QList<FileIdentity> writtenFiles;
        for (qsizetype i = 0; i < request.files.size(); ++i) {
            const QString &file = request.files[i];
            const QString &picture = pictures[i];
            try {
                if (!refused[i].isNull())
                    throw Error(refused[i]);
                const std::optional<FileIdentity> there = fileIdentity(picture);
                if (written.contains(picture) || (there && writtenFiles.contains(*there)))
                    throw Error(QStringLiteral("%1 would overwrite the picture %2 made from another file")
                                    .arg(file, picture));
                written.insert(picture);
                exportOne(form, start, file, picture, *pictureFormat(request, picture), request.scale);
                if (const std::optional<FileIdentity> made = fileIdentity(picture))
                    writtenFiles << *made;
            } catch (const Error &e) {
                prompts.showError(e.message());
            }
        }
    } catch (const Error &e) {
        prompts.showError(e.message());
    } catch (const std::exception &e) {
        prompts.showError(QString::fromLocal8Bit(e.what()));
    }
    return prompts.failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace vantrel
