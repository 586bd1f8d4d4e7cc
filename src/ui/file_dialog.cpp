/*
 * Keeps a dialog's settings as a ready request, which Execute completes with the current name and
 * hands to Prompts.
 */
#include "ui/file_dialog.h"

#include "ui/window_description.h"

namespace vantrel {

FileDialog::FileDialog(const FileDialogSpec &settings)
    : FileName(QString::fromUtf8(settings.initialFileName)),
      m_request{settings.mode, QString::fromUtf8(settings.filter), {}, settings.preview}
{
}

bool FileDialog::Execute(Prompts &prompts)
{
    // FileName is public and may have changed since the last use.
    m_request.fileName = FileName;
    const std::optional<QString> chosen = prompts.askFileName(m_request);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

} // namespace vantrel
