/*
 * Saves the hero panel to a file and opens it again, joining the file dialogs to the panel state.
 * Saving goes from record to dialog to writePanelFile; opening goes from dialog to loadPanel,
 * which also serves a caller that already has a file name. A cancelled dialog ends either command
 * with nothing written or loaded.
 */
#include "ui/panel_commands.h"

#include "base/error.h"
#include "base/error_box.h"
#include "base/prompts.h"
#include "files/file_name.h"
#include "files/file_read.h"
#include "files/panel_file.h"
#include "ui/file_dialog.h"
#include "ui/panel_state.h"

#include <QFileInfo>

namespace vantrel {

PanelCommands::PanelCommands(PanelState &panel, FileDialog &saveDialog, FileDialog &openDialog,
                             Prompts &prompts)
    : m_panel(panel), m_saveDialog(saveDialog), m_openDialog(openDialog), m_prompts(prompts)
{
}

void PanelCommands::savePanel()
{
    // Taken before the dialog, so a panel that cannot be recorded throws before the user is asked
    // for a name.
    const PanelRecord record = m_panel.record();
    if (!m_saveDialog.Execute(m_prompts))
        return;
    // A typed "hero" becomes "hero.VantrelPanel", while "hero.txt" keeps its own suffix. Declining
    // the replacement writes nothing, but the dialog keeps the extended name.
    if (QFileInfo(m_saveDialog.FileName).suffix().isEmpty()) {
        m_saveDialog.FileName += QLatin1String(".VantrelPanel");
        // The dialog showed the name typed, not this one.
        if (namesAnything(m_saveDialog.FileName) &&
            !m_prompts.askYesNo(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                                    .arg(displayedFileName(QFileInfo(m_saveDialog.FileName).fileName()))))
            return;
    }
    writePanelFile(m_saveDialog.FileName, record);
}

void PanelCommands::openPanel()
{
    if (m_openDialog.Execute(m_prompts))
        loadPanel(m_openDialog.FileName);
}

void PanelCommands::loadPanel(const QString &fileName)
{
    m_panel.openPanelFile(fileName);
}

} // namespace vantrel
