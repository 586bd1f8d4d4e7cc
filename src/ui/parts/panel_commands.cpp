/*
 * Links the panel's state to panel files through the save and open dialogs. Errors are left to the
 * caller.
 */
#include "ui/parts/panel_commands.h"

#include "base/error.h"
#include "base/error_box.h"
#include "base/prompts.h"
#include "files/panel_file.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/parts/panel_state.h"

namespace vantrel {

PanelCommands::PanelCommands(PanelState &panel, FileDialog &saveDialog, FileDialog &openDialog,
                             Prompts &prompts)
    : m_panel(panel), m_saveDialog(saveDialog), m_openDialog(openDialog), m_prompts(prompts)
{
}

void PanelCommands::savePanel()
{
    const PanelRecord record = m_panel.record();
    // The extension step runs only after an accepted dialog, and a refusal there also ends the
    // save. FileName is read afterwards, so a name changed in that step is the one written.
    if (!m_saveDialog.Execute(m_prompts) ||
        !addMissingExtension(m_saveDialog, m_prompts, QLatin1String(".VantrelPanel")))
        return;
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
