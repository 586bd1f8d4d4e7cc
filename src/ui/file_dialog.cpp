#include "ui/file_dialog.h"

#include "ui/window_description.h"

namespace vantrel {

FileDialog::FileDialog(const FileDialogSpec &spec)
    : FileName(QString::fromUtf8(spec.initialFileName)),
      m_name(spec.name),
      m_request{spec.mode, QString::fromUtf8(spec.filter), {}, spec.preview}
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

} // namespace vantrel
