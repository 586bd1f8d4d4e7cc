/*
 * Asks for a file name through Prompts, starting from the name last kept, and can then complete
 * the confirmed name with an extension, which works on the name that a true Execute has stored.
 */
#include "ui/dialogs/file_dialog.h"

#include "files/file_name.h"
#include "files/file_read.h"

#include <QFileInfo>

namespace vantrel {

FileDialog::FileDialog(const FileDialogSpec &settings)
    : FileName(QString::fromUtf8(settings.initialFileName)), m_request{settings.mode,
                                                                       QString::fromUtf8(settings.filter),
                                                                       {},
                                                                       settings.preview}
{
}

bool FileDialog::Execute(Prompts &prompts)
{
    m_request.fileName = FileName;
    const std::optional<QString> chosen = prompts.askFileName(m_request);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

bool addMissingExtension(FileDialog &dialog, Prompts &prompts, QLatin1String extension)
{
    // Only what follows the last dot counts: with ".png", "plan" becomes "plan.png" and "plan.v2"
    // stays.
    if (!QFileInfo(dialog.FileName).suffix().isEmpty())
        return true;
    dialog.FileName += extension;
    // FileName is already extended when the question is asked, so a no leaves it so.
    return !namesAnything(dialog.FileName) ||
           prompts.askYesNo(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                                .arg(displayedFileName(QFileInfo(dialog.FileName).fileName())));
}

} // namespace vantrel
